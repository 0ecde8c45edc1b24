/*
 * Builds range-accrual coupons and the legs made of them. A coupon takes the inner dates of a
 * schedule as its observations and turns them into times once, at construction; together with the
 * triggers, these are what a `RangeAccrualPricer` later reads. A pricer of another kind is refused
 * before it is attached. The leg builder makes a fresh observation schedule for each period and
 * hands it to the coupon's constructor, whose checks therefore apply to the leg too.
 */
#include "zt/cashflows/rangeaccrualcoupon.hpp"

#include "zt/cashflows/flowblock.hpp"
#include "zt/cashflows/legperiods.hpp"
#include "zt/cashflows/rangeaccrualpricer.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/iborindex.hpp"

namespace Zantor {

RangeAccrualFloatersCoupon::RangeAccrualFloatersCoupon(const CouponPeriod& period,
                                                       const boost::shared_ptr<IborIndex>& index,
                                                       const FloatingRateTerms& terms,
                                                       const Schedule& observationsSchedule, Rate lowerTrigger,
                                                       Rate upperTrigger)
    : FloatingRateCoupon(period, index, terms), lowerTrigger_(lowerTrigger), upperTrigger_(upperTrigger) {
    // Strict, so equal triggers such as 2% and 2% fail as well: their range would be empty.
    ZT_REQUIRE(lowerTrigger < upperTrigger, "lowerTrigger_>=upperTrigger");
    ZT_REQUIRE(observationsSchedule.startDate() == accrualStartDate(), "incompatible start date");
    ZT_REQUIRE(observationsSchedule.endDate() == accrualEndDate(), "incompatible end date");
    // With a single date, the range taken below would begin after its own end. Exactly two dates
    // pass and leave no observations, which `RangeAccrualPricerByBgm` then refuses to price.
    ZT_REQUIRE(observationsSchedule.size() >= 2, "the observations schedule needs at least two dates");
    // Drops the two ends: a schedule of five dates gives three observations.
    observationDates_.assign(observationsSchedule.begin() + 1, observationsSchedule.end() - 1);

    const Date referenceDate = index->forwardingTermStructure()->referenceDate();
    const DayCounter counter = dayCounter();
    // Negative once the period has started before the curve's reference date; the pricer tells the
    // two cases apart by this sign.
    startTime_ = counter.yearFraction(referenceDate, accrualStartDate());
    endTime_ = counter.yearFraction(referenceDate, accrualEndDate());
    // Keeps the times parallel to `observationDates_`, as the pricer uses one position for both a
    // time and its fixing.
    for (const Date observation : observationDates_)
        observationTimes_.push_back(counter.yearFraction(referenceDate, observation));
}

const IborIndex& RangeAccrualFloatersCoupon::iborIndex() const {
    // The constructor accepts nothing but an `IborIndex`, so the cast goes unchecked.
    return static_cast<const IborIndex&>(*index());
}

// Ignores the triggers and pays on one fixing. With nominal 100, accrual period 0.5, gearing 1,
// fixing 3% and spread 0.2%, the amount is 1.6; a discount factor of 0.95 makes it 1.52.
Real RangeAccrualFloatersCoupon::priceWithoutOptionality(const Handle<YieldTermStructure>& discountingCurve) const {
    const Real plainAmount = accrualPeriod() * (gearing() * indexFixing() + spread()) * nominal();
    return plainAmount * discountingCurve->discount(date());
}

void RangeAccrualFloatersCoupon::offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer,
                                             PricerChange& change) {
    // Comes first, so that a pricer of the wrong kind throws while the present one is still in
    // place.
    checkPricer(pricer);
    setPricer(pricer, change);
}

void RangeAccrualFloatersCoupon::checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const {
    // The cast of a null pointer is null, so an empty pricer is refused here too.
    ZT_REQUIRE(dynamic_cast<const RangeAccrualPricer*>(pricer.get()),
               "pricer not compatible with range-accrual coupon");
}

void RangeAccrualFloatersCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        FloatingRateCoupon::accept(visitor);
}

// Out of line: inlined at its callers, the move of the schedule's flags trips a false warning of one compiler.
RangeAccrualLeg::RangeAccrualLeg(Schedule schedule, boost::shared_ptr<IborIndex> index)
    : FloatingLegBuilder(std::move(schedule), std::move(index)) {}

RangeAccrualLeg::operator Leg() const {
    constexpr Natural defaultFixingDays = 2;
    const auto makeCoupon = [&](FloatingPeriod terms, FlowBlock& flows) {
        // `terms` is a copy, so the fixing days chosen for this period do not reach the next.
        terms.rate.fixingDays = valueForPeriod(terms_.fixingDays, terms.position, defaultFixingDays);
        // Should the convention move either end of this schedule off the accrual dates, the
        // coupon's constructor throws.
        const Schedule observations(terms.period.accrualStartDate, terms.period.accrualEndDate, observationTenor_,
                                    schedule_.calendar(), observationConvention_, observationConvention_,
                                    DateGeneration::Forward, false);
        return flows.make<RangeAccrualFloatersCoupon>(terms.period, index_, terms.rate, observations,
                                                      valueForPeriod(lowerTriggers_, terms.position, nullReal),
                                                      valueForPeriod(upperTriggers_, terms.position, nullReal));
    };
    return FloatingLeg<RangeAccrualFloatersCoupon>(schedule_, index_, terms_, makeCoupon,
                                                   {{"fixingDays", terms_.fixingDays.size()},
                                                    {"lowerTriggers", lowerTriggers_.size()},
                                                    {"upperTriggers", upperTriggers_.size()}});
}

} // namespace Zantor
