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
    Date date() const final { return paymentDate_; }
    Date exCouponDate() const final { return exCouponDate_; }
    const Coupon* asCoupon() const final { return this; }

    /// With the reference period filled in.
    CouponPeriod period() const;
    Real nominal() const { return nominal_; }
    Date accrualStartDate() const { return accrualStartDate_; }
    Date accrualEndDate() const { return accrualEndDate_; }
    Date referencePeriodStart() const { return refPeriodStart_; }
    Date referencePeriodEnd() const { return refPeriodEnd_; }

    virtual Rate rate() const = 0;
    virtual DayCounter dayCounter() const = 0;

    /// The year fraction of the whole period, worked out where it is asked: a leg's record keeps it for its valuations.
    Time accrualPeriod() const;
    Integer accrualDays() const;

    /// What has accrued by `date`: nothing up to the accrual start and after the payment date, the whole period from
    /// the accrual end to the payment date.
    Time accruedPeriod(Date date) const;
    Integer accruedDays(Date date) const;
    virtual Real accruedAmount(Date date) const = 0;

    void accept(AcyclicVisitor& visitor) override;

protected:
    explicit Coupon(const CouponPeriod& period);

    bool isAccruing(Date date) const { return date > accrualStartDate_ && date <= paymentDate_; }

private:
    // The fields of a `CouponPeriod`, without its padding.
    Real nominal_;
    Date paymentDate_;
    Date accrualStartDate_;
    Date accrualEndDate_;
    Date refPeriodStart_;
    Date refPeriodEnd_;
    Date exCouponDate_;
};

} // namespace Zantor
