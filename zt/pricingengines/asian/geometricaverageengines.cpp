/*
 * Prices calls and puts on a geometric average by working out the lognormal law of that average
 * and passing its forward and standard deviation to the Black calculator. The continuous engine
 * recasts the underlying's market as that of a substitute asset, while the discrete engine builds
 * the forward itself from past and future fixings. Both store the value first and stop there when
 * the calculator has no Greeks. Otherwise they turn its sensitivities back into those of the
 * underlying by the chain rule.
 */
#include "zt/pricingengines/asian/geometricaverageengines.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zantor {

namespace {

/// Sums over the times tᵢ of the fixings still to come.
struct FutureFixings {
    Size count = 0;
    Time times = 0.0;    ///< Σ tᵢ.
    Time overlaps = 0.0; ///< Σᵢⱼ min(tᵢ, tⱼ): the variance of Σ W(tᵢ).
};

FutureFixings futureFixings(const std::vector<Date>& dates, Date today, const DayCounter& dayCounter) {
    FutureFixings fixings;
    for (const Date date : dates) {
        // A fixing dated today is kept with t = 0: it raises the count but adds no variance.
        if (date < today)
            continue;
        const Time t = dayCounter.yearFraction(today, date);
        // The dates must ascend, so that each earlier time is the smaller of its pair with t and
        // enters twice. The line has to run before `times` takes in t. Times 1 and 2 give 1, then
        // 1 + (2 + 2·1) = 5, the same as 1 + 1 + 1 + 2 over the four pairs.
        fixings.overlaps += t + 2.0 * fixings.times;
        fixings.times += t;
        ++fixings.count;
    }
    return fixings;
}

} // namespace

void AnalyticContinuousGeometricAveragePriceAsianEngine::calculate() const {
    ZT_REQUIRE(arguments_.averageType == Average::Geometric, "not a geometric average option");
    ZT_REQUIRE(arguments_.exercise->type() == Exercise::European, "not an European Option");
    const auto payoff = plainPayoff(arguments_.payoff);
    const Date expiry = arguments_.exercise->lastDate();

    const Volatility sigma = process_->blackVolatility()->blackVol(expiry, payoff->strike());
    ExpiryMarket average = marketAt(*process_, expiry, payoff->strike());
    ZT_REQUIRE(average.spot > 0.0, "negative or null underlying");

    // The average behaves like an asset with a third of the variance and the yield (r + q + σ²/6) / 2.
    const Rate r = continuousZeroRate(*process_->riskFreeRate(), expiry);
    const Rate q = continuousZeroRate(*process_->dividendYield(), expiry);
    const Time dividendTime = process_->dividendYield()->timeFromReference(expiry);
    // With r = 0.05, q = 0.01 and σ = 0.3 the yield is (0.05 + 0.01 + 0.015) / 2 = 0.0375. The
    // dividend curve's own time is used here and again in `dividendRho`, so the two stay
    // consistent.
    average.dividendDiscount = std::exp(-0.5 * (r + q + sigma * sigma / 6.0) * dividendTime);
    average.variance /= 3.0;

    const BlackCalculator black = average.calculator(payoff);
    results_.value = finitePrice(black.value());
    if (!black.hasGreeks())
        return;

    // The sensitivity to the substitute yield. That yield moves by ½ per unit of r or q and by σ/6
    // per unit of σ, which gives the extra terms below.
    const Real yieldRho = black.dividendRho(dividendTime);
    const Time volatilityTime = process_->blackVolatility()->timeFromReference(expiry);
    results_.delta = black.delta(average.spot);
    results_.gamma = black.gamma(average.spot);
    results_.dividendRho = 0.5 * yieldRho;
    results_.rho = black.rho(process_->time(expiry)) + 0.5 * yieldRho;
    results_.vega = black.vega(volatilityTime) / std::numbers::sqrt3 + yieldRho * sigma / 6.0;
    results_.theta = black.theta(average.spot, volatilityTime);
}

void AnalyticDiscreteGeometricAveragePriceAsianEngine::calculate() const {
    ZT_REQUIRE(arguments_.averageType == Average::Geometric, "not a geometric average option");
    ZT_REQUIRE(arguments_.exercise->type() == Exercise::European, "not an European Option");
    const Real pastCount = Real(arguments_.pastFixings);
    // The accumulator holds the product of the past fixings, so its logarithm is their sum of
    // logs: 100 and 121 give ln 12100, and half of that is ln 110. It is not read when there are
    // no past fixings.
    const Real pastLogs = pastCount > 0.0 ? std::log(arguments_.runningAccumulator) : 0.0;
    const auto payoff = plainPayoff(arguments_.payoff);
    const Date expiry = arguments_.exercise->lastDate();

    const YieldTermStructure& riskFree = *process_->riskFreeRate();
    const FutureFixings future =
        futureFixings(arguments_.fixingDates, riskFree.referenceDate(), process_->blackVolatility()->dayCounter());
    const Real count = pastCount + Real(future.count);
    ZT_REQUIRE(count > 0.0, "no fixings to average: none is past and none is to come");
    const Real futureWeight = Real(future.count) / count;
    // The divisor is the count of all fixings, since past ones dilute the drift and the variance
    // too. One past fixing and two at times 1 and 2 give a mean time of 3/3 = 1 and a deviation of
    // √5/3 per unit of volatility.
    const Time meanTime = future.times / count;
    const Real stdDevPerVol = std::sqrt(future.overlaps) / count;

    const Volatility sigma = process_->blackVolatility()->blackVol(expiry, payoff->strike());
    const Rate q = continuousZeroRate(*process_->dividendYield(), expiry);
    const Rate r = continuousZeroRate(riskFree, expiry);
    const Real spot = process_->x0();
    ZT_REQUIRE(spot > 0.0, "positive underlying value required");

    const Real stdDev = std::abs(sigma) * stdDevPerVol;
    // The mean of the logarithm of the average. With no fixing still to come, the weight, mean
    // time and deviation are 0 and the forward is exactly the average already fixed.
    const Real meanLog = pastLogs / count + futureWeight * std::log(spot) + (r - q - 0.5 * sigma * sigma) * meanTime;
    const Real forward = std::exp(meanLog + 0.5 * stdDev * stdDev);
    const BlackCalculator black(payoff, forward, stdDev, riskFree.discount(expiry));
    results_.value = finitePrice(black.value());
    if (!black.hasGreeks())
        return;

    // The Greeks follow by the chain rule through the logarithm of the forward.
    const Real logDelta = forward * black.deltaForward();
    // F·V′ is the derivative by ln F; differentiating it by ln F once more gives F·V′ + F²·V″.
    const Real logGamma = logDelta + forward * forward * black.gammaForward();
    // ln F moves by `futureWeight` / spot per unit of spot, because past fixings no longer react.
    results_.delta = futureWeight * logDelta / spot;
    results_.gamma = futureWeight * (futureWeight * logGamma - logDelta) / (spot * spot);
    // A maturity of 1 makes `vega` the derivative by the standard deviation itself. The second
    // term is the shift of ln F, which holds ½σ²·(stdDevPerVol² − meanTime).
    results_.vega = black.vega(1.0) * stdDevPerVol + logDelta * sigma * (stdDevPerVol * stdDevPerVol - meanTime);
    results_.rho = logDelta * meanTime - process_->time(expiry) * results_.value;
    results_.dividendRho = -logDelta * meanTime;
    results_.strikeSensitivity = black.strikeSensitivity();
    // Reads the value, delta and gamma, so these must be stored before.
    results_.theta = blackScholesTheta(*process_, results_.value, results_.delta, results_.gamma);
}

} // namespace Zantor
