#include "zt/termstructures/bootstraptraits.hpp"

#include "zt/termstructures/interpolatedcurve.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

constexpr Rate averageRate = 0.05;
constexpr Rate averageHazardRate = 0.01;
constexpr Rate maxRate = 1.0;

/// The lowest rate tried under a logarithm. A spline through the logarithms would swing wildly around a smaller one.
constexpr Rate minPositiveRate = 1.0e-8;

/// The factor at a node lies within a forward rate of ±100 % of the one before. The first stays 1.
class DiscountTraits final : public BootstrapTraits {
public:
    Real initialNodeValue() const override { return 1.0; }

    NodeSearch coldSearch(const InterpolatedCurve& nodes, Size node) const override {
        const std::vector<Time>& times = nodes.times();
        // Beyond the first node, the zero rate of the one before is held flat.
        const DiscountFactor guess = node == 1 ? 1.0 / (1.0 + averageRate * times[1])
                                               : std::pow(nodes.data()[node - 1], times[node] / times[node - 1]);
        return {carriedForward(nodes, node, maxRate), guess, carriedForward(nodes, node, -maxRate)};
    }

    NodeSearch warmSearch(const InterpolatedCurve& nodes, Size node) const override {
        return {std::ranges::min(nodes.data()) / 2.0, nodes.data()[node], carriedForward(nodes, node, -maxRate)};
    }

    void storeNodeValue(InterpolatedCurve& nodes, Size node, Real value) const override {
        nodes.setValues(node, node, value);
    }

private:
    static DiscountFactor carriedForward(const InterpolatedCurve& nodes, Size node, Rate forward) {
        return nodes.data()[node - 1] * std::exp(-forward * (nodes.times()[node] - nodes.times()[node - 1]));
    }
};

/// No instrument fixes the rate at time zero, so the curve is flat up to the first pillar.
class RateTraits final : public BootstrapTraits {
public:
    RateTraits(Rate typicalRate, Rate minRate) : typicalRate_(typicalRate), minRate_(minRate) {}

    Real initialNodeValue() const override { return typicalRate_; }

    NodeSearch coldSearch(const InterpolatedCurve& nodes, Size node) const override {
        return {nodes.interpolator().isLogarithmic() ? minPositiveRate : minRate_, nodes.data()[node - 1], maxRate};
    }

    /// The range of the curve, widened by a factor of two at either end.
    NodeSearch warmSearch(const InterpolatedCurve& nodes, Size node) const override {
        const auto [lowest, highest] = std::ranges::minmax(nodes.data());
        return {std::min(lowest / 2.0, lowest * 2.0), nodes.data()[node], std::max(highest / 2.0, highest * 2.0)};
    }

    void storeNodeValue(InterpolatedCurve& nodes, Size node, Real value) const override {
        nodes.setValues(node == 1 ? 0 : node, node, value);
    }

private:
    Rate typicalRate_;
    Rate minRate_;
};

} // namespace

const BootstrapTraits& BootstrapTraits::ofDiscountFactors() {
    static const DiscountTraits traits;
    return traits;
}

const BootstrapTraits& BootstrapTraits::ofInterestRates() {
    static const RateTraits traits(averageRate, -maxRate);
    return traits;
}

const BootstrapTraits& BootstrapTraits::ofHazardRates() {
    static const RateTraits traits(averageHazardRate, machineEpsilon);
    return traits;
}

} // namespace Zantor
