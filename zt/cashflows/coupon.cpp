#include "zt/cashflows/coupon.hpp"

#include <algorithm>

namespace Zantor {

Coupon::Coupon(const CouponPeriod& period) : period_(period) {
    if (period_.refPeriodStart.isNull())
        period_.refPeriodStart = period_.accrualStartDate;
    if (period_.refPeriodEnd.isNull())
        period_.refPeriodEnd = period_.accrualEndDate;
}

Time Coupon::measureAccrualPeriod() const {
    accrualPeriod_ =
        dayCounter().yearFraction(accrualStartDate(), accrualEndDate(), referencePeriodStart(), referencePeriodEnd());
    return accrualPeriod_;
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
