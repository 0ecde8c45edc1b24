#include "zt/math/interpolations/linearinterpolation.hpp"

#include <boost/make_shared.hpp>

#include <vector>

namespace Zantor {

namespace {

class LinearInterpolationImpl final : public Interpolation::Impl {
public:
    LinearInterpolationImpl(std::span<const Real> x, std::span<const Real> y) : Impl(x, y), segments_(x.size() - 1) {}

    void update() override {
        Real integral = 0.0;
        for (Size i = 0; i < segments_.size(); ++i) {
            const Real width = x_[i + 1] - x_[i];
            segments_[i] = {(y_[i + 1] - y_[i]) / width, integral};
            integral = primitiveIn(i, width);
        }
    }

    // A curve is asked at increasing times, and a bootstrap near the node that it moves.
    Real value(Real x) const override { return valueIn(locateNearLast(x), x); }

    void values(std::span<const Real> x, std::span<Real> y) const override {
        // A search for the first point, and from there a walk: a curve's batches of times start anywhere along it,
        // far from the first node.
        Size i = x.empty() ? 0 : locate(x.front());
        for (Size k = 0; k < x.size(); ++k)
            y[k] = valueIn(locateOnwards(x_, x[k], i), x[k]);
    }

    Real primitive(Real x) const override {
        const Size i = locate(x);
        return primitiveIn(i, x - x_[i]);
    }

    Real derivative(Real x) const override { return segments_[locate(x)].slope; }
    Real secondDerivative(Real) const override { return 0.0; }

private:
    struct Segment {
        Real slope;
        Real integralBefore;
    };

    Real valueIn(Size i, Real x) const { return y_[i] + (x - x_[i]) * segments_[i].slope; }

    Real primitiveIn(Size i, Real dx) const {
        return segments_[i].integralBefore + dx * (y_[i] + 0.5 * dx * segments_[i].slope);
    }

    std::vector<Segment> segments_;
};

} // namespace

LinearInterpolation::LinearInterpolation(std::span<const Real> x, std::span<const Real> y)
    : Interpolation(boost::make_shared<LinearInterpolationImpl>(x, y)) {}

} // namespace Zantor
