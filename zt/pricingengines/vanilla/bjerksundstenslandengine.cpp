#include "zt/pricingengines/vanilla/bjerksundstenslandengine.hpp"

#include "zt/math/distributions/standardnormal.hpp"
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

/// The value of a call exercised when the spot first reaches a flat trigger, or at expiry, with the trigger of the
/// authors; empty where that trigger lies below the strike, as where the yield exceeds the rate by far more than the
/// volatility can carry the spot. Needs a real power `beta`: the larger root of ½σ²β² + (b − ½σ²)β − r, with b = r − q.
std::optional<Real> americanCallApproximation(const ExpiryMarket& market, Real strike, Real beta) {
    const Real carry = std::log(market.dividendDiscount / market.riskFreeDiscount);
    const Real interest = std::log(1.0 / market.riskFreeDiscount);

    // The trigger lies between the boundary just before expiry and that of the perpetual option, which is at infinity
    // where β is 1, as at a negative rate and no dividends, and below zero where β is less.
    const Real perpetual = beta / (beta - 1.0) * strike;
    const Real atExpiry = std::max(strike, interest / (interest - carry) * strike);
    const Real slope = carry + 2.0 * market.stdDev();
    const Real trigger =
        std::isfinite(perpetual)
            ? atExpiry - (perpetual - atExpiry) * std::expm1(-slope * atExpiry / (perpetual - atExpiry))
            : atExpiry * (1.0 + slope);
    if (!(trigger >= strike))
        return std::nullopt;
    if (market.spot >= trigger)
        return market.spot - strike;

    const auto betweenStrikeAndTrigger = [&](Real gamma) {
        return phi(market, gamma, trigger, trigger) - phi(market, gamma, strike, trigger);
    };
    const Real unitAtTouch = std::pow(market.spot / trigger, beta) - phi(market, beta, trigger, trigger);
    return (trigger - strike) * unitAtTouch + trigger * betweenStrikeAndTrigger(1.0) -
           strike * betweenStrikeAndTrigger(0.0);
}

} // namespace

boost::shared_ptr<PlainVanillaPayoff> BjerksundStenslandApproximationEngine::checkedPayoff() const {
    return plainPayoff(arguments_.payoff);
}

Real BjerksundStenslandApproximationEngine::approximate(const PlainVanillaPayoff& payoff,
                                                        const ExpiryMarket& market) const {
    // Put-call symmetry: a put is a call on the strike, struck at the spot, with the two rates exchanged.
    const bool call = payoff.optionType() == Option::Call;
    const ExpiryMarket callMarket = call ? market
                                         : ExpiryMarket{.spot = payoff.strike(),
                                                        .riskFreeDiscount = market.dividendDiscount,
                                                        .dividendDiscount = market.riskFreeDiscount,
                                                        .variance = market.variance};
    const Real lambdaSquared = callMarket.lambdaSquared();
    // Where the rate is below the dividend yield and both below zero, exercising the call pays only on a band of spots
    // from the strike to rK/q, which no single flat trigger above the strike approximates.
    const bool exercisedOnABand =
        callMarket.dividendDiscount > 1.0 && callMarket.riskFreeDiscount > callMarket.dividendDiscount;
    ZT_REQUIRE(lambdaSquared >= 0.0 && !exercisedOnABand,
               "Bjerksund-Stensland approximation not applicable at "
                   << ratesToExpiry() << ": price the option on a tree, or on the finite-difference grid (FDA)");
    const Real beta = -callMarket.logDrift() + std::sqrt(lambdaSquared);
    const Real callStrike = call ? payoff.strike() : market.spot;
    const std::optional<Real> value = americanCallApproximation(callMarket, callStrike, beta);
    ZT_REQUIRE(value, "the Bjerksund-Stensland boundary falls below the strike at "
                          << volatilityAndRatesToExpiry(payoff.strike())
                          << ": price the option on a tree, or on the finite-difference grid (FDA)");

    // The approximation is the value of exercising at the first touch of its trigger, a lower bound of the American
    // value. Where it falls short of holding to expiry beyond rounding, its trigger bounds no exercise that pays, and
    // the European value that a floor would answer misses all that exercising early is worth. Rounding in the terms
    // of the formula stays near 1e-12 of the spot and strike, and a misplaced trigger costs far more than 1e-10.
    const Real european =
        blackFormula(Option::Call, callStrike, callMarket.forward(), callMarket.stdDev(), callMarket.riskFreeDiscount);
    ZT_REQUIRE(!(*value < european - 1.0e-10 * (market.spot + payoff.strike())),
               "the Bjerksund-Stensland boundary is worth less than holding to expiry at "
                   << volatilityAndRatesToExpiry(payoff.strike())
                   << ": price the option on a tree, or on the finite-difference grid (FDA)");
    return *value;
}

std::string BjerksundStenslandApproximationEngine::volatilityAndRatesToExpiry(Real strike) const {
    std::ostringstream text;
    text << "a volatility of " << process_->blackVolatility()->blackVol(arguments_.exercise->lastDate(), strike) << ", "
         << ratesToExpiry();
    return text.str();
}

} // namespace Zantor
