#include "zt/cashflows/coupon.hpp"

#include <algorithm>

namespace Zantor {

Coupon::Coupon(const CouponPeriod& period)
    : nominal_(period.nominal), paymentDate_(period.paymentDate), accrualStartDate_(period.accrualStartDate),
      accrualEndDate_(period.accrualEndDate),
      refPeriodStart_(period.refPeriodStart.isNull() ? period.accrualStartDate : period.refPeriodStart),
      refPeriodEnd_(period.refPeriodEnd.isNull() ? period.accrualEndDate : period.refPeriodEnd),
      exCouponDate_(period.exCouponDate) {}

CouponPeriod Coupon::period() const {
    return {.paymentDate = paymentDate_,
            .nominal = nominal_,
            .accrualStartDate = accrualStartDate_,
            .accrualEndDate = accrualEndDate_,
            .refPeriodStart = refPeriodStart_,
            .refPeriodEnd = refPeriodEnd_,
            .exCouponDate = exCouponDate_};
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
    return dayCounter().yearFraction(accrualStartDate(), std::min(date, accrualEndDate()), referencePeriodStart(),
                                     referencePeriodEnd());
}

Integer Coupon::accruedDays(Date date) const {
    return isAccruing(date) ? dayCounter().dayCount(accrualStartDate(), std::min(date, accrualEndDate())) : 0;
}

void Coupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        CashFlow::accept(visitor);
}

} // namespace Zantor
