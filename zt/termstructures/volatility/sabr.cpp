/*
 * Expands the SABR model into a closed-form Black volatility. What depends on strike and forward
 * alone is worked out once in the constructor of `SabrFormula`, so that a fit can try many
 * parameter sets cheaply. The checks stand apart from the formula, and `sabrVolatility` runs them
 * before it evaluates.
 */
#include "zt/termstructures/volatility/sabr.hpp"

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"
#include "zt/utilities/formatters.hpp"

#include <cmath>

namespace Zantor {

namespace {

Real logMoneyness(Rate strike, Rate forward) {
    if (!close(forward, strike))
        return std::log(forward / strike);
    const Real excess = (forward - strike) / strike;
    return excess - 0.5 * excess * excess;
}

/// z / χ(z), where χ(z) = ln((√(1 − 2ρz + z²) + z − ρ) / (1 − ρ)).
Real zOverChi(Real z, Real rho) {
    // The quotient is 0 / 0 at the money or with ν = 0, so a series about z = 0 takes over there;
    // at z = 0 it gives 1.
    if (!(z * z > 10.0 * machineEpsilon))
        return 1.0 - 0.5 * rho * z - (3.0 * rho * rho - 2.0) * z * z / 12.0;
    // The radicand equals (z − ρ)² + 1 − ρ², which is positive while |ρ| < 1.
    const Real root = std::sqrt(1.0 - 2.0 * rho * z + z * z);
    // The two forms avoid the cancellation far above the money and near it.
    if (z < -1.0)
        return z / std::log((1.0 + rho) / (root - z + rho));
    // Since root − 1 = z(z − 2ρ) / (root + 1), the logarithm's argument less 1 has z as a factor
    // and keeps its digits for small z.
    return z / std::log1p(z * (root + 1.0 + z - 2.0 * rho) / ((root + 1.0) * (1.0 - rho)));
}

} // namespace

void validateSabrParameters(const SabrParameters& parameters) {
    const auto [alpha, beta, nu, rho] = parameters;
    ZT_REQUIRE(alpha > 0.0, "alpha must be positive: " << alpha << " not allowed");
    ZT_REQUIRE(beta >= 0.0 && beta <= 1.0, "beta must be in (0.0, 1.0): " << beta << " not allowed");
    ZT_REQUIRE(nu >= 0.0, "nu must be non negative: " << nu << " not allowed");
    ZT_REQUIRE(rho * rho < 1.0, "rho square must be less than one: " << rho << " not allowed");
}

void validateSabrStrike(Rate strike) {
    // The check's message is kept but the type changes, so that a caller can tell a strike outside
    // the model from other errors.
    try {
        ZT_REQUIRE(strike > 0.0, "strike must be positive: " << asPercent(strike) << " not allowed");
    } catch (const Error& e) {
        throw OutsideTheModel(e.what());
    }
}

void validateSabrForward(Rate forward) {
    ZT_REQUIRE(forward > 0.0, "at the money forward rate must be positive: " << asPercent(forward) << " not allowed");
}

SabrFormula::SabrFormula(Rate strike, Rate forward)
    : strikeTimesForward_(strike * forward), logMoneyness_(logMoneyness(strike, forward)) {}

Volatility SabrFormula::operator()(Time expiry, const SabrParameters& parameters) const {
    const auto [alpha, beta, nu, rho] = parameters;
    // With alpha 0.04, beta 0.5 and strike and forward both 0.04, the power below is 0.0016^0.5 =
    // 0.04, its root 0.2 and `local` 0.2.
    const Real skew = 1.0 - beta;
    // The lognormal volatility α·F^(β − 1), at the geometric mean of strike and forward.
    const Volatility local = alpha / std::sqrt(std::pow(strikeTimesForward_, skew));

    const Real curvature = skew * skew * logMoneyness_ * logMoneyness_;
    const Real moneynessCorrection = 1.0 + curvature / 24.0 + curvature * curvature / 1920.0;
    const Real timeCorrection = 1.0 + expiry * (skew * skew * local * local / 24.0 + 0.25 * rho * beta * nu * local +
                                                nu * nu * (2.0 - 3.0 * rho * rho) / 24.0);
    return local / moneynessCorrection * zOverChi(nu / local * logMoneyness_, rho) * timeCorrection;
}

Volatility sabrVolatility(Rate strike, Rate forward, Time expiry, const SabrParameters& parameters) {
    validateSabrStrike(strike);
    validateSabrForward(forward);
    ZT_REQUIRE(expiry >= 0.0, "expiry time must be non-negative: " << expiry << " not allowed");
    validateSabrParameters(parameters);
    return sabrVolatilityUnchecked(strike, forward, expiry, parameters);
}

} // namespace Zantor
