/*
 * Decides whether a payment counts as past or as ex-coupon at a date, with the evaluation date as
 * the fallback.
 */
#include "zt/cashflows/cashflow.hpp"

#include "zt/settings.hpp"

namespace Zantor {

bool CashFlow::hasOccurred(Date refDate, std::optional<bool> includeRefDate) const {
    const Date reference = orEvaluationDate(refDate);
    const Date payment = date();
    if (payment != reference)
        return payment < reference;

    // The global setting overrides the caller's choice only when it is set and the payment falls
    // on the evaluation date itself.
    const std::optional<bool> includeToday = Settings::instance().includeTodaysCashFlows();
    return Event::hasOccurred(reference, includeToday && reference == evaluationDate() ? includeToday : includeRefDate);
}

// Without an ex-coupon date the answer is false; on that date itself it is already true.
bool CashFlow::isExCoupon(Date refDate) const {
    const Date from = exCouponDate();
    return !from.isNull() && from <= orEvaluationDate(refDate);
}

void CashFlow::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Event::accept(visitor);
}

} // namespace Zantor
