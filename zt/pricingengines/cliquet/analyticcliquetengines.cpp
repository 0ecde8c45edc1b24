/*
 * Prices strips of forward-starting options in one routine that serves two engines, which differ
 * only in whether a period pays in units of the underlying or in cash. After the terms are
 * checked, each period becomes a Black option on the underlying's growth from one reset date to
 * the next. Its value and sensitivities, as seen at the period's start, are weighted with today's
 * value of a unit of the payment and added up in the results.
 */
#include "zt/pricingengines/cliquet/analyticcliquetengines.hpp"

#include <cmath>

namespace Zantor {

namespace {

/// What one period pays per unit of the option on the period's growth.
enum class Payment { Asset, Cash };

// Rejects terms outside the closed form before any market data is read. The payoff returned is
// still owned by the terms and must not outlive them.
const PercentageStrikePayoff& checkedPayoff(const CliquetOption::arguments& terms) {
    ZT_REQUIRE(terms.accruedCoupon == nullReal && terms.startedValue == nullReal,
               "this engine cannot price options already started");
    ZT_REQUIRE(terms.localCap == nullReal && terms.localFloor == nullReal && terms.globalCap == nullReal &&
                   terms.globalFloor == nullReal,
               "this engine cannot price capped/floored options");
    ZT_REQUIRE(terms.exercise->type() == Exercise::European, "not an European option");
    const auto* payoff = dynamic_cast<const PercentageStrikePayoff*>(terms.payoff.get());
    ZT_REQUIRE(payoff, "wrong payoff given");
    return *payoff;
}

/// The option on the underlying's growth from `start` to `end`, as seen at `start`.
BlackCalculator growthOption(const GeneralizedBlackScholesProcess& process, const PercentageStrikePayoff& payoff,
                             Date start, Date end) {
    const auto forwardDiscount = [=](const YieldTermStructure& curve) {
        return curve.discount(end) / curve.discount(start);
    };
    const DiscountFactor discount = forwardDiscount(*process.riskFreeRate());
    // The option's strike is a ratio, while the volatility is asked at a level: a spot of 100 and
    // a moneyness of 1.1 look up 110. Only the variance between the two dates counts.
    const Real variance = process.blackVolatility()->blackForwardVariance(start, end, process.x0() * payoff.strike());
    // The forward of the growth is the ratio of the two forward discounts: 0.99 on dividends and
    // 0.95 on the risk-free curve give about 1.042.
    return {payoff.optionType(), payoff.strike(), forwardDiscount(*process.dividendYield()) / discount,
            std::sqrt(variance), discount};
}

void priceStrip(const GeneralizedBlackScholesProcess& process, const CliquetOption::arguments& terms, Payment payment,
                OneAssetOption::results& results) {
    const PercentageStrikePayoff& payoff = checkedPayoff(terms);
    const Real spot = process.x0();
    ZT_REQUIRE(spot > 0.0, "negative or null underlying");

    const YieldTermStructure& riskFree = *process.riskFreeRate();
    const YieldTermStructure& dividends = *process.dividendYield();
    // A unit of the payment, delivered at a period's start, is discounted to today on this curve.
    const YieldTermStructure& carryCurve = payment == Payment::Asset ? dividends : riskFree;
    const Real unit = payment == Payment::Asset ? spot : 1.0;
    // Discounting to a period's start depends on one curve alone, so its rate sensitivity belongs
    // to that curve's rho. Being a reference, it adds to the same field that the loop fills.
    Real& carryRho = payment == Payment::Asset ? results.dividendRho : results.rho;

    // The loop only adds, so the sums must start from zero. Gamma stays there: at a given
    // volatility the value is proportional to the spot, or free of it for cash.
    results.value = results.gamma = results.theta = results.vega = results.rho = results.dividendRho = 0.0;
    for (Size i = 0; i < terms.resetDates.size(); ++i) {
        const Date start = terms.resetDates[i];
        // A period ends where the next begins, and the last one at the exercise date, so three
        // reset dates make three periods.
        const Date end = i + 1 < terms.resetDates.size() ? terms.resetDates[i + 1] : terms.exercise->lastDate();
        const auto length = [=](const TermStructure& clock) { return clock.dayCounter().yearFraction(start, end); };

        const BlackCalculator black = growthOption(process, payoff, start, end);
        const Real weight = unit * carryCurve.discount(start);
        const Real value = weight * black.value();
        results.value += value;
        results.theta += value * carryCurve.forwardRate(start, end, riskFree.dayCounter(), Continuous).rate();
        results.vega += weight * black.vega(length(*process.blackVolatility()));
        results.rho += weight * black.rho(length(riskFree));
        results.dividendRho += weight * black.dividendRho(length(dividends));
        // A discount factor exp(-r·t) moves by -t times itself per unit of rate: a value of 10 for
        // a period that starts in 2 years takes off 20.
        carryRho -= value * carryCurve.timeFromReference(start);
    }
    // Asset payments scale with the spot, hence value over spot; a payment on a ratio does not
    // depend on it.
    results.delta = payment == Payment::Asset ? results.value / spot : 0.0;
    results.value = finitePrice(results.value);
}

} // namespace

void AnalyticCliquetEngine::calculate() const {
    priceStrip(*process_, arguments_, Payment::Asset, results_);
}

void AnalyticPerformanceEngine::calculate() const {
    priceStrip(*process_, arguments_, Payment::Cash, results_);
}

} // namespace Zantor
