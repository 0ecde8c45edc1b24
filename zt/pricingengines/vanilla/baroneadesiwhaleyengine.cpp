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

/// The authors' first guess: between the strike and the boundary of the perpetual option.
Real seed(const ExpiryMarket& market, Real sign, Real strike) {
    const Real perpetualPower = -market.logDrift() + sign * std::sqrt(market.lambdaSquared());
    const Real reach = strike / (perpetualPower - 1.0);
    const Real carry = std::log(market.dividendDiscount / market.riskFreeDiscount);
    return strike - reach * std::expm1(-(carry + 2.0 * sign * market.stdDev()) * strike / reach);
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

Real BaroneAdesiWhaleyApproximationEngine::criticalPrice(const StrikedTypePayoff& payoff, const ExpiryMarket& market,
                                                         Real tolerance) {
    const Real sign = signOf(payoff);
    const Real strike = payoff.strike();
    const Real power = premiumPower(market, sign);

    ExpiryMarket trial = market;
    trial.spot = seed(market, sign, strike);
    for (Size iteration = 0; iteration <= maxIterations; ++iteration) {
        ZT_REQUIRE(std::isfinite(trial.spot) && trial.spot > 0.0,
                   "no positive critical price found for this set of parameters");
        const Real holdValue = europeanValue(payoff, trial) + boundaryPremium(trial, sign, strike, power);
        const Real mismatch = holdValue - sign * (trial.spot - strike);
        if (std::abs(mismatch) <= tolerance * strike)
            return trial.spot;

        // Newton's step.
        const Real d = d1(trial, strike);
        const Real slope = sign * market.dividendDiscount * normalCdf(sign * d) * (1.0 - 1.0 / power) +
                           (sign - market.dividendDiscount * normalPdf(d) / market.stdDev()) / power;
        trial.spot += mismatch / (sign - slope);
    }
    ZT_FAIL("critical price not found in " << maxIterations << " iterations");
}

boost::shared_ptr<PlainVanillaPayoff> BaroneAdesiWhaleyApproximationEngine::checkedPayoff() const {
    return plainPayoff(strikedPayoff(arguments_.payoff));
}

bool BaroneAdesiWhaleyApproximationEngine::isEuropean(Option::Type type, const ExpiryMarket& market) const {
    return type == Option::Call ? market.dividendDiscount >= 1.0 : market.riskFreeDiscount > 1.0;
}

Real BaroneAdesiWhaleyApproximationEngine::approximate(const PlainVanillaPayoff& payoff,
                                                       const ExpiryMarket& market) const {
    const Real sign = signOf(payoff);
    // With no interest to earn and no negative yield to escape, a put's boundary has sunk to a spot of zero.
    if (sign < 0.0 && close(market.riskFreeDiscount, 1.0, 1000) && market.dividendDiscount <= 1.0)
        return europeanValue(payoff, market);

    ExpiryMarket boundary = market;
    boundary.spot = criticalPrice(payoff, market);
    if (sign * (market.spot - boundary.spot) >= 0.0)
        return payoff(market.spot);

    const Real power = premiumPower(market, sign);
    return europeanValue(payoff, market) +
           boundaryPremium(boundary, sign, payoff.strike(), power) * std::pow(market.spot / boundary.spot, power);
}

} // namespace Zantor
