#include "zt/pricingengines/vanilla/bjerksundstenslandengine.hpp"

#include "zt/math/distributions/standardnormal.hpp"
#include "zt/math/optimization/goldensection.hpp"
#include "zt/pricingengines/blackformula.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace Zantor {

namespace {

/// The value of receiving (S / trigger)^gamma at expiry if S ends below `level` and never touched `trigger`.
/// The scaling by the trigger keeps large powers from overflowing.
Real phi(const ExpiryMarket& market, Real gamma, Real level, Real trigger) {
    const Real stdDev = market.stdDev();
    const Real mu = market.logDrift();
    const Real distance = std::log(trigger / market.spot);
    const Real logValue =
        std::log(market.riskFreeDiscount) + gamma * (mu + 0.5 * gamma) * market.variance - gamma * distance;
    const Real d = std::log(level / market.spot) / stdDev - (mu + gamma) * stdDev;
    return expTimesNormalCdf(logValue, d) -
           expTimesNormalCdf(logValue + 2.0 * (mu + gamma) * distance, d - 2.0 * distance / stdDev);
}

/// The trigger of the authors for a call, between the boundary just before expiry and that of the perpetual option;
/// empty where it lies below the strike, as where the yield exceeds the rate by far more than the volatility can carry
/// the spot. Needs a real power `beta`: the larger root of ½σ²β² + (b − ½σ²)β − r, with b = r − q.
std::optional<Real> authorsTrigger(const ExpiryMarket& market, Real strike, Real beta) {
    const Real carry = std::log(market.dividendDiscount / market.riskFreeDiscount);
    const Real interest = std::log(1.0 / market.riskFreeDiscount);

    // The perpetual boundary is at infinity where β is 1, as at a negative rate and no dividends, and below zero where
    // β is less.
    const Real perpetual = beta / (beta - 1.0) * strike;
    const Real atExpiry = std::max(strike, interest / (interest - carry) * strike);
    const Real slope = carry + 2.0 * market.stdDev();
    const Real trigger =
        std::isfinite(perpetual)
            ? atExpiry - (perpetual - atExpiry) * std::expm1(-slope * atExpiry / (perpetual - atExpiry))
            : atExpiry * (1.0 + slope);
    if (!(trigger >= strike))
        return std::nullopt;
    return trigger;
}

/// The value of a call exercised when the spot first reaches `trigger`, or else at expiry. As e^{−rt}S^β is a
/// martingale, a payment of 1 at the first touch before expiry is worth (S/H)^β less the value of (S_T/H)^β at expiry
/// on the paths that never touch; the rest is the call at expiry on those paths. So for a trigger at or above the
/// strike it is the value of one way of exercising: no more than the American value, and the European one as the
/// trigger goes to infinity.
Real flatTriggerCallValue(const ExpiryMarket& market, Real strike, Real beta, Real trigger) {
    if (market.spot >= trigger)
        return market.spot - strike;

    const auto betweenStrikeAndTrigger = [&](Real gamma) {
        return phi(market, gamma, trigger, trigger) - phi(market, gamma, strike, trigger);
    };
    const Real unitAtTouch = std::pow(market.spot / trigger, beta) - phi(market, beta, trigger, trigger);
    return (trigger - strike) * unitAtTouch + trigger * betweenStrikeAndTrigger(1.0) -
           strike * betweenStrikeAndTrigger(0.0);
}

/// The most that `flatTriggerCallValue` is worth over the triggers from the strike, or the spot if higher, up to where
/// the chance of a touch before expiry is about 1e-23, beyond which it is the European value to rounding. The value
/// is sampled on an even grid of log triggers, which brackets its maximum.
Real bestFlatTriggerCallValue(const ExpiryMarket& market, Real strike, Real beta) {
    const Real low = std::log(std::max(strike, market.spot));
    const Real high = low + std::max(0.0, market.logDrift() * market.variance) + 10.0 * market.stdDev();
    return sampledMaximum(
        [&](Real logTrigger) { return flatTriggerCallValue(market, strike, beta, std::exp(logTrigger)); }, low, high,
        32, 1e-10 * (high - low), 200);
}

} // namespace

boost::shared_ptr<PlainVanillaPayoff> BjerksundStenslandApproximationEngine::checkedPayoff() const {
    return plainPayoff(arguments_.payoff);
}

Real BjerksundStenslandApproximationEngine::approximate(const PlainVanillaPayoff& payoff,
                                                        const ExpiryMarket& market) const {
    const auto [callMarket, callStrike] = symmetricCall(payoff, market);
    const Real lambdaSquared = callMarket.lambdaSquared();
    // Where the rate is below the dividend yield and both below zero, exercising the call pays only on a band of spots
    // from the strike to rK/q, which no single flat trigger above the strike approximates.
    const bool exercisedOnABand =
        callMarket.dividendDiscount > 1.0 && callMarket.riskFreeDiscount > callMarket.dividendDiscount;
    ZT_REQUIRE(lambdaSquared >= 0.0 && !exercisedOnABand,
               "Bjerksund-Stensland approximation not applicable at "
                   << ratesToExpiry() << ": price the option on a tree, or on the finite-difference grid (FDA)");
    const Real beta = -callMarket.logDrift() + std::sqrt(lambdaSquared);
    const std::optional<Real> trigger = authorsTrigger(callMarket, callStrike, beta);
    ZT_REQUIRE(trigger, "the Bjerksund-Stensland boundary falls below the strike at "
                            << volatilityAndRatesToExpiry(payoff.strike())
                            << ": price the option on a tree, or on the finite-difference grid (FDA)");
    const Real value = flatTriggerCallValue(callMarket, callStrike, beta, *trigger);

    // Where exercising at the authors' trigger is worth less than holding to expiry, that trigger lies far from where
    // exercising pays, and flooring it at the European value would miss all that exercising early is worth. The best
    // flat trigger is still a way of exercising, so no more than the American value, and no less than the European.
    const Real european =
        blackFormula(Option::Call, callStrike, callMarket.forward(), callMarket.stdDev(), callMarket.riskFreeDiscount);
    return value < european ? bestFlatTriggerCallValue(callMarket, callStrike, beta) : value;
}

std::string BjerksundStenslandApproximationEngine::volatilityAndRatesToExpiry(Real strike) const {
    std::ostringstream text;
    text << "a volatility of " << process_->blackVolatility()->blackVol(arguments_.exercise->lastDate(), strike) << ", "
         << ratesToExpiry();
    return text.str();
}

} // namespace Zantor
