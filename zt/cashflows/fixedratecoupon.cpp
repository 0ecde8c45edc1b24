#include "zt/cashflows/fixedratecoupon.hpp"

#include "zt/cashflows/flowblock.hpp"
#include "zt/cashflows/legperiods.hpp"
#include "zt/errors.hpp"

namespace Zantor {

FixedRateCoupon::FixedRateCoupon(const CouponPeriod& period, InterestRate rate)
    : Coupon(period), rate_(std::move(rate)) {}

FixedRateCoupon::FixedRateCoupon(const CouponPeriod& period, Rate rate, const DayCounter& dayCounter)
    : FixedRateCoupon(period, InterestRate(rate, dayCounter, Simple, Annual)) {}

Real FixedRateCoupon::amount() const {
    if (amount_ == nullReal)
        amount_ = interestBetween(accrualStartDate(), accrualEndDate());
    return amount_;
}

Real FixedRateCoupon::accruedAmount(Date date) const {
    if (!isAccruing(date))
        return 0.0;
    if (isExCoupon(date))
        return date < accrualEndDate() ? -interestBetween(date, accrualEndDate()) : 0.0;
    return interestBetween(accrualStartDate(), std::min(date, accrualEndDate()));
}

Real FixedRateCoupon::interestBetween(Date from, Date to) const {
    return nominal() * (rate_.compoundFactor(from, to, referencePeriodStart(), referencePeriodEnd()) - 1.0);
}

void FixedRateCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Coupon::accept(visitor);
}

FixedRateLeg::FixedRateLeg(Schedule schedule)
    : schedule_(std::move(schedule)), paymentCalendar_(schedule_.calendar()) {}

FixedRateLeg& FixedRateLeg::withNotionals(Real notional) {
    return withNotionals(std::vector{notional});
}

FixedRateLeg& FixedRateLeg::withNotionals(std::vector<Real> notionals) {
    notionals_ = std::move(notionals);
    return *this;
}

FixedRateLeg& FixedRateLeg::withCouponRates(Rate rate, const DayCounter& dayCounter, Compounding compounding,
                                            Frequency frequency) {
    return withCouponRates(std::vector{rate}, dayCounter, compounding, frequency);
}

FixedRateLeg& FixedRateLeg::withCouponRates(const std::vector<Rate>& rates, const DayCounter& dayCounter,
                                            Compounding compounding, Frequency frequency) {
    couponRates_.clear();
    for (const Rate rate : rates)
        couponRates_.emplace_back(rate, dayCounter, compounding, frequency);
    return *this;
}

FixedRateLeg& FixedRateLeg::withCouponRates(std::vector<InterestRate> rates) {
    couponRates_ = std::move(rates);
    return *this;
}

FixedRateLeg& FixedRateLeg::withPaymentCalendar(const Calendar& calendar) {
    paymentCalendar_ = calendar;
    return *this;
}

FixedRateLeg& FixedRateLeg::withPaymentAdjustment(BusinessDayConvention convention) {
    paymentAdjustment_ = convention;
    return *this;
}

FixedRateLeg& FixedRateLeg::withExCouponPeriod(Period period, const Calendar& calendar,
                                               BusinessDayConvention convention, bool endOfMonth) {
    exCoupon_.reset();
    if (period.length() != 0)
        exCoupon_ = ExCouponRule{period, calendar, convention, endOfMonth};
    return *this;
}

CouponPeriod FixedRateLeg::couponPeriod(Size position) const {
    CouponPeriod period = accrualDates(schedule_, position, schedule_.businessDayConvention());
    // The only period of a schedule counts as a first stub, not as a last one too.
    if (position == 0)
        period.refPeriodEnd = period.accrualEndDate;
    period.nominal = valueForPeriod(notionals_, position);
    period.paymentDate = paymentCalendar_.adjust(period.accrualEndDate, paymentAdjustment_);
    if (exCoupon_)
        period.exCouponDate = exCoupon_->calendar.advance(period.paymentDate, -exCoupon_->period, exCoupon_->convention,
                                                          exCoupon_->endOfMonth);
    return period;
}

FixedRateLeg::operator Leg() const {
    ZT_REQUIRE(!couponRates_.empty(), "no coupon rates given");
    ZT_REQUIRE(!notionals_.empty(), "no notional given");
    const Size periods = periodCount(schedule_);
    ZT_REQUIRE(periods > 0, "a schedule of at least two dates is required");

    FlowBlock flows(periods, sizeof(FixedRateCoupon));
    Leg leg;
    leg.reserve(periods);
    for (Size i = 0; i < periods; ++i)
        leg.push_back(flows.make<FixedRateCoupon>(couponPeriod(i), valueForPeriod(couponRates_, i)));
    return leg;
}

} // namespace Zantor
