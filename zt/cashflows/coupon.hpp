#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/time/daycounter.hpp"

namespace Zantor {

/// When a coupon accrues and pays, and on what amount.
struct CouponPeriod {
    Date paymentDate{};
    Real nominal = 0.0;
    Date accrualStartDate{};
    Date accrualEndDate{};
    /// The regular period of which a stub is a part, for day counters that need one. Null: the accrual dates.
    Date refPeriodStart{};
    Date refPeriodEnd{};
    /// Null when the coupon never trades ex-coupon.
    Date exCouponDate{};
};

/// A flow that accrues on a nominal over a period.
class Coupon : public CashFlow {
public:
    Date date() const final { return period_.paymentDate; }
    Date exCouponDate() const final { return period_.exCouponDate; }
    const Coupon* asCoupon() const final { return this; }

    const CouponPeriod& period() const { return period_; }
    Real nominal() const { return period_.nominal; }
    Date accrualStartDate() const { return period_.accrualStartDate; }
    Date accrualEndDate() const { return period_.accrualEndDate; }
    Date referencePeriodStart() const { return period_.refPeriodStart; }
    Date referencePeriodEnd() const { return period_.refPeriodEnd; }

    virtual Rate rate() const = 0;
    virtual DayCounter dayCounter() const = 0;

    /// The year fraction of the whole period, worked out at first use.
    Time accrualPeriod() const { return accrualPeriod_ != nullReal ? accrualPeriod_ : measureAccrualPeriod(); }
    Integer accrualDays() const;

    /// What has accrued by `date`: nothing up to the accrual start and after the payment date, the whole period from
    /// the accrual end to the payment date.
    Time accruedPeriod(Date date) const;
    Integer accruedDays(Date date) const;
    virtual Real accruedAmount(Date date) const = 0;

    void accept(AcyclicVisitor& visitor) override;

protected:
    explicit Coupon(const CouponPeriod& period);

    bool isAccruing(Date date) const { return date > period_.accrualStartDate && date <= period_.paymentDate; }

private:
    Time measureAccrualPeriod() const;

    CouponPeriod period_;
    mutable Time accrualPeriod_ = nullReal;
};

} // namespace Zantor
