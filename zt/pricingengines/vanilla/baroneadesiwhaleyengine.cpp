#include "zt/pricingengines/vanilla/baroneadesiwhaleyengine.hpp"

#include "zt/math/comparison.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/pricingengines/blackformula.hpp"

#include <cmath>

namespace Zantor {

namespace {

constexpr Size maxIterations = 100;

Real signOf(const StrikedTypePayoff& payoff) {
    ZT_REQUIRE(payoff.optionType() == Option::Call || payoff.optionType() == Option::Put, "unknown option type");
    return payoff.optionType();
}

/// The power Q of the spot in the early-exercise premium: the root of Q² + 2μQ − k on the option's side of zero.
Real premiumPower(const ExpiryMarket& market, Real sign) {
    const DiscountFactor discount = market.riskFreeDiscount;
    const Real rateFactor = close(discount, 1.0, 1000) ? 1.0 : -std::log(discount) / (1.0 - discount);
    const Real mu = market.logDrift();
    return -mu + sign * std::sqrt(mu * mu + 2.0 * rateFactor / market.variance);
}

/// The authors' first guess, between the strike and the boundary of an option of `power`.
Real seedWith(const ExpiryMarket& market, Real sign, Real strike, Real power) {
    const Real carry = std::log(market.dividendDiscount / market.riskFreeDiscount);
    const Real slope = carry + 2.0 * sign * market.stdDev();
    // A call of power 1 has its boundary at infinity.
    if (power == 1.0)
        return strike * (1.0 + slope);
    const Real reach = strike / (power - 1.0);
    return strike - reach * std::expm1(-slope * strike / reach);
}

/// The guess from the boundary of the perpetual option, whose power of the spot is the root of Q² + 2μQ − 2r/σ² on
/// the option's side. Where rates below zero leave it no real root, or a boundary at no positive price, the finite
/// option's `power` stands in for it.
Real seed(const ExpiryMarket& market, Real sign, Real strike, Real power) {
    if (const Real lambdaSquared = market.lambdaSquared(); lambdaSquared >= 0.0) {
        const Real guess = seedWith(market, sign, strike, -market.logDrift() + sign * std::sqrt(lambdaSquared));
        if (std::isfinite(guess) && guess > 0.0)
            return guess;
    }
    return seedWith(market, sign, strike, power);
}

Real d1(const ExpiryMarket& market, Real strike) {
    return (std::log(market.forward() / strike) + 0.5 * market.variance) / market.stdDev();
}

Real europeanValue(const StrikedTypePayoff& payoff, const ExpiryMarket& market) {
    return blackFormula(payoff.optionType(), payoff.strike(), market.forward(), market.stdDev(),
                        market.riskFreeDiscount);
}

/// The premium at which the value pastes smoothly to the payoff, were the spot on the exercise boundary.
Real boundaryPremium(const ExpiryMarket& market, Real sign, Real strike, Real power) {
    return sign * (1.0 - market.dividendDiscount * normalCdf(sign * d1(market, strike))) * market.spot / power;
}

} // namespace

std::optional<Real> BaroneAdesiWhaleyApproximationEngine::criticalPrice(const StrikedTypePayoff& payoff,
                                                                        const ExpiryMarket& market, Real tolerance) {
    const Real sign = signOf(payoff);
    const Real strike = payoff.strike();
    const Real power = premiumPower(market, sign);
    // The premium (S/S*)^Q of a call must grow faster than the spot for the value to paste to the payoff.
    if (sign > 0.0 && !(power > 1.0))
        return std::nullopt;

    ExpiryMarket trial = market;
    trial.spot = seed(market, sign, strike, power);
    for (Size iteration = 0; iteration <= maxIterations; ++iteration) {
        if (!(std::isfinite(trial.spot) && trial.spot > 0.0))
            return std::nullopt;
        const Real premium = boundaryPremium(trial, sign, strike, power);
        const Real mismatch = europeanValue(payoff, trial) + premium - sign * (trial.spot - strike);
        // Where the premium is not positive, the European value alone already reaches the payoff at this spot: holding
        // is worth at least exercising there, so it bounds no exercise, as inside the band of spots to which rates
        // below zero confine it.
        if (std::abs(mismatch) <= tolerance * strike)
            return premium > 0.0 ? std::optional<Real>(trial.spot) : std::nullopt;

        // Newton's step.
        const Real d = d1(trial, strike);
        const Real slope = sign * market.dividendDiscount * normalCdf(sign * d) * (1.0 - 1.0 / power) +
                           (sign - market.dividendDiscount * normalPdf(d) / market.stdDev()) / power;
        trial.spot += mismatch / (sign - slope);
    }
    return std::nullopt;
}

boost::shared_ptr<PlainVanillaPayoff> BaroneAdesiWhaleyApproximationEngine::checkedPayoff() const {
    return plainPayoff(strikedPayoff(arguments_.payoff));
}

Real BaroneAdesiWhaleyApproximationEngine::approximate(const PlainVanillaPayoff& payoff,
                                                       const ExpiryMarket& market) const {
    const Real sign = signOf(payoff);
    // With next to no interest to earn and no negative yield to escape, a put's boundary has sunk to a spot of zero.
    if (sign < 0.0 && close(market.riskFreeDiscount, 1.0, 1000) && market.dividendDiscount <= 1.0)
        return europeanValue(payoff, market);

    const std::optional<Real> critical = criticalPrice(payoff, market);
    ZT_REQUIRE(critical, "the quadratic approximation finds no exercise boundary at "
                             << ratesToExpiry()
                             << ": price the option on a tree, or on the finite-difference grid (FDA)");
    ExpiryMarket boundary = market;
    boundary.spot = *critical;
    if (sign * (market.spot - boundary.spot) >= 0.0)
        return payoff(market.spot);

    const Real power = premiumPower(market, sign);
    return europeanValue(payoff, market) +
           boundaryPremium(boundary, sign, payoff.strike(), power) * std::pow(market.spot / boundary.spot, power);
}

} // namespace Zantor
