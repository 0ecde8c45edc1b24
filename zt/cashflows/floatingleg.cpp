/*
 * Builds a floating leg of any coupon type, one period at a time. `detail::floatingLeg` checks the
 * terms and makes one common record; `floatingPeriod` then gathers the dates and values of each
 * period around that record. The result goes to the caller's factory or, at zero gearing, to
 * `spreadOnlyCoupon`, and both draw on the same `FlowBlock`.
 */
#include "zt/cashflows/floatingleg.hpp"

#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/cashflows/flowblock.hpp"
#include "zt/cashflows/legperiods.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/interestrateindex.hpp"

namespace Zantor {

namespace {

// Shorter lists pass, as their last entry is repeated. Entries beyond the last period would
// otherwise be ignored without a word.
void checkLengths(std::initializer_list<PeriodList> lists, Size periods) {
    for (const auto& [name, size] : lists)
        ZT_REQUIRE(size <= periods, "too many " << name << " (" << size << "), only " << periods << " required");
}

FloatingPeriod floatingPeriod(const Schedule& schedule, const FloatingLegTerms& terms,
                              const boost::shared_ptr<const FloatingCouponCommon>& common, Size position) {
    CouponPeriod period = accrualDates(schedule, position, schedule.businessDayConvention());
    period.nominal = valueForPeriod(terms.notionals, position);
    // With four periods and zero payments, every coupon falls due on date 4, the last of the
    // schedule's five, while its accrual dates stay its own.
    const Date due = terms.zeroPayments ? schedule.date(periodCount(schedule)) : period.accrualEndDate;
    period.paymentDate = schedule.calendar().adjust(due, terms.paymentAdjustment);
    return {.position = position,
            .period = period,
            .rate = {.fixingDays = valueForPeriod(terms.fixingDays, position, nullNatural),
                     .inArrears = terms.inArrears,
                     .gearing = valueForPeriod(terms.gearings, position, 1.0),
                     .spread = valueForPeriod(terms.spreads, position, 0.0),
                     .dayCounter = terms.paymentDayCounter,
                     .common = common},
            .cap = valueForPeriod(terms.caps, position, nullReal),
            .floor = valueForPeriod(terms.floors, position, nullReal)};
}

// `FloatingRateCoupon` refuses a gearing of 0, so such a period becomes a fixed coupon. The cap is
// applied last and wins over a higher floor: a spread of 1% with a floor of 3% and a cap of 2%
// pays 2%. The day counter comes from the record, where an empty one has already been replaced by
// the index's.
boost::shared_ptr<CashFlow> spreadOnlyCoupon(const FloatingPeriod& terms, FlowBlock& flows) {
    Rate rate = terms.rate.spread;
    if (terms.floor != nullReal)
        rate = std::max(rate, terms.floor);
    if (terms.cap != nullReal)
        rate = std::min(rate, terms.cap);
    return flows.make<FixedRateCoupon>(terms.period, rate, terms.rate.common->dayCounter);
}

} // namespace

Leg detail::floatingLeg(const Schedule& schedule, const boost::shared_ptr<InterestRateIndex>& index,
                        const FloatingLegTerms& terms, Size slotSize, const CouponFactory& makeCoupon,
                        std::initializer_list<PeriodList> otherLists,
                        const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    const Size periods = periodCount(schedule);
    ZT_REQUIRE(!terms.notionals.empty(), "no notional given");
    // This also rejects a schedule without periods, since the one notional required above is
    // already too many.
    checkLengths({{"nominals", terms.notionals.size()},
                  {"gearings", terms.gearings.size()},
                  {"spreads", terms.spreads.size()},
                  {"caps", terms.caps.size()},
                  {"floors", terms.floors.size()}},
                 periods);
    checkLengths(otherLists, periods);
    ZT_REQUIRE(!(terms.inArrears && terms.zeroPayments), "in-arrears and zero features are not compatible");

    const DayCounter& given = terms.paymentDayCounter;
    // An empty list and a null first entry both lead to the index's fixing days, so the record
    // holds a real number that coupons can compare with theirs.
    const Natural fixingDays = terms.fixingDays.empty() ? index->fixingDays() : terms.fixingDays.front();
    // On the first period's gearing and spread: a leg of one gearing and one spread has one record.
    const auto common = FloatingCouponCommon::make(index, given.empty() ? index->dayCounter() : given,
                                                   fixingDays == nullNatural ? index->fixingDays() : fixingDays,
                                                   terms.inArrears, valueForPeriod(terms.gearings, 0, 1.0),
                                                   valueForPeriod(terms.spreads, 0, 0.0), pricer);
    FlowBlock flows(periods, slotSize);
    Leg leg;
    leg.reserve(periods);
    for (Size i = 0; i < periods; ++i) {
        const FloatingPeriod period = floatingPeriod(schedule, terms, common, i);
        leg.push_back(period.rate.gearing == 0.0 ? spreadOnlyCoupon(period, flows) : makeCoupon(period, flows));
    }
    return leg;
}

} // namespace Zantor
