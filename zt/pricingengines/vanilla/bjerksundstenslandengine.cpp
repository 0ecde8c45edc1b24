#include "zt/pricingengines/vanilla/bjerksundstenslandengine.hpp"

#include "zt/math/distributions/standardnormal.hpp"

#include <algorithm>
#include <cmath>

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

Real americanCallApproximation(const ExpiryMarket& market, Real strike) {
    const Real carry = std::log(market.dividendDiscount / market.riskFreeDiscount);
    const Real interest = std::log(1.0 / market.riskFreeDiscount);
    const Real beta = -market.logDrift() + std::sqrt(market.lambdaSquared());

    // The trigger lies between the boundary just before expiry and that of the perpetual option.
    const Real perpetual = beta / (beta - 1.0) * strike;
    const Real atExpiry = std::max(strike, interest / (interest - carry) * strike);
    const Real h = -(carry + 2.0 * market.stdDev()) * atExpiry / (perpetual - atExpiry);
    const Real trigger = atExpiry + (perpetual - atExpiry) * (1.0 - std::exp(h));
    ZT_REQUIRE(trigger >= strike, "Bjerksund-Stensland approximation not applicable to this set of parameters");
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

bool BjerksundStenslandApproximationEngine::isEuropean(Option::Type type, const ExpiryMarket& market) const {
    return (type == Option::Put ? market.riskFreeDiscount : market.dividendDiscount) >= 1.0;
}

Real BjerksundStenslandApproximationEngine::approximate(const PlainVanillaPayoff& payoff,
                                                        const ExpiryMarket& market) const {
    if (payoff.optionType() == Option::Call)
        return americanCallApproximation(market, payoff.strike());
    // Put-call symmetry: spot and strike change places, and so do the two rates.
    const ExpiryMarket mirrored{.spot = payoff.strike(),
                                .riskFreeDiscount = market.dividendDiscount,
                                .dividendDiscount = market.riskFreeDiscount,
                                .variance = market.variance};
    return americanCallApproximation(mirrored, market.spot);
}

} // namespace Zantor
