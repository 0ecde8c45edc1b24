/*
 * Builds legs of fixed-rate coupons and works out what each coupon pays and has accrued.
 * `FixedRateLeg` gathers terms; its conversion to `Leg` passes them to `fixedRateLeg`, which
 * checks them, derives a `CouponPeriod` for each schedule period and makes the coupons on one
 * block. Full and partial interest both go through `interestBetween`, so they agree on compounding
 * and reference period.
 */
#include "zt/cashflows/fixedratecoupon.hpp"

#include "zt/cashflows/flowblock.hpp"
#include "zt/cashflows/legperiods.hpp"
#include "zt/errors.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <vector>

namespace Zantor {

FixedRateCoupon::FixedRateCoupon(const CouponPeriod& period, InterestRate rate)
    : FixedRateCoupon(period, boost::make_shared<const InterestRate>(std::move(rate))) {}

FixedRateCoupon::FixedRateCoupon(const CouponPeriod& period, boost::shared_ptr<const InterestRate> rate)
    : Coupon(period), rate_(std::move(rate)) {
    // The other constructors delegate to this one, so the test covers them all; the methods that
    // use `rate_` dereference it untested.
    ZT_REQUIRE(rate_, "no coupon rate given");
}

FixedRateCoupon::FixedRateCoupon(const CouponPeriod& period, Rate rate, const DayCounter& dayCounter)
    : FixedRateCoupon(period, InterestRate(rate, dayCounter, Simple, Annual)) {}

// Computed on the first call and then kept, with `nullReal` marking an amount still to be
// computed. Nothing resets it, so what it derives from must not change afterwards.
Real FixedRateCoupon::amount() const {
    if (amount_ == nullReal)
        amount_ = interestBetween(accrualStartDate(), accrualEndDate());
    return amount_;
}

// For a nominal of 100 at a simple 4% over half a year, the coupon pays 2. With 0.1 years left it
// has accrued 1.6, or -0.4 if it is already ex-coupon.
Real FixedRateCoupon::accruedAmount(Date date) const {
    if (!isAccruing(date))
        return 0.0;
    if (isExCoupon(date))
        return date < accrualEndDate() ? -interestBetween(date, accrualEndDate()) : 0.0;
    // A date past the accrual end counts as the end, so the result never grows beyond the full
    // coupon.
    return interestBetween(accrualStartDate(), std::min(date, accrualEndDate()));
}

// A nominal of 1,000,000 at a simple 3% over 0.25 years has a factor of 1.0075 and earns 7,500.
// The reference period is passed even for part of the accrual, for day counters that depend on it.
Real FixedRateCoupon::interestBetween(Date from, Date to) const {
    return nominal() * (rate_->compoundFactor(from, to, referencePeriodStart(), referencePeriodEnd()) - 1.0);
}

void FixedRateCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Coupon::accept(visitor);
}

InterestRate FixedRateLegTerms::couponRate(Rate rate, const DayCounter& dayCounter, Compounding compounding,
                                           Frequency frequency) {
    return InterestRate(rate, dayCounter, compounding, frequency);
}

namespace {

CouponPeriod couponPeriod(const Schedule& schedule, const FixedRateLegTerms& terms, const Calendar& paymentCalendar,
                          Size position) {
    CouponPeriod period = accrualDates(schedule, position, schedule.businessDayConvention());
    // The only period of a schedule counts as a first stub, not as a last one too.
    if (position == 0)
        period.refPeriodEnd = period.accrualEndDate;
    period.nominal = valueForPeriod(terms.notionals, position);
    period.paymentDate = paymentCalendar.adjust(period.accrualEndDate, terms.paymentAdjustment);
    // Counted back from the payment date after its adjustment, so this step has to follow the one
    // above. The rule brings its own calendar and convention.
    if (const auto& exCoupon = terms.exCoupon)
        period.exCouponDate = exCoupon->calendar.advance(period.paymentDate, -exCoupon->period, exCoupon->convention,
                                                         exCoupon->endOfMonth);
    return period;
}

} // namespace

Leg fixedRateLeg(const Schedule& schedule, const FixedRateLegTerms& terms) {
    ZT_REQUIRE(!terms.couponRates.empty(), "no coupon rates given");
    ZT_REQUIRE(!terms.notionals.empty(), "no notional given");
    const Size periods = periodCount(schedule);
    ZT_REQUIRE(periods > 0, "a schedule of at least two dates is required");

    const Calendar& paymentCalendar = terms.paymentCalendar.empty() ? schedule.calendar() : terms.paymentCalendar;
    FlowBlock flows(periods, sizeof(FixedRateCoupon));
    // The coupons of one entry of the rates share it; a short list repeats its last entry.
    std::vector<boost::shared_ptr<const InterestRate>> rates(terms.couponRates.size());
    Leg leg;
    leg.reserve(periods);
    for (Size i = 0; i < periods; ++i) {
        // With rates of 2% and 3% and five periods, period 0 uses entry 0 and periods 1 to 4 share
        // entry 1. The check for empty rates matters here: `size() - 1` would wrap round on an
        // empty list.
        auto& rate = rates[std::min(i, rates.size() - 1)];
        // Made on first use, so entries beyond the last period cost nothing.
        if (!rate)
            rate = boost::make_shared<const InterestRate>(valueForPeriod(terms.couponRates, i));
        leg.push_back(flows.make<FixedRateCoupon>(couponPeriod(schedule, terms, paymentCalendar, i), rate));
    }
    return leg;
}

FixedRateLeg::FixedRateLeg(Schedule schedule) : schedule_(std::move(schedule)) {}

FixedRateLeg& FixedRateLeg::withNotionals(Real notional) {
    terms_.notionals.assign(1, notional);
    return *this;
}

FixedRateLeg& FixedRateLeg::withNotionals(const std::vector<Real>& notionals) {
    terms_.notionals.assign(notionals.begin(), notionals.end());
    return *this;
}

FixedRateLeg& FixedRateLeg::withCouponRates(Rate rate, const DayCounter& dayCounter, Compounding compounding,
                                            Frequency frequency) {
    terms_.couponRates.assign(1, FixedRateLegTerms::couponRate(rate, dayCounter, compounding, frequency));
    return *this;
}

FixedRateLeg& FixedRateLeg::withCouponRates(const std::vector<Rate>& rates, const DayCounter& dayCounter,
                                            Compounding compounding, Frequency frequency) {
    // The new list replaces the earlier one instead of extending it. An empty `rates` leaves none,
    // and the conversion to `Leg` then fails.
    terms_.couponRates.clear();
    for (const Rate rate : rates)
        terms_.couponRates.push_back(FixedRateLegTerms::couponRate(rate, dayCounter, compounding, frequency));
    return *this;
}

FixedRateLeg& FixedRateLeg::withCouponRates(const std::vector<InterestRate>& rates) {
    terms_.couponRates.assign(rates.begin(), rates.end());
    return *this;
}

FixedRateLeg& FixedRateLeg::withPaymentCalendar(const Calendar& calendar) {
    terms_.paymentCalendar = calendar;
    return *this;
}

FixedRateLeg& FixedRateLeg::withPaymentAdjustment(BusinessDayConvention convention) {
    terms_.paymentAdjustment = convention;
    return *this;
}

FixedRateLeg& FixedRateLeg::withExCouponPeriod(Period period, const Calendar& calendar,
                                               BusinessDayConvention convention, bool endOfMonth) {
    // Cleared first, so that a period of length zero also removes a rule set earlier.
    terms_.exCoupon.reset();
    if (period.length() != 0)
        terms_.exCoupon = ExCouponRule{period, calendar, convention, endOfMonth};
    return *this;
}

// Reads the builder without changing it; each conversion makes new coupons.
FixedRateLeg::operator Leg() const {
    return fixedRateLeg(schedule_, terms_);
}

} // namespace Zantor
