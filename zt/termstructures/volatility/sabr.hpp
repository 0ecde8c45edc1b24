#pragma once

#include "zt/types.hpp"

namespace Zantor {

/// The SABR model: dF = α·F^β·dW₁ and dα = ν·α·dW₂, with the correlation ρ between W₁ and W₂.
struct SabrParameters {
    Real alpha;
    Real beta;
    Real nu;
    Real rho;
};

/// Fails unless α > 0, 0 ≤ β ≤ 1, ν ≥ 0 and |ρ| < 1.
void validateSabrParameters(const SabrParameters& parameters);
/// Fail unless the rate is positive; a strike with an `OutsideTheModel`.
void validateSabrStrike(Rate strike);
void validateSabrForward(Rate forward);

/// The Black volatility of the SABR model by Hagan's expansion, at one strike and forward, for any number of trial
/// parameters. It checks nothing.
class SabrFormula {
public:
    SabrFormula(Rate strike, Rate forward);

    Volatility operator()(Time expiry, const SabrParameters& parameters) const;

private:
    Real strikeTimesForward_;
    Real logMoneyness_;
};

inline Volatility sabrVolatilityUnchecked(Rate strike, Rate forward, Time expiry, const SabrParameters& parameters) {
    return SabrFormula(strike, forward)(expiry, parameters);
}

/// The same after checking every argument. An expiry of 0 is allowed.
Volatility sabrVolatility(Rate strike, Rate forward, Time expiry, const SabrParameters& parameters);

} // namespace Zantor
