#pragma once

#include "zt/math/array.hpp"

#include <boost/shared_ptr.hpp>

namespace Zantor {

/// A square tridiagonal matrix: row i of L·x is lower[i−1]·x[i−1] + diagonal[i]·x[i] + upper[i]·x[i+1].
/// Its size is at least 2, or 0 for an operator that is not set up yet.
class TridiagonalOperator {
public:
    /// Rewrites the coefficients of a time-dependent operator. Copies of the operator share it.
    class TimeSetter {
    public:
        virtual ~TimeSetter() = default;
        virtual void setTime(Time t, TridiagonalOperator& L) const = 0;
        /// Sets coefficients that hold over the whole step from `t` back to t − dt, where the setter has such, and
        /// tells whether it did; a scheme otherwise takes the coefficients of the step's two ends.
        virtual bool setStep(Time /*t*/, Time /*dt*/, TridiagonalOperator& /*L*/) const { return false; }
    };

    /// All coefficients are zero.
    explicit TridiagonalOperator(Size size = 0);
    TridiagonalOperator(Array low, Array mid, Array high);
    static TridiagonalOperator identity(Size size);

    Size size() const { return diagonal_.size(); }
    const Array& lowerDiagonal() const { return lowerDiagonal_; }
    const Array& diagonal() const { return diagonal_; }
    const Array& upperDiagonal() const { return upperDiagonal_; }

    /// The first and the last row are unchecked: the operator must not be empty.
    void setFirstRow(Real diagonal, Real upper) {
        diagonal_.front() = diagonal;
        upperDiagonal_.front() = upper;
    }
    void setLastRow(Real lower, Real diagonal) {
        lowerDiagonal_.back() = lower;
        diagonal_.back() = diagonal;
    }
    void setMidRow(Size i, Real lower, Real diagonal, Real upper) {
        if (i < 1 || i >= upperDiagonal_.size())
            failMidRow();
        lowerDiagonal_[i - 1] = lower;
        diagonal_[i] = diagonal;
        upperDiagonal_[i] = upper;
    }

    void setTimeSetter(boost::shared_ptr<TimeSetter> setter) { timeSetter_ = std::move(setter); }
    bool isTimeDependent() const { return timeSetter_ != nullptr; }
    /// Does nothing to a constant operator.
    void setTime(Time t);
    /// Whether the operator took coefficients for the whole step from `t` back to t − dt.
    bool setStep(Time t, Time dt);

    /// L·v.
    Array applyTo(const Array& v) const;
    /// The same without allocating, when `result` has the operator's size. It may be `v` itself.
    void applyTo(const Array& v, Array& result) const;
    /// Solves L·x = rhs by the Thomas algorithm, without pivoting: fails on a vanishing pivot. Allocates nothing when
    /// `result` has the operator's size. It may be `rhs` itself.
    void solveFor(const Array& rhs, Array& result) const;

private:
    [[noreturn]] static void failMidRow();

    Array lowerDiagonal_;
    Array diagonal_;
    Array upperDiagonal_;
    mutable Array scratch_;
    boost::shared_ptr<TimeSetter> timeSetter_;
};

/// The results are constant operators, whatever the operands were.
TridiagonalOperator operator*(Real factor, const TridiagonalOperator& L);
TridiagonalOperator operator+(const TridiagonalOperator& a, const TridiagonalOperator& b);
TridiagonalOperator operator-(const TridiagonalOperator& a, const TridiagonalOperator& b);

} // namespace Zantor
