#pragma once

#include "zt/pricingengines/vanilla/americanapproximationengine.hpp"

namespace Zantor {

/// The 1993 approximation of Bjerksund and Stensland: exercise at a flat boundary. It fails as not applicable where
/// that boundary would lie out of the money, and where rates below zero leave the value of a payment at the boundary
/// no real power of the spot.
class BjerksundStenslandApproximationEngine : public AmericanApproximationEngine {
public:
    using AmericanApproximationEngine::AmericanApproximationEngine;

private:
    boost::shared_ptr<PlainVanillaPayoff> checkedPayoff() const override;
    Real approximate(const PlainVanillaPayoff& payoff, const ExpiryMarket& market) const override;
};

} // namespace Zantor
