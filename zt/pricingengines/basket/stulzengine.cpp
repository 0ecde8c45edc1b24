/*
 * Prices an option on the better or worse of two assets by reducing every case to an undiscounted
 * call on the minimum. Each process is condensed into a forward and a standard deviation to
 * expiry. A call on the maximum follows from the two single calls, and a put follows from parity
 * with a zero-strike call. The discount is applied once, at the end.
 */
#include "zt/pricingengines/basket/stulzengine.hpp"

#include "zt/math/distributions/bivariatenormaldistribution.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/pricingengines/blackformula.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

// One underlying at expiry. `d1` needs a positive strike and standard deviation.
struct Asset {
    Real forward;
    Real stdDev;

    Real call(Real strike) const { return blackFormula(Option::Call, strike, forward, stdDev); }
    Real d1(Real strike) const { return std::log(forward / strike) / stdDev + 0.5 * stdDev; }
};

/// Undiscounted.
Real callOnMinimum(const Asset& a, const Asset& b, Real correlation, Real strike) {
    // The variance of ln(a / b). Deviations of 0.2 and 0.3 with correlation 0.5 give 0.04 + 0.09 −
    // 0.06 = 0.07.
    const Real ratioVariance = a.stdDev * a.stdDev + b.stdDev * b.stdDev - 2.0 * correlation * a.stdDev * b.stdDev;
    if (std::abs(ratioVariance) < machineEpsilon) // The two move as one.
        return (a.forward < b.forward ? a : b).call(strike);

    const Asset ratio{a.forward / b.forward, std::sqrt(ratioVariance)};
    // −d and d − ratio.stdDev are the arguments for asset a, respectively b, ending as the lower
    // one.
    const Real d = ratio.d1(1.0);
    // A zero strike is always exercised, so the result is the expected minimum. It is handled
    // apart because `d1` would divide by the strike.
    if (strike == 0.0)
        return a.forward * normalCdf(-d) + b.forward * normalCdf(d - ratio.stdDev);

    using Bivariate = BivariateCumulativeNormalDistributionWe04DP;
    const Real bothInTheMoney = Bivariate(correlation)(a.d1(strike) - a.stdDev, b.d1(strike) - b.stdDev);
    const auto withRatio = [&](const Asset& own, const Asset& other) {
        // The exact quotient lies within ±1; rounding can push it just outside, hence the clamp.
        return Bivariate(std::clamp((correlation * other.stdDev - own.stdDev) / ratio.stdDev, -1.0, 1.0));
    };
    return a.forward * withRatio(a, b)(a.d1(strike), -d) + b.forward * withRatio(b, a)(b.d1(strike), d - ratio.stdDev) -
           strike * bothInTheMoney;
}

/// Undiscounted.
Real callOnMaximum(const Asset& a, const Asset& b, Real correlation, Real strike) {
    // The larger and the smaller price together are just the two prices. With strike 100 and
    // prices 120 and 90, 20 + 0 equals 20 on the maximum plus 0 on the minimum.
    return a.call(strike) + b.call(strike) - callOnMinimum(a, b, correlation, strike);
}

} // namespace

// The order of the processes matters, as the first one supplies the discount curve.
StulzEngine::StulzEngine(boost::shared_ptr<GeneralizedBlackScholesProcess> process1,
                         boost::shared_ptr<GeneralizedBlackScholesProcess> process2, Real correlation)
    : process1_(std::move(process1)), process2_(std::move(process2)), correlation_(correlation) {
    registerWith(process1_);
    registerWith(process2_);
}

void StulzEngine::calculate() const {
    ZT_REQUIRE(arguments_.exercise->type() == Exercise::European, "not an European Option");
    const auto* basket = dynamic_cast<const BasketPayoff*>(arguments_.payoff.get());
    // A payoff that is no basket leaves a null pointer, which both casts pass on as null, so it
    // fails as an unknown basket type before being dereferenced.
    const bool onMaximum = dynamic_cast<const MaxBasketPayoff*>(basket) != nullptr;
    ZT_REQUIRE(onMaximum || dynamic_cast<const MinBasketPayoff*>(basket), "unknown basket type");
    const auto payoff = plainPayoff(basket->basePayoff());
    const Real strike = payoff->strike();
    const Date expiry = arguments_.exercise->lastDate();

    const DiscountFactor discount = process1_->riskFreeRate()->discount(expiry);
    const auto assetOf = [&](const GeneralizedBlackScholesProcess& process) {
        // Both forwards grow at the first process's rate, in keeping with the single discount
        // applied to the result.
        return Asset{process.x0() * process.dividendYield()->discount(expiry) / discount,
                     std::sqrt(process.blackVolatility()->blackVariance(expiry, strike))};
    };
    const Asset a = assetOf(*process1_), b = assetOf(*process2_);

    const auto call = onMaximum ? callOnMaximum : callOnMinimum;
    Real value = call(a, b, correlation_, strike);
    // Put = call + strike − expected basket, the last being the zero-strike call. If the minimum
    // ends at 90 with strike 100, that is 0 + 100 − 90 = 10.
    if (payoff->optionType() == Option::Put)
        value += strike - call(a, b, correlation_, 0.0);
    else
        ZT_REQUIRE(payoff->optionType() == Option::Call, "unknown option type");
    results_.value = finitePrice(discount * value);
}

} // namespace Zantor
