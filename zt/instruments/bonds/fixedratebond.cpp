/*
 * Turns a schedule and a list of rates into a leg of coupons and hands it to `Bond`, which adds
 * the redemption. Plain rates are first wrapped as `InterestRate` and then take the same path.
 */
#include "zt/instruments/bonds/fixedratebond.hpp"

namespace Zantor {

namespace {

std::vector<InterestRate> simpleRates(const std::vector<Rate>& rates, const DayCounter& dayCounter) {
    std::vector<InterestRate> simple;
    for (const Rate rate : rates)
        simple.emplace_back(rate, dayCounter, Simple, Annual);
    return simple;
}

} // namespace

FixedRateBond::FixedRateBond(const BondTerms& terms, const Schedule& schedule, const std::vector<InterestRate>& coupons,
                             const Calendar& paymentCalendar, const ExCouponRule& exCoupon)
    : Bond(terms, paymentCalendar.empty() ? schedule.calendar() : paymentCalendar, schedule.endDate()),
      frequency_(schedule.tenor().frequency()) {
    // The base already exists here, so `calendar()` returns the calendar chosen above, and coupons
    // are paid on the one that settlement uses. The single face amount meets the need of
    // `setCoupons` for one nominal.
    setCoupons(FixedRateLeg(schedule)
                   .withNotionals(terms.faceAmount)
                   .withCouponRates(coupons)
                   .withPaymentCalendar(calendar())
                   .withPaymentAdjustment(terms.paymentConvention)
                   .withExCouponPeriod(exCoupon.period, exCoupon.calendar, exCoupon.convention, exCoupon.endOfMonth),
               terms.redemption);
    dayCounter_ = coupons.front().dayCounter(); // The leg has refused an empty list.
}

FixedRateBond::FixedRateBond(const BondTerms& terms, const Schedule& schedule, const std::vector<Rate>& coupons,
                             const DayCounter& accrualDayCounter, const Calendar& paymentCalendar,
                             const ExCouponRule& exCoupon)
    : FixedRateBond(terms, schedule, simpleRates(coupons, accrualDayCounter), paymentCalendar, exCoupon) {}

} // namespace Zantor
