#pragma once

#include "zt/pricingengines/vanilla/americanapproximationengine.hpp"

namespace Zantor {

/// The quadratic approximation of Barone-Adesi and Whaley.
class BaroneAdesiWhaleyApproximationEngine : public AmericanApproximationEngine {
public:
    using AmericanApproximationEngine::AmericanApproximationEngine;

    /// The spot above which a call, or below which a put, is exercised; the market's own spot is not used. `tolerance`
    /// bounds the mismatch of value and payoff there, relative to the strike. Fails if the iteration finds none.
    static Real criticalPrice(const StrikedTypePayoff& payoff, const ExpiryMarket& market, Real tolerance = 1.0e-6);

private:
    boost::shared_ptr<PlainVanillaPayoff> checkedPayoff() const override;
    bool isEuropean(Option::Type type, const ExpiryMarket& market) const override;
    Real approximate(const PlainVanillaPayoff& payoff, const ExpiryMarket& market) const override;
};

} // namespace Zantor
