/*
 * Stores a coupon's terms in packed form, and derives its year fractions and day counts, whole or
 * accrued, from the day counter that the derived class supplies.
 */
#include "zt/cashflows/coupon.hpp"

#include <algorithm>

namespace Zantor {

// Each end of the reference period falls back on the accrual date of its own side, so one may be
// given without the other.
Coupon::Coupon(const CouponPeriod& period)
    : nominal_(period.nominal), periodDates_(period.paymentDate, period.accrualStartDate, period.accrualEndDate),
      referenceDates_(period.refPeriodStart.isNull() ? period.accrualStartDate : period.refPeriodStart,
                      period.refPeriodEnd.isNull() ? period.accrualEndDate : period.refPeriodEnd, period.exCouponDate) {
}

CouponPeriod Coupon::period() const {
    return {.paymentDate = date(),
            .nominal = nominal_,
            .accrualStartDate = accrualStartDate(),
            .accrualEndDate = accrualEndDate(),
            .refPeriodStart = referencePeriodStart(),
            .refPeriodEnd = referencePeriodEnd(),
            .exCouponDate = exCouponDate()};
}

Time Coupon::accrualPeriod() const {
    return dayCounter().yearFraction(accrualStartDate(), accrualEndDate(), referencePeriodStart(),
                                     referencePeriodEnd());
}

Integer Coupon::accrualDays() const {
    return dayCounter().dayCount(accrualStartDate(), accrualEndDate());
}

Time Coupon::accruedPeriod(Date date) const {
    if (!isAccruing(date))
        return 0.0;
    // Accrual stops at the accrual end even if payment comes later: with an end on 30 June and
    // payment on 2 July, 1 July still counts to 30 June.
    return dayCounter().yearFraction(accrualStartDate(), std::min(date, accrualEndDate()), referencePeriodStart(),
                                     referencePeriodEnd());
}

Integer Coupon::accruedDays(Date date) const {
    return isAccruing(date) ? dayCounter().dayCount(accrualStartDate(), std::min(date, accrualEndDate())) : 0;
}

void Coupon::accept(AcyclicVisitor& visitor) {
    // A visitor that does not handle coupons gets the flow as a plain `CashFlow`.
    if (!tryVisit(visitor, *this))
        CashFlow::accept(visitor);
}

} // namespace Zantor
