#include "zt/math/interpolations/linearinterpolation.hpp"

#include <boost/make_shared.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Zantor {

namespace {

/// Up to this many nodes, `locateAmongFew` finds a point's interval sooner than a binary search.
constexpr Size fewNodes = 64;

/// `locateInterval` among increasing nodes, by counting those from the second to the last but one that the point is not
/// before, two at a time. The count is the index that the search finds, even at a NaN, which is before no node; the
/// comparisons do not wait for each other, where each step of the search waits for the load and comparison before it:
/// five such steps among a curve's 31 nodes.
Size locateAmongFew(std::span<const Real> nodes, Real x) {
    using TwoReals = double __attribute__((vector_size(16)));
    using TwoCounts = std::int64_t __attribute__((vector_size(16)));
    const Size last = nodes.size() - 1;
    const TwoReals point = {x, x};
    TwoCounts counted = {0, 0};
    Size j = 1;
    for (; j + 1 < last; j += 2) {
        TwoReals two;
        std::memcpy(&two, nodes.data() + j, sizeof two);
        // Each lane of the comparison is all ones where the point is before the node.
        counted -= ~(point < two);
    }
    Size first = static_cast<Size>(counted[0] + counted[1]);
    if (j < last)
        first += !(x < nodes[j]);
    return first;
}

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
        // far from the first node. Only a curve's nodes are asked for a batch, and they increase.
        if (x.empty())
            return;
        IntervalWalk walk(x_, x_.size() <= fewNodes ? locateAmongFew(x_, x.front()) : locate(x.front()));
        for (Size k = 0; k < x.size(); ++k)
            y[k] = valueIn(walk.to(x[k]), x[k]);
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
