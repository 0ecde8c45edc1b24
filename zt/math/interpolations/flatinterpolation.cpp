/*
 * Evaluates step functions, with one scheme serving both the backward and the forward kind. The
 * kinds differ in an index offset, 0 or 1, that picks the node whose value fills an interval, and
 * `update` accumulates the areas that `primitive` starts from.
 */
#include "zt/math/interpolations/flatinterpolation.hpp"

#include <boost/make_shared.hpp>

#include <vector>

namespace Zantor {

namespace {

class FlatInterpolationImpl final : public Interpolation::Impl {
public:
    /// The node whose value holds inside an interval.
    enum Source : Size { LeftNode = 0, RightNode = 1 };

    FlatInterpolationImpl(std::span<const Real> x, std::span<const Real> y, Source source)
        : Impl(x, y), source_(source), integrals_(x.size()) {}

    void update() override {
        // The first entry keeps its initial zero. For x = 0, 1, 3 and y = 5, 6, 7, `RightNode`
        // gives 0, 6, 20 and `LeftNode` 0, 5, 17.
        for (Size i = 0; i + 1 < x_.size(); ++i)
            integrals_[i + 1] = integrals_[i] + (x_[i + 1] - x_[i]) * y_[i + source_];
    }

    Real value(Real x) const override {
        if (x <= x_.front())
            return y_.front();
        if (x >= x_.back())
            return y_.back();
        const Size i = locate(x);
        // A node takes its own value under either source; without this test `RightNode` would give
        // y[i+1] at x[i].
        return x == x_[i] ? y_[i] : y_[i + source_];
    }

    Real primitive(Real x) const override {
        // Left of the nodes the width is negative, and so the integral of a positive value is too.
        if (x < x_.front())
            return (x - x_.front()) * y_.front();
        if (x > x_.back())
            return integrals_.back() + (x - x_.back()) * y_.back();
        const Size i = locate(x);
        return integrals_[i] + (x - x_[i]) * y_[i + source_];
    }

    Real derivative(Real) const override { return 0.0; }
    Real secondDerivative(Real) const override { return 0.0; }

private:
    Source source_;
    std::vector<Real> integrals_; ///< From the first node to each node.
};

} // namespace

BackwardFlatInterpolation::BackwardFlatInterpolation(std::span<const Real> x, std::span<const Real> y)
    : Interpolation(boost::make_shared<FlatInterpolationImpl>(x, y, FlatInterpolationImpl::RightNode)) {}

ForwardFlatInterpolation::ForwardFlatInterpolation(std::span<const Real> x, std::span<const Real> y)
    : Interpolation(boost::make_shared<FlatInterpolationImpl>(x, y, FlatInterpolationImpl::LeftNode)) {}

} // namespace Zantor
