#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/cashflows/coupon.hpp"
#include "zt/settings.hpp"

namespace Zantor::detail {

/// The standpoint from which the analytics look at a leg, with the defaults for null dates filled in.
struct LegValuation {
    LegValuation(bool includeFlows, Date settlement, Date valueDate = Date())
        : includeSettlementDateFlows(includeFlows), settlementDate(orEvaluationDate(settlement)),
          npvDate(valueDate.isNull() ? settlementDate : valueDate) {}

    bool isAlive(const CashFlow& flow) const { return !flow.hasOccurred(settlementDate, includeSettlementDateFlows); }
    /// Whether a buyer at the settlement date gets the flow.
    bool isPriced(const CashFlow& flow) const { return isAlive(flow) && !flow.isExCoupon(settlementDate); }
    /// The same for a coupon, whose dates need no virtual call.
    bool isPriced(const Coupon& coupon) const {
        return isPriced(coupon.date(), coupon.exCouponDate(), [&]() -> const CashFlow& { return coupon; });
    }
    /// The same for a coupon that pays on `payment` and goes ex-coupon on `exCoupon`, null if never; `coupon()`, which
    /// gives it, is called only when it pays on the settlement date.
    template <class GetCoupon>
    bool isPriced(Date payment, Date exCoupon, const GetCoupon& coupon) const {
        if (payment < settlementDate || (payment == settlementDate && !isAlive(coupon())))
            return false;
        return exCoupon.isNull() || exCoupon > settlementDate;
    }

    bool includeSettlementDateFlows;
    Date settlementDate;
    Date npvDate;
};

} // namespace Zantor::detail
