#pragma once

#include "zt/pricingengines/vanilla/americanapproximationengine.hpp"

#include <optional>

namespace Zantor {

/// The quadratic approximation of Barone-Adesi and Whaley. Where rates below zero confine exercise to a band of spots
/// (r < q < 0 for a call, q < r < 0 for a put), its one boundary does not place the band's far edge: past it it would
/// exercise spots where holding pays more, and short of it its value may be above the American one. There, on both
/// sides of the boundary, the answer is the largest of exercising today and the European value plus the premium of
/// exercising at the best single date before expiry, wherever the payoff then beats holding to expiry, and the best
/// strategy of a constant barrier, exercising where the spot first reaches it and otherwise holding to expiry: each the
/// value of one way of exercising, so a lower bound of the American value, and continuous in the spot. The barrier's
/// is the one that holds near the strike, where a single date is worth less than exercising today.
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

    /// What a call struck at `strike` is worth exercised at `barrier` − `strike` when the spot first reaches
    /// `barrier`, and otherwise held to expiry, on the market's rates and variance spread evenly over the life: the
    /// payoff today where the spot is at the barrier or above. The barrier is above the strike and the variance is
    /// not 0.
    static Real constantBarrierCallValue(const ExpiryMarket& market, Real strike, Real barrier);

private:
    boost::shared_ptr<PlainVanillaPayoff> checkedPayoff() const override;
    Real approximate(const PlainVanillaPayoff& payoff, const ExpiryMarket& market) const override;
};

} // namespace Zantor
