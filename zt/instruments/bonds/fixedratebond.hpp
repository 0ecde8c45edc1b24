#pragma once

#include "zt/cashflows/fixedratecoupon.hpp"
#include "zt/instruments/bond.hpp"

namespace Zantor {

/// A coupon for each period of a schedule, and one redemption with the last. A list of rates shorter than the schedule
/// repeats its last entry. The bond pays and settles on `paymentCalendar`, or on the schedule's if that is empty.
class FixedRateBond : public Bond {
public:
    FixedRateBond(const BondTerms& terms, const Schedule& schedule, const std::vector<InterestRate>& coupons,
                  const Calendar& paymentCalendar = Calendar(), const ExCouponRule& exCoupon = {});
    /// At simply compounded rates.
    FixedRateBond(const BondTerms& terms, const Schedule& schedule, const std::vector<Rate>& coupons,
                  const DayCounter& accrualDayCounter, const Calendar& paymentCalendar = Calendar(),
                  const ExCouponRule& exCoupon = {});

    Frequency frequency() const { return frequency_; }
    /// That of the first coupon.
    const DayCounter& dayCounter() const { return dayCounter_; }

private:
    Frequency frequency_;
    DayCounter dayCounter_;
};

} // namespace Zantor
