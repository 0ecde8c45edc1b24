#pragma once

#include "zt/math/interpolations/extrapolator.hpp"
#include "zt/math/interpolations/nodes.hpp"

#include <boost/shared_ptr.hpp>

namespace Zantor {

/// A function of one variable through given nodes, by any scheme. The classes derived from it only choose the scheme,
/// so they can be assigned to an `Interpolation`.
///
/// The nodes are referenced, not copied: the caller keeps them alive and unmoved, and calls `update` after changing
/// them. There must be at least two, with x strictly increasing (which is not checked). Copies share the scheme and
/// its coefficients, but each has its own extrapolation flag. Evaluation allocates nothing.
class Interpolation : public Extrapolator {
public:
    /// A scheme over its nodes. Its operations make no range check.
    class Impl {
    public:
        Impl(std::span<const Real> x, std::span<const Real> y);
        Impl(const Impl&) = delete;
        Impl& operator=(const Impl&) = delete;
        virtual ~Impl() = default;

        virtual void update() = 0;
        virtual Real value(Real x) const = 0;
        /// `value` at each of `x`, into `y` of the same size. A scheme that can sweep through its nodes does so, which
        /// is cheaper when `x` increases.
        virtual void values(std::span<const Real> x, std::span<Real> y) const;
        virtual Real primitive(Real x) const = 0;
        virtual Real derivative(Real x) const = 0;
        virtual Real secondDerivative(Real x) const = 0;

        std::span<const Real> xValues() const { return x_; }
        std::span<const Real> yValues() const { return y_; }

    protected:
        Size locate(Real x) const { return locateInterval(x_, x); }
        /// The same, cheaper when successive points fall in the same interval and dearer when they are scattered.
        Size locateNearLast(Real x) const { return locateInterval(x_, x, lastInterval_); }

        const std::span<const Real> x_;
        const std::span<const Real> y_;

    private:
        mutable Size lastInterval_ = 0;
    };

    /// Without a scheme: every operation fails.
    Interpolation() = default;
    /// Takes over a scheme and updates it.
    explicit Interpolation(boost::shared_ptr<Impl> impl);

    bool empty() const { return !impl_; }

    /// These four fail outside the nodes, unless the argument or the flag allows extrapolation.
    Real operator()(Real x, bool allowExtrapolation = false) const {
        checkRange(x, allowExtrapolation);
        return impl_->value(x);
    }
    /// The value at each of `x`, into `y` of the same size: the same as asking for each alone, and cheaper when `x`
    /// increases.
    void values(std::span<const Real> x, std::span<Real> y, bool allowExtrapolation = false) const {
        // Inline where it only hands the batch on, as a curve's interpolation and the one inside a logarithmic scheme
        // do, each extrapolating: the checks are out of line.
        if (y.size() != x.size() || !extrapolates(allowExtrapolation)) [[unlikely]]
            return checkedValues(x, y);
        impl_->values(x, y);
    }
    /// The integral from the first node to `x`.
    Real primitive(Real x, bool allowExtrapolation = false) const {
        checkRange(x, allowExtrapolation);
        return impl_->primitive(x);
    }
    Real derivative(Real x, bool allowExtrapolation = false) const {
        checkRange(x, allowExtrapolation);
        return impl_->derivative(x);
    }
    Real secondDerivative(Real x, bool allowExtrapolation = false) const {
        checkRange(x, allowExtrapolation);
        return impl_->secondDerivative(x);
    }

    Real xMin() const { return xValues().front(); }
    Real xMax() const { return xValues().back(); }
    std::span<const Real> xValues() const { return impl_->xValues(); }
    std::span<const Real> yValues() const { return impl_->yValues(); }
    /// Whether a point outside the nodes is taken, as the caller asks or the interpolation allows.
    bool extrapolates(bool asked) const { return asked || allowsExtrapolation(); }
    bool isInRange(Real x) const { return isWithinNodes(xValues(), x); }
    void checkRange(Real x, bool extrapolate) const {
        if (!extrapolates(extrapolate) && !isInRange(x))
            failRange(x);
    }

    /// Recomputes the coefficients from the current nodes.
    void update() { impl_->update(); }

protected:
    /// Takes over a scheme and leaves the first `update` to the owner.
    struct NotUpdated {};
    Interpolation(boost::shared_ptr<Impl> impl, NotUpdated) : impl_(std::move(impl)) {}

    const Impl& impl() const { return *impl_; }
    Impl& impl() { return *impl_; }

private:
    [[noreturn]] void failRange(Real x) const;
    /// `values` of a batch that may not fit its room, or whose points must lie within the nodes.
    void checkedValues(std::span<const Real> x, std::span<Real> y) const;

    boost::shared_ptr<Impl> impl_;
};

} // namespace Zantor
