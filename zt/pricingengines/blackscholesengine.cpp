/*
 * Reads the market for one expiry and strike from a process into a plain snapshot, derives the
 * quantities that closed forms need from it, and copies a Black calculator's figures into an
 * option's results. The snapshot's calculator method links the two halves: what it builds can go
 * straight to setBlackResults. The other helpers check inputs and outputs or turn curve data into
 * rates. Taking a snapshot does not check the spot, so a caller that needs it positive must ask
 * for that separately.
 */
#include "zt/pricingengines/blackscholesengine.hpp"

#include "zt/termstructures/volatility/equityfx/localvoltermstructure.hpp"

#include <cmath>

namespace Zantor {

Real ExpiryMarket::stdDev() const {
    return std::sqrt(variance);
}

Real ExpiryMarket::logDrift() const {
    // The logarithm is (r - q)T and the variance σ²T, so the time cancels. With r at 5%, q at 0
    // and σ at 20% over one year this is 0.05/0.04 - 0.5 = 0.75. The variance must not be zero.
    return std::log(dividendDiscount / riskFreeDiscount) / variance - 0.5;
}

Real ExpiryMarket::lambdaSquared() const {
    const Real mu = logDrift();
    // Continuing that example, 0.5625 + 0.1/0.04 = 3.0625, so λ is 1.75. Negative rates can make
    // the result negative: r and q both at -1% give 0.25 - 0.5, so check the sign before taking a
    // root.
    return mu * mu - 2.0 * std::log(riskFreeDiscount) / variance;
}

BlackCalculator ExpiryMarket::calculator(const boost::shared_ptr<StrikedTypePayoff>& payoff) const {
    return {payoff, forward(), stdDev(), riskFreeDiscount};
}

ExpiryMarket marketAt(const GeneralizedBlackScholesProcess& process, Date expiry, Real strike) {
    const Real variance = process.blackVolatility()->blackVariance(expiry, strike);
    ZT_REQUIRE(variance >= 0.0, "negative variance not allowed");
    const DiscountFactor dividendDiscount = process.dividendYield()->discount(expiry);
    const DiscountFactor riskFreeDiscount = process.riskFreeRate()->discount(expiry);
    // The order must follow the member declarations, risk-free before dividend. Both discounts
    // have the same type, so a swap would compile.
    return {process.x0(), riskFreeDiscount, dividendDiscount, variance};
}

void requirePositiveSpot(Real spot) {
    ZT_REQUIRE(spot > 0.0, "negative or null underlying given");
}

boost::shared_ptr<StrikedTypePayoff> strikedPayoff(const boost::shared_ptr<Payoff>& payoff) {
    // The cast gives null for a null payoff as well as for one of another kind, so both fail
    // below.
    auto striked = boost::dynamic_pointer_cast<StrikedTypePayoff>(payoff);
    ZT_REQUIRE(striked, "non-striked payoff given");
    return striked;
}

boost::shared_ptr<PlainVanillaPayoff> plainPayoff(const boost::shared_ptr<Payoff>& payoff) {
    auto plain = boost::dynamic_pointer_cast<PlainVanillaPayoff>(payoff);
    ZT_REQUIRE(plain, "non-plain payoff given");
    return plain;
}

Real finitePrice(Real value) {
    ZT_REQUIRE(std::isfinite(value), "the engine gives no finite price for these inputs");
    return value;
}

void checkTimeSteps(Size timeSteps) {
    ZT_REQUIRE(timeSteps > 0, "timeSteps must be positive, " << timeSteps << " not allowed");
    ZT_REQUIRE(timeSteps <= maxTimeSteps,
               "timeSteps must be at most " << maxTimeSteps << ", " << timeSteps << " not allowed");
}

void setBlackResults(OneAssetOption::results& results, const BlackCalculator& black,
                     const GeneralizedBlackScholesProcess& process, Date expiry) {
    const Real spot = process.x0();
    const Time volatilityTime = process.blackVolatility()->timeFromReference(expiry);
    results.value = finitePrice(black.value());
    results.itmCashProbability = black.itmCashProbability();
    // Theta is also reported without the other Greeks when no volatility time is left. Otherwise a
    // calculator without Greeks sets only the value and the probability, and the remaining fields
    // keep what they held.
    if (black.hasGreeks() || volatilityTime == 0.0) {
        results.theta = black.theta(spot, volatilityTime);
        results.thetaPerDay = black.thetaPerDay(spot, volatilityTime);
    }
    if (!black.hasGreeks())
        return;

    results.delta = black.delta(spot);
    results.deltaForward = black.deltaForward();
    results.elasticity = black.elasticity(spot);
    results.gamma = black.gamma(spot);
    results.rho = black.rho(process.riskFreeRate()->timeFromReference(expiry));
    results.dividendRho = black.dividendRho(process.dividendYield()->timeFromReference(expiry));
    results.vega = black.vega(volatilityTime);
    results.strikeSensitivity = black.strikeSensitivity();
}

Real blackScholesTheta(const GeneralizedBlackScholesProcess& process, Real value, Real delta, Real gamma) {
    const Real spot = process.x0();
    const Rate r = process.riskFreeRate()->zeroRate(0.0, Continuous).rate();
    const Rate q = process.dividendYield()->zeroRate(0.0, Continuous).rate();
    const Volatility sigma = process.localVolatility()->localVol(0.0, spot);
    // The Black-Scholes equation solved for the time derivative, per year. With r 5%, q 0, spot
    // 100, σ 20%, value 10, delta 0.6 and gamma 0.02 it is 0.5 - 3 - 4 = -6.5.
    return r * value - (r - q) * spot * delta - 0.5 * sigma * sigma * spot * spot * gamma;
}

Rate continuousZeroRate(const YieldTermStructure& curve, Date date) {
    return curve.zeroRate(date, curve.dayCounter(), Continuous, NoFrequency).rate();
}

} // namespace Zantor
