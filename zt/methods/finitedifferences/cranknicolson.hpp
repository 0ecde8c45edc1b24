#pragma once

#include "zt/math/matrixutilities/tridiagonaloperator.hpp"

#include <vector>

namespace Zantor {

/// Neumann conditions at both ends of a grid of n values: they hold u[1] − u[0] and u[n−1] − u[n−2] fixed.
struct NeumannBC {
    Real lowerDifference;
    Real upperDifference;
};

/// Steps values back in time by (I + ½·dt·L)·u(t − dt) = (I − ½·dt·L)·u(t), with no damping. A step with a constant
/// operator allocates nothing and divides nothing.
class CrankNicolson {
public:
    /// The operator needs at least three rows; its first and last are not read.
    CrankNicolson(TridiagonalOperator L, NeumannBC boundary);

    /// Must come before the first step.
    void setStep(Time dt);
    /// From time `t` to t − dt, in place.
    void step(Array& values, Time t);

private:
    /// One row of the step, with the implicit side already eliminated from the top down (the Thomas algorithm).
    struct Row {
        Real below, centre, above; ///< The explicit side, divided by the pivot.
        Real forward;              ///< What carries over from the row before, on the way down.
        Real backward;             ///< What carries over from the row after, on the way up.
    };

    void factorize(const TridiagonalOperator& explicitL, const TridiagonalOperator& implicitL);

    TridiagonalOperator L_;
    NeumannBC boundary_;
    Time dt_ = 0.0;
    std::vector<Row> rows_; ///< All but the last.
    Real lastPivot_ = 0.0;
};

} // namespace Zantor
