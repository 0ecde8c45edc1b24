#pragma once

#include "zt/cashflows/coupon.hpp"
#include "zt/interestrate.hpp"
#include "zt/time/schedule.hpp"

#include <vector>

namespace Zantor {

/// Pays nominal × (compound factor − 1) at a fixed rate.
class FixedRateCoupon : public Coupon {
public:
    FixedRateCoupon(const CouponPeriod& period, InterestRate rate);
    /// At a simply compounded rate.
    FixedRateCoupon(const CouponPeriod& period, Rate rate, const DayCounter& dayCounter);

    Real amount() const override;
    Rate rate() const override { return rate_.rate(); }
    DayCounter dayCounter() const override { return rate_.dayCounter(); }
    /// Negative while the coupon trades ex-coupon: the seller owes the interest from `date` to the accrual end.
    Real accruedAmount(Date date) const override;

    void accept(AcyclicVisitor& visitor) override;

private:
    Real interestBetween(Date from, Date to) const;

    InterestRate rate_;
    mutable Real amount_ = nullReal;
};

/// Coupons go ex `period` before their payment; never, if the period is empty.
struct ExCouponRule {
    Period period{};
    Calendar calendar{};
    BusinessDayConvention convention = Unadjusted;
    bool endOfMonth = false;
};

/// Builds one fixed-rate coupon for each period of a schedule. A list shorter than the schedule repeats its last entry.
class FixedRateLeg {
public:
    explicit FixedRateLeg(Schedule schedule);

    FixedRateLeg& withNotionals(Real notional);
    FixedRateLeg& withNotionals(std::vector<Real> notionals);
    FixedRateLeg& withCouponRates(Rate rate, const DayCounter& dayCounter, Compounding compounding = Simple,
                                  Frequency frequency = Annual);
    FixedRateLeg& withCouponRates(const std::vector<Rate>& rates, const DayCounter& dayCounter,
                                  Compounding compounding = Simple, Frequency frequency = Annual);
    FixedRateLeg& withCouponRates(std::vector<InterestRate> rates);
    /// By default the schedule's.
    FixedRateLeg& withPaymentCalendar(const Calendar& calendar);
    /// By default `Following`.
    FixedRateLeg& withPaymentAdjustment(BusinessDayConvention convention);
    /// Coupons go ex `period` before their payment; never, if the period is empty.
    FixedRateLeg& withExCouponPeriod(Period period, const Calendar& calendar, BusinessDayConvention convention,
                                     bool endOfMonth = false);

    /// Fails without rates or notionals.
    operator Leg() const;

private:
    CouponPeriod couponPeriod(Size position) const;

    Schedule schedule_;
    Calendar paymentCalendar_;
    std::vector<Real> notionals_;
    std::vector<InterestRate> couponRates_;
    BusinessDayConvention paymentAdjustment_ = Following;
    std::optional<ExCouponRule> exCoupon_;
};

} // namespace Zantor
