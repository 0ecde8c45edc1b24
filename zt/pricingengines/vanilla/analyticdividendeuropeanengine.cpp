/*
 * Values a European option on the spot stripped of its future dividends. valueOf() sums their
 * present value with its sensitivities, and calculate() puts the reduced spot into the market,
 * then corrects theta and rho for the dividends.
 */
#include "zt/pricingengines/vanilla/analyticdividendeuropeanengine.hpp"

namespace Zantor {

namespace {

/// The present value of the dividends to come, and its own sensitivities.
struct DividendValue {
    Real value = 0.0;
    Real theta = 0.0;
    Real rho = 0.0;
};

DividendValue valueOf(const DividendSchedule& dividends, const YieldTermStructure& curve) {
    DividendValue total;
    for (const auto& dividend : dividends) {
        const Date date = dividend->date();
        if (date < curve.referenceDate())
            continue;
        const Real value = dividend->amount() * curve.discount(date);
        total.value += value;
        total.theta += value * continuousZeroRate(curve, date);
        // Since the discount factor is e^{−zt}, its derivative in the rate is −t times itself: a
        // dividend worth 5 due in half a year adds −2.5.
        total.rho -= value * curve.timeFromReference(date);
    }
    return total;
}

} // namespace

void AnalyticDividendEuropeanEngine::calculate() const {
    ZT_REQUIRE(arguments_.exercise->type() == Exercise::European, "not an European option");
    const auto payoff = strikedPayoff(arguments_.payoff);
    const DividendValue dividends = valueOf(arguments_.cashFlow, *process_->riskFreeRate());
    const Real spot = process_->x0() - dividends.value;
    ZT_REQUIRE(spot > 0.0, "negative or null underlying after subtracting dividends");

    const Date expiry = arguments_.exercise->lastDate();
    ExpiryMarket market = marketAt(*process_, expiry, payoff->strike());
    // Replaced before the calculator is made, so that the forward starts from the reduced spot.
    market.spot = spot;
    const BlackCalculator black = market.calculator(payoff);
    results_.value = finitePrice(black.value());
    if (!black.hasGreeks())
        return;

    const Time t = process_->time(expiry);
    results_.delta = black.delta(spot);
    results_.gamma = black.gamma(spot);
    results_.vega = black.vega(process_->blackVolatility()->timeFromReference(expiry));
    results_.theta = black.theta(spot, t) - dividends.theta * results_.delta;
    // A higher rate shrinks the dividends and so lifts the reduced spot: a dividend rho of −2.5
    // and a delta of 0.6 add 1.5.
    results_.rho = black.rho(t) - dividends.rho * results_.delta;
}

} // namespace Zantor
