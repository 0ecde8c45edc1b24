#pragma once

#include "zt/cashflows/coupon.hpp"
#include "zt/cashflows/legperiods.hpp"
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
    /// At a rate that other coupons share, as those of a leg at one rate do; not null.
    FixedRateCoupon(const CouponPeriod& period, boost::shared_ptr<const InterestRate> rate);

    Real amount() const override;
    bool hasFixedAmount() const final { return true; }
    Rate rate() const override { return rate_->rate(); }
    DayCounter dayCounter() const override { return rate_->dayCounter(); }
    /// Negative while the coupon trades ex-coupon: the seller owes the interest from `date` to the accrual end.
    Real accruedAmount(Date date) const override;

    void accept(AcyclicVisitor& visitor) override;

private:
    Real interestBetween(Date from, Date to) const;

    /// Shared with the coupons of the leg at the same rate.
    boost::shared_ptr<const InterestRate> rate_;
    mutable Real amount_ = nullReal;
};

/// Coupons go ex `period` before their payment; never, if the period is empty.
struct ExCouponRule {
    Period period{};
    Calendar calendar{};
    BusinessDayConvention convention = Unadjusted;
    bool endOfMonth = false;
};

/// What a fixed-rate leg needs besides its schedule. A list shorter than the schedule repeats its last entry.
struct FixedRateLegTerms {
    /// How a coupon rate given as a number compounds unless told otherwise.
    static constexpr Compounding defaultCompounding = Simple;
    static constexpr Frequency defaultFrequency = Annual;

    /// A coupon rate of `rate` in `dayCounter`, compounded by default as above.
    static InterestRate couponRate(Rate rate, const DayCounter& dayCounter,
                                   Compounding compounding = defaultCompounding,
                                   Frequency frequency = defaultFrequency);

    Calendar paymentCalendar{}; ///< Empty: the schedule's.
    PerPeriod<Real> notionals{};
    PerPeriod<InterestRate> couponRates{};
    BusinessDayConvention paymentAdjustment = Following;
    std::optional<ExCouponRule> exCoupon{};
};

/// One fixed-rate coupon for each period of `schedule`. Fails without rates or notionals, or with fewer than two dates.
Leg fixedRateLeg(const Schedule& schedule, const FixedRateLegTerms& terms);

/// Builds a leg with `fixedRateLeg`.
class FixedRateLeg {
public:
    explicit FixedRateLeg(Schedule schedule);

    FixedRateLeg& withNotionals(Real notional);
    FixedRateLeg& withNotionals(const std::vector<Real>& notionals);
    FixedRateLeg& withCouponRates(Rate rate, const DayCounter& dayCounter,
                                  Compounding compounding = FixedRateLegTerms::defaultCompounding,
                                  Frequency frequency = FixedRateLegTerms::defaultFrequency);
    FixedRateLeg& withCouponRates(const std::vector<Rate>& rates, const DayCounter& dayCounter,
                                  Compounding compounding = FixedRateLegTerms::defaultCompounding,
                                  Frequency frequency = FixedRateLegTerms::defaultFrequency);
    FixedRateLeg& withCouponRates(const std::vector<InterestRate>& rates);
    /// By default, or if `calendar` is empty, the schedule's.
    FixedRateLeg& withPaymentCalendar(const Calendar& calendar);
    /// By default `Following`.
    FixedRateLeg& withPaymentAdjustment(BusinessDayConvention convention);
    /// Coupons go ex `period` before their payment; never, if the period is empty.
    FixedRateLeg& withExCouponPeriod(Period period, const Calendar& calendar, BusinessDayConvention convention,
                                     bool endOfMonth = false);

    /// Fails without rates or notionals.
    operator Leg() const;

private:
    Schedule schedule_;
    FixedRateLegTerms terms_;
};

} // namespace Zantor
