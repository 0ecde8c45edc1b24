#pragma once

#include "zt/pricingengines/blackscholesengine.hpp"

/// One-touch options in closed form (Reiner and Rubinstein), for flat rates and volatility. The strike is the barrier:
/// a call pays if the spot rises to it, a put if the spot falls to it, and a spot at or beyond it has touched already.
/// The payoff must be cash-or-nothing or asset-or-nothing.
namespace Zantor {

/// Paid at the moment of the touch. Fails where the closed form does not exist: for rates so negative that its
/// exponents are complex, and for a forward that reaches the strike without any variance.
class AmericanPayoffAtHit {
public:
    AmericanPayoffAtHit(const ExpiryMarket& market, const StrikedTypePayoff& payoff);

    Real value() const { return value_; }
    Real delta() const { return delta_; }
    Real gamma() const { return gamma_; }
    Real rho(Time maturity) const;

private:
    /// Sets the results for one unit of payout, with a positive variance and a spot not beyond the strike.
    void priceUnitPayout(const ExpiryMarket& market, Real sign, Real strike);

    Real value_ = 0.0;
    Real delta_ = 0.0;
    Real gamma_ = 0.0;
    Real rhoPerYear_ = 0.0;
};

/// Paid at expiry.
class AmericanPayoffAtExpiry {
public:
    AmericanPayoffAtExpiry(const ExpiryMarket& market, const StrikedTypePayoff& payoff);

    Real value() const { return value_; }

private:
    Real value_;
};

} // namespace Zantor
