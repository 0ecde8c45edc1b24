#pragma once

#include "zt/pricingengines/vanilla/americanapproximationengine.hpp"

#include <string>

namespace Zantor {

/// The 1993 approximation of Bjerksund and Stensland: exercise at a flat boundary. It fails, naming the market to
/// expiry, where that boundary would lie out of the money; where exercising at it is worth less than holding the option
/// to expiry, so that it finds none of the value of exercising early; and where rates below zero leave the value of a
/// payment at the boundary no real power of the spot, or confine exercise to a band of spots.
class BjerksundStenslandApproximationEngine : public AmericanApproximationEngine {
public:
    using AmericanApproximationEngine::AmericanApproximationEngine;

private:
    boost::shared_ptr<PlainVanillaPayoff> checkedPayoff() const override;
    Real approximate(const PlainVanillaPayoff& payoff, const ExpiryMarket& market) const override;
    std::string volatilityAndRatesToExpiry(Real strike) const;
};

} // namespace Zantor
