#pragma once

#include "zt/pricingengines/vanilla/americanapproximationengine.hpp"

#include <optional>

namespace Zantor {

/// The quadratic approximation of Barone-Adesi and Whaley. Where rates below zero confine exercise to a band of spots
/// (r < q < 0 for a call, q < r < 0 for a put), its one boundary does not place the band's far edge: past it it would
/// exercise spots where holding pays more, and short of it its value may be above the American one. There, on both
/// sides of the boundary, the answer is the larger of exercising today and the European value plus the premium of
/// exercising at the best single date before expiry, wherever the payoff then beats holding to expiry: each the value
/// of one way of exercising, so a lower bound of the American value, and continuous in the spot.
class BaroneAdesiWhaleyApproximationEngine : public AmericanApproximationEngine {
public:
    using AmericanApproximationEngine::AmericanApproximationEngine;

    /// The spot above which a call, or below which a put, is exercised; the market's own spot is not used. `tolerance`
    /// bounds the mismatch of value and payoff there, relative to the strike. Empty where the approximation has none:
    /// where a call's power of the spot is not above 1, as at a dividend yield far below zero, or where the iteration
    /// leaves the positive prices or does not settle, or settles where the premium is not positive, as where rates
    /// below zero bound the exercise on both sides.
    static std::optional<Real> criticalPrice(const StrikedTypePayoff& payoff, const ExpiryMarket& market,
                                             Real tolerance = 1.0e-6);

private:
    boost::shared_ptr<PlainVanillaPayoff> checkedPayoff() const override;
    Real approximate(const PlainVanillaPayoff& payoff, const ExpiryMarket& market) const override;
};

} // namespace Zantor
