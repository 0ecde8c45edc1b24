#pragma once

#include "zt/pricingengines/vanilla/americanapproximationengine.hpp"

#include <string>

namespace Zantor {

/// The 1993 approximation of Bjerksund and Stensland: exercise at a flat boundary. Where exercising at the authors'
/// boundary is worth less than holding the option to expiry, it answers the best flat boundary instead, which lies
/// between the European and the American value. It fails, naming the market to expiry, where the authors' boundary
/// would lie out of the money, and where rates below zero leave the value of a payment at the boundary no real power of
/// the spot, or confine exercise to a band of spots.
class BjerksundStenslandApproximationEngine : public AmericanApproximationEngine {
public:
    using AmericanApproximationEngine::AmericanApproximationEngine;

private:
    boost::shared_ptr<PlainVanillaPayoff> checkedPayoff() const override;
    Real approximate(const PlainVanillaPayoff& payoff, const ExpiryMarket& market) const override;
    std::string volatilityAndRatesToExpiry(Real strike) const;
};

} // namespace Zantor
