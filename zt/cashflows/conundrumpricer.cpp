/*
 * Prices CMS swaplets, caplets and floorlets by carrying the underlying swap rate from the swap's
 * annuity measure to the measure of the coupon's payment date. `initialize` must come first: it
 * gathers the coupon's market once, and the rate methods then ask the analytic or the numeric
 * subclass for an expected rate or option payoff. A coupon whose fixing date is not after the
 * evaluation date has no market, and its options are worth their intrinsic value on the index's
 * fixing. Gearing and spread are applied in the base class, so that the subclasses work with the
 * bare swap rate.
 */
#include "zt/cashflows/conundrumpricer.hpp"

#include "zt/cashflows/cmscoupon.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/instruments/vanillaswap.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/math/integrals/kronrodintegral.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolstructure.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

constexpr Rate cutoffForCaplet = 2.0;
constexpr Rate cutoffForFloorlet = 0.0;
constexpr Rate smallestStrike = 1.0e-10;
constexpr Real requiredStdDeviations = 8.0;
constexpr Size maxEvaluations = 1'000'000;

/// The integral of a function that dies away above `strike`, which is positive. It ends at `limit` if that is above
/// the strike, or earlier, where the function, of either sign, has shrunk to `precision`.
Real integrateUpwards(const Integrator::Integrand& f, Rate strike, Rate limit, Real precision) {
    const GaussKronrodNonAdaptive quickRule(precision, maxEvaluations, 1.0);
    const bool isLimited = limit > strike;
    Rate end = 2.0 * strike;
    // With a strike of 0.03, a limit of 0.5 and a function that stays large, the end goes 0.06,
    // 0.12, 0.24, 0.48, 0.96 and is then cut back to 0.5. Without a limit, only the decay of the
    // function stops the doubling.
    while (!(isLimited && end >= limit) && std::abs(f(end)) > precision)
        end *= 2.0;
    if (isLimited)
        end = std::min(end, limit);

    // Over a wide range, x = strike + width·t³ crowds the nodes where the function is large.
    const Real width = end - strike;
    // The factor 3·width·t² is dx/dt, which keeps the integral over t from 0 to 1 equal to the one
    // over x.
    const auto crowded = [&](Real t) { return f(strike + width * t * t * t) * 3.0 * width * t * t; };
    const Real estimate = end > 2.0 * strike ? quickRule(crowded, 0.0, 1.0) : quickRule(f, strike, end);
    if (quickRule.integrationSuccess())
        return estimate;
    // The fallback runs to the full limit where there is one, not just to the point at which the
    // doubling stopped.
    return GaussKronrodAdaptive(precision, maxEvaluations)(f, strike, isLimited ? limit : end);
}

} // namespace

HaganPricer::HaganPricer(const Handle<SwaptionVolatilityStructure>& volatility, GFunctionFactory::YieldCurveModel model,
                         const Handle<Quote>& meanReversion)
    : CmsCouponPricer(volatility), model_(model), meanReversion_(meanReversion) {
    registerWith(meanReversion_);
}

void HaganPricer::setMeanReversion(const Handle<Quote>& meanReversion) {
    unregisterWith(meanReversion_);
    meanReversion_ = meanReversion;
    registerWith(meanReversion_);
    // This only notifies. What `initialize` kept for the last coupon stays as it was until
    // `initialize` runs again.
    update();
}

void HaganPricer::initialize(const FloatingRateCoupon& coupon) {
    const auto* cms = dynamic_cast<const CmsCoupon*>(&coupon);
    ZT_REQUIRE(cms, "CMS coupon needed");
    ZT_REQUIRE(cms->accrualPeriod() != 0.0, "null accrual period");

    // Whatever can fail is worked out before the first member changes, so a coupon that is refused
    // leaves the pricer set up for the previous one. The pricer keeps a bare pointer to the
    // coupon, which must therefore outlive the calls that follow.
    const Date today = evaluationDate();
    const YieldTermStructure& curve = *cms->swapIndex().forwardingTermStructure();
    // A payment today or earlier is not discounted, and the curve is not asked for a date in the
    // past.
    const DiscountFactor discount = cms->date() > today ? curve.discount(cms->date()) : 1.0;
    // A coupon that fixes today already counts as fixed, and needs neither a volatility nor a mean
    // reversion.
    if (cms->fixingDate() > today)
        market_ = marketOf(*cms, discount);
    else
        market_.reset();
    coupon_ = cms;
    discount_ = discount;
    adjustedFixing_.reset();
}

HaganPricer::Market HaganPricer::marketOf(const CmsCoupon& coupon, DiscountFactor discount) const {
    const VanillaSwap& swap = coupon.underlyingSwap();
    const Rate swapRate = swap.fairRate();
    const Period tenor = coupon.swapIndex().tenor();
    // The fixed leg's value for one basis point, divided by the basis point, is its value per unit
    // of rate. The absolute value drops the sign that depends on which side pays fixed.
    return {.swapRate = swapRate,
            .annuity = std::abs(swap.fixedLegBPS() / basisPoint),
            .discount = discount,
            .gFunction = GFunctionFactory::create(model_, coupon, meanReversion_),
            .smile = swaptionVolatility()->smileSection(coupon.fixingDate(), tenor),
            .atmVariance = swaptionVolatility()->blackVariance(coupon.fixingDate(), tenor, swapRate)};
}

Real HaganPricer::Market::swaptionPrice(OptionType type, Rate strike) const {
    // The variance is read at the strike itself, which is how the smile enters the replication.
    return annuity * blackFormula(type, strike, swapRate, std::sqrt(smile->variance(strike)));
}

Real HaganPricer::annuity() const {
    return coupon_->accrualPeriod() * discount_;
}

Rate HaganPricer::adjustedFixing() const {
    // Worked out on first use and kept until the next `initialize`, since the numeric pricer needs
    // two integrals for it.
    if (!adjustedFixing_)
        adjustedFixing_ = market_ ? expectedRate(*market_) : coupon_->indexFixing();
    return *adjustedFixing_;
}

Rate HaganPricer::swapletRate() const {
    return coupon_->gearing() * adjustedFixing() + coupon_->spread();
}

Rate HaganPricer::capletRate(Rate effectiveCap) const {
    const Real gearing = coupon_->gearing();
    if (!market_)
        return gearing * std::max(adjustedFixing() - effectiveCap, 0.0);
    // The option is then a forward, and the logarithm of a strike that is not positive is avoided.
    // A cap at −0.01 on an adjusted fixing of 0.03 gives 0.04 times the gearing.
    if (effectiveCap <= smallestStrike) // certain to be exercised
        return gearing * (adjustedFixing() - effectiveCap);
    return effectiveCap < cutoffForCaplet ? gearing * optionletRate(*market_, OptionType::Call, effectiveCap) : 0.0;
}

Rate HaganPricer::floorletRate(Rate effectiveFloor) const {
    const Real gearing = coupon_->gearing();
    if (!market_)
        return gearing * std::max(effectiveFloor - adjustedFixing(), 0.0);
    // A tiny positive floor is raised to the smallest strike; a floor at or below zero never gets
    // to use this value, as the next line returns 0 for it.
    const Rate strike = std::max(effectiveFloor, smallestStrike);
    return effectiveFloor > cutoffForFloorlet ? gearing * optionletRate(*market_, OptionType::Put, strike) : 0.0;
}

// With G linear, a payoff V(x) gains G′(S)·A/P · E[(x − S)·V(x)], the expectation under the annuity measure.
Rate AnalyticHaganPricer::expectedRate(const Market& market) const {
    const Rate forward = market.swapRate;
    const Real weight = (*market.gFunction)(forward).firstDerivative * market.annuity / market.discount;
    // For V(x) = x the expectation is S²·(exp(variance) − 1). With S = 0.03 and a variance of 0.04
    // it is 0.0009 × 0.0408 ≈ 0.0000367, before the weight. `expm1` keeps the digits that
    // subtracting 1 would lose when the variance is small.
    return forward + weight * forward * forward * std::expm1(market.atmVariance);
}

Rate AnalyticHaganPricer::optionletRate(const Market& market, OptionType type, Rate strike) const {
    const Rate unadjusted = market.swaptionPrice(type, strike) / market.annuity;
    const Real variance = market.atmVariance;
    // A rate that cannot move has no convexity correction, and the probabilities below would
    // divide by zero.
    if (variance == 0.0)
        return unadjusted;

    const Rate forward = market.swapRate;
    const Real sign = type == OptionType::Call ? 1.0 : -1.0;
    const Real logMoneyness = std::log(forward / strike);
    const auto probability = [&](Real drift) {
        return normalCdf(sign * (logMoneyness + drift * variance) / std::sqrt(variance));
    };
    // This is the expectation of (x − S) times the option's payoff. Multiplied out, it needs the
    // second, first and zeroth moments of the rate over the region of exercise, whose
    // probabilities have the drifts 1.5, 0.5 and −0.5.
    const Real covariance = sign * forward *
                            (std::exp(variance) * forward * probability(1.5) - (forward + strike) * probability(0.5) +
                             strike * probability(-0.5));
    return unadjusted + (*market.gFunction)(forward).firstDerivative * market.annuity / market.discount * covariance;
}

NumericHaganPricer::NumericHaganPricer(const Handle<SwaptionVolatilityStructure>& volatility,
                                       GFunctionFactory::YieldCurveModel model, const Handle<Quote>& meanReversion,
                                       Rate lowerLimit, Rate upperLimit, Real precision)
    : HaganPricer(volatility, model, meanReversion), lowerLimit_(lowerLimit), upperLimit_(upperLimit),
      precision_(precision) {}

Rate NumericHaganPricer::expectedRate(const Market& market) const {
    // By put-call parity at the forward S, x = S + max(x − S, 0) − max(S − x, 0), so the expected
    // rate follows from two options struck there.
    const Rate call = optionletRate(market, OptionType::Call, market.swapRate);
    return market.swapRate + call - optionletRate(market, OptionType::Put, market.swapRate);
}

// The payoff (x − K)·G(x)/G(S) is made of swaptions: its slope at K of them at the strike, and its second derivative
// of them at each strike beyond.
Rate NumericHaganPricer::optionletRate(const Market& market, OptionType type, Rate strike) const {
    const GFunction& g = *market.gFunction;
    const Real atStrike = market.swaptionPrice(type, strike);
    const Real gAtForward = g(market.swapRate).value;
    const Integrator::Integrand integrand = [&](Rate x) {
        const GFunction::Values at = g(x);
        // The second derivative of (x − K)·G(x) is (x − K)·G″(x) + 2·G′(x).
        return market.swaptionPrice(type, x) * ((x - strike) * at.secondDerivative + 2.0 * at.firstDerivative) /
               gAtForward;
    };

    Real beyond = 0.0;
    if (type == OptionType::Call) {
        // A forward of 0.03 and a variance of 0.04 give 0.03 × exp(8 × 0.2) ≈ 0.149. A strike at
        // or above this is integrated without a limit, until the integrand has died away.
        const Rate upperLimit = market.swapRate * std::exp(requiredStdDeviations * std::sqrt(market.atmVariance));
        beyond = integrateUpwards(integrand, strike, upperLimit, precision_);
    } else {
        // The put's payoff is (K − x)·G(x), hence the minus sign. The minimum leaves an empty
        // range, and not a reversed one, for a strike below the lower limit.
        beyond = -GaussKronrodAdaptive(precision_, maxEvaluations)(integrand, std::min(strike, lowerLimit_), strike);
    }
    // Swaption prices carry the swap's annuity; dividing by it leaves a rate.
    return (g(strike).value / gAtForward * atStrike + beyond) / market.annuity;
}

} // namespace Zantor
