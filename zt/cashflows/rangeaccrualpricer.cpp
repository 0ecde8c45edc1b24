/*
 * Prices a range-accrual coupon, per unit of nominal, from the mean over its observation dates of
 * a digital call at the lower trigger less one at the upper. `initialize` must run first: it
 * stores the coupon, the discount factor to its payment date and the fixings that all later steps
 * read. `swapletPrice` then builds a short-lived `Observation` for each date, which fixes the
 * forward, the weights of the two smiles and the drifts, and prices digitals at the strikes handed
 * to it. Prices beyond the tolerances set by the constants below raise an error and never reach
 * the sum.
 */
#include "zt/cashflows/rangeaccrualpricer.hpp"

#include "zt/cashflows/rangeaccrualcoupon.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/iborindex.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

/// The width of the call spread, and of the difference that measures the slope of a smile.
constexpr Real strikeGap = 1.0e-8;
/// How far a smile may take a digital price below 0, and its ratio to the certain payment above 1.
constexpr Real lowestPrice = -1.0e-4;
// About 1.025, since 1e-8 to the power 0.2 is 0.0251. Not `constexpr`, because `std::pow` need not
// be usable in constant expressions.
const Real highestRatio = 1.0 + std::pow(strikeGap, 0.2);
/// What rounding alone does to that ratio when it comes from so narrow a spread.
constexpr Real ratioNoise = 1.0e-7;

/// A rate of drift, variance or the like, which changes when the accrual period starts.
struct BeforeAndAfterStart {
    Real before;
    Real after;
};

BeforeAndAfterStart squared(BeforeAndAfterStart x) {
    return {x.before * x.before, x.after * x.after};
}

} // namespace

// Keeps a bare pointer to the coupon, which must therefore outlive the pricing calls that follow.
void RangeAccrualPricer::initialize(const FloatingRateCoupon& coupon) {
    const auto* accrual = dynamic_cast<const RangeAccrualFloatersCoupon*>(&coupon);
    ZT_REQUIRE(accrual, "range-accrual coupon required");
    // `swapletRate` divides by the annuity, of which this is a factor.
    ZT_REQUIRE(accrual->accrualPeriod() != 0.0, "null accrual period");
    const IborIndex& index = accrual->iborIndex();
    discount_ = index.forwardingTermStructure()->discount(accrual->date());
    coupon_ = accrual;

    const auto addFixingFor = [&](Date date) {
        const Date fixingDate = index.fixingCalendar().advance(date, -static_cast<Integer>(coupon.fixingDays()), Days);
        initialValues_.push_back(index.fixing(fixingDate));
    };
    // One pricer may serve several coupons in turn; fixings left from the last would shift every
    // position. The order of filling matters as well: `Observation` takes the front for the start,
    // the back for the end and `position + 1` for an observation.
    initialValues_.clear();
    addFixingFor(accrual->accrualStartDate());
    std::ranges::for_each(accrual->observationDates(), addFixingFor);
    addFixingFor(accrual->accrualEndDate());
}

Rate RangeAccrualPricer::swapletRate() const {
    // The discount factor cancels. With gearing 1, a first fixing of 3%, digitals that average 0.8
    // of the certain payment and a spread of 0.5%, the rate is 2.4% + 0.5% = 2.9%.
    return swapletPrice() / annuity();
}

Real RangeAccrualPricer::annuity() const {
    return discount_ * coupon_->accrualPeriod();
}

Real RangeAccrualPricer::capletPrice(Rate) const {
    ZT_FAIL("RangeAccrualPricer::capletPrice not implemented");
}

Rate RangeAccrualPricer::capletRate(Rate) const {
    ZT_FAIL("RangeAccrualPricer::capletRate not implemented");
}

Real RangeAccrualPricer::floorletPrice(Rate) const {
    ZT_FAIL("RangeAccrualPricer::floorletPrice not implemented");
}

Rate RangeAccrualPricer::floorletRate(Rate) const {
    ZT_FAIL("RangeAccrualPricer::floorletRate not implemented");
}

/// The rate seen on one observation date, and digital calls on it that pay the coupon's fixing. Until the period starts
/// its volatility is interpolated in time between the two smiles; from then on it is that of the end smile.
class RangeAccrualPricerByBgm::Observation {
public:
    // Dereferences both smiles, so neither may be null by the time of pricing. The accrual period
    // is left out of the deflator, because `swapletPrice` multiplies by it at the end.
    Observation(const RangeAccrualPricerByBgm& pricer, Size position)
        : startSmile_(*pricer.smileOnStartDate_), endSmile_(*pricer.smileOnEndDate_),
          forward_(pricer.initialValues()[position + 1]), deflator_(pricer.discount() * pricer.initialValues().front()),
          start_(pricer.coupon().startTime()), expiry_(pricer.coupon().observationTimes()[position]),
          startWeight_((pricer.coupon().endTime() - expiry_) / pricer.coupon().accrualPeriod()),
          endWeight_((expiry_ - start_) / pricer.coupon().accrualPeriod()),
          drifts_(periodDrifts(pricer.correlation_, pricer.coupon().accrualPeriod() * pricer.initialValues().back())) {}

    /// The value of the payment if it were certain.
    Real deflator() const { return deflator_; }

    Real digitalPriceWithoutSmile(Rate strike) const {
        const auto overBothPeriods = [this](BeforeAndAfterStart rate) {
            return rate.before * start_ + rate.after * (expiry_ - start_);
        };
        const Real variance = overBothPeriods(squared(periodVolatilities(strike)));
        const Real d = (std::log(forward_ / strike) + overBothPeriods(drifts_) - 0.5 * variance) / std::sqrt(variance);
        const Real result = deflator_ * normalCdf(d);
        // A result that is not a number fails this comparison too, as it does the checks on the
        // ratio.
        ZT_REQUIRE(result >= 0.0, "the digital is worth less than nothing, " << result);
        requireRatio(result / deflator_ <= 1.0, "the digital", result);
        return result;
    }

    Real digitalPriceWithSmile(Rate strike, bool byCallSpread) const {
        const Real result =
            byCallSpread ? callSpreadPrice(strike) : digitalPriceWithoutSmile(strike) + smileCorrection(strike);
        ZT_REQUIRE(result > lowestPrice, "the digital with its smile is worth less than nothing, " << result);
        requireRatio(result / deflator_ <= highestRatio, "the digital with its smile", result);
        return result;
    }

private:
    // With weights of 0.6 and 0.4 and volatilities of 20% at the start and 25% at the end, gives
    // 22% before the start and 25% after it.
    BeforeAndAfterStart periodVolatilities(Rate strike) const {
        const Volatility atEnd = endSmile_.volatility(strike);
        return {startWeight_ * startSmile_.volatility(strike) + endWeight_ * atEnd, atEnd};
    }

    /// Of the rate's logarithm, at the money. `endInterest` is the accrual period times the last fixing.
    BeforeAndAfterStart periodDrifts(Real correlation, Real endInterest) const {
        const Volatility atStart = startSmile_.volatility(forward_);
        const Volatility atEnd = endSmile_.volatility(forward_);
        const Volatility own = start_ > 0.0 ? startWeight_ * atStart + endWeight_ * atEnd : atEnd;
        const Real covariance = correlation * atStart * atEnd;
        // The payment is itself proportional to the start rate, so the covariance with that rate
        // adds to the drift until the period starts. From then on that rate is known, and the term
        // is absent from `after`.
        const Real withStartRate = startWeight_ * atStart * atStart + endWeight_ * covariance;
        const Real withEndRate = startWeight_ * covariance + endWeight_ * atEnd * atEnd;
        // For an accrual period of 0.5 and a last fixing of 4%, `endInterest` is 0.02; an end
        // weight of 0.4 then gives 0.4 × 0.02 / 1.02, about 0.0078.
        const Real changeOfMeasure = endWeight_ * endInterest / (1.0 + endInterest);
        return {changeOfMeasure * withEndRate + withStartRate - 0.5 * own * own,
                (changeOfMeasure - 0.5) * atEnd * atEnd};
    }

    /// The integral from today to the observation.
    Real fromToday(BeforeAndAfterStart rate) const {
        // With the start at 1 and the observation at 1.2, `before` counts for 1 and `after` for
        // 0.2. With the start at -0.1 and the observation at 0.15, `before` counts for nothing and
        // `after` for 0.15, not 0.25, as time already past adds nothing.
        return rate.before * std::max(start_, 0.0) + rate.after * std::min(expiry_, expiry_ - start_);
    }

    Rate adjustedForward() const { return forward_ * std::exp(fromToday(drifts_)); }

    /// Minus the call's vega times the slope of the smile.
    Real smileCorrection(Rate strike) const {
        const auto slopeOf = [strike](const SmileSection& smile) {
            return (smile.volatility(strike + strikeGap / 2.0) - smile.volatility(strike - strikeGap / 2.0)) /
                   strikeGap;
        };
        const Real slope = start_ > 0.0 ? startWeight_ * slopeOf(startSmile_) + endWeight_ * slopeOf(endSmile_) : 0.0;
        const BeforeAndAfterStart volatilities = periodVolatilities(strike);
        const Real stdDev = std::sqrt(fromToday(squared(volatilities)));
        const Rate forward = adjustedForward();
        const Real d1 = std::log(forward / strike) / stdDev + 0.5 * stdDev;
        // The quotient of `fromToday(volatilities)` and `stdDev` is the change in the standard
        // deviation when both volatilities rise by the same small amount. A smile that falls with
        // the strike has a negative slope and so makes the digital dearer.
        const Real result = -normalPdf(d1) * forward * fromToday(volatilities) / stdDev * slope * deflator_;
        requireRatio(std::abs(result / deflator_) <= highestRatio, "the smile's correction of the digital", result);
        return result;
    }

    Real callSpreadPrice(Rate strike) const {
        // The strike is kept so that the spread is divided by the distance that survives rounding,
        // the variance only for the error message.
        struct Call {
            Rate strike;
            Real variance;
            Real price;
        };
        const Rate forward = adjustedForward();
        // Each call takes the volatility at its own strike; that is how the slope of the smile
        // enters the spread.
        const auto callAt = [&](Rate level) {
            const Real variance = fromToday(squared(periodVolatilities(level)));
            return Call{level, variance,
                        blackFormula(OptionType::Call, level, forward, std::sqrt(variance), deflator_)};
        };
        const Call next = callAt(strike + strikeGap / 2.0);
        const Call previous = callAt(strike - strikeGap / 2.0);
        // A call is worth less the higher its strike, whatever the law of the rate: a smile that prices the higher
        // call dearer, such as one whose volatility falls below zero past its last strike, admits an arbitrage.
        ZT_REQUIRE(next.price <= previous.price,
                   "the smiles price a call on the rate struck "
                       << strikeGap / 2.0 << " above it dearer than one struck as far below, " << next.price
                       << " against " << previous.price << " (variances " << next.variance << " and "
                       << previous.variance << ", adjusted forward " << forward
                       << "), which no smile free of arbitrage does: their volatilities about it are unsound");
        // Beside a huge strike the gap itself is lost.
        return next.price == previous.price ? 0.0 : (previous.price - next.price) / (next.strike - previous.strike);
    }

    // The caller makes the comparison, as the limits differ; this only words the failure.
    void requireRatio(bool isAcceptable, const char* what, Real result) const {
        ZT_REQUIRE(isAcceptable, what << " is worth " << result << ", " << result / deflator_
                                      << " times the certain payment " << deflator_ << ", which it cannot exceed");
    }

    const SmileSection& startSmile_;
    const SmileSection& endSmile_;
    Rate forward_;
    Real deflator_;
    Time start_;
    Time expiry_;
    // With the start at 1, the end at 1.5, the observation at 1.2 and an accrual period of 0.5,
    // the weights are 0.6 and 0.4: the nearer end counts for more.
    Real startWeight_;
    Real endWeight_;
    // Must stay the last member: `periodDrifts` runs during construction and reads the smiles, the
    // forward, the start and both weights, which are initialised in the order of declaration.
    BeforeAndAfterStart drifts_;
};

RangeAccrualPricerByBgm::RangeAccrualPricerByBgm(Real correlation, boost::shared_ptr<SmileSection> smileOnStartDate,
                                                 boost::shared_ptr<SmileSection> smileOnEndDate, bool withSmile,
                                                 bool byCallSpread)
    : correlation_(correlation), smileOnStartDate_(std::move(smileOnStartDate)),
      smileOnEndDate_(std::move(smileOnEndDate)), withSmile_(withSmile), byCallSpread_(byCallSpread) {
    ZT_REQUIRE(std::fabs(correlation) <= 1.0, "correlation (" << correlation << ") must lie in [-1, 1]");
    // Uses the members, since the parameters have been moved from and are empty by now.
    registerWith(smileOnStartDate_);
    registerWith(smileOnEndDate_);
}

Real RangeAccrualPricerByBgm::swapletPrice() const {
    const Size observations = coupon().observationsNo();
    ZT_REQUIRE(observations > 0, "the range-accrual coupon has no observation dates");
    Real sum = 0.0;
    for (Size i = 0; i < observations; ++i)
        sum += digitalRangePrice(Observation(*this, i));
    const Real average = sum / static_cast<Real>(observations);
    // The spread is owed whatever the index does, so it is discounted but not weighted by the
    // digitals. An average of 0.02, a spread of 0.001, a discount factor of 0.95, gearing 1 and an
    // accrual period of 0.5 give 0.5 × (0.02 + 0.00095) = 0.010475.
    return coupon().accrualPeriod() * (coupon().gearing() * average + coupon().spread() * discount());
}

Real RangeAccrualPricerByBgm::digitalRangePrice(const Observation& observation) const {
    const Rate lower = coupon().lowerTrigger();
    const Rate upper = coupon().upperTrigger();
    const Real lowerPrice = digitalPrice(observation, lower, "lower trigger");
    const Real upperPrice = digitalPrice(observation, upper, "upper trigger");
    // Call spreads divide tiny differences by 1e-8, so two nearly equal digitals may come out in
    // the wrong order by rounding. With a deflator of 0.03 an inversion of up to 3e-9 is let
    // through, and the maximum below turns it into 0.
    ZT_REQUIRE(lowerPrice - upperPrice >= -ratioNoise * observation.deflator(),
               "the digital at the upper trigger (" << upper << "), " << upperPrice
                                                    << ", is worth more than the one at the lower trigger (" << lower
                                                    << "), " << lowerPrice);
    return std::max(lowerPrice - upperPrice, 0.0);
}

Real RangeAccrualPricerByBgm::digitalPrice(const Observation& observation, Rate strike, const char* trigger) const {
    // A trigger at or below zero counts as exceeded for certain. Returning here also keeps the
    // lower strike of the call spread, and the argument of the logarithm, above zero.
    if (strike <= strikeGap / 2.0)
        return observation.deflator();
    if (strike == nullReal)
        return 0.0;
    // The inner failure knows only numbers; it is thrown again with the trigger's name and strike
    // in front.
    try {
        return withSmile_ ? observation.digitalPriceWithSmile(strike, byCallSpread_)
                          : observation.digitalPriceWithoutSmile(strike);
    } catch (const Error& e) {
        ZT_FAIL("the " << trigger << " (" << strike << ") of the range-accrual coupon cannot be priced: " << e.what());
    }
}

} // namespace Zantor
