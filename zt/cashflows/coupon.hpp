#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/time/daycounter.hpp"
#include "zt/time/packeddates.hpp"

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
    Date date() const final { return periodDates_[0]; }
    Date exCouponDate() const final { return referenceDates_[2]; }
    const Coupon* asCoupon() const final { return this; }

    /// With the reference period filled in.
    CouponPeriod period() const;
    Real nominal() const { return nominal_; }
    Date accrualStartDate() const { return periodDates_[1]; }
    Date accrualEndDate() const { return periodDates_[2]; }
    Date referencePeriodStart() const { return referenceDates_[0]; }
    Date referencePeriodEnd() const { return referenceDates_[1]; }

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

    bool isAccruing(Date date) const { return date > accrualStartDate() && date <= this->date(); }

private:
    // The fields of a `CouponPeriod`, its six dates in two words.
    Real nominal_;
    /// The payment date, and the accrual start and end.
    PackedDates periodDates_;
    /// The reference period's start and end, and the ex-coupon date.
    PackedDates referenceDates_;
};

// A coupon keeps its nominal and its dates, three to a word.
static_assert(sizeof(Coupon) == sizeof(CashFlow) + sizeof(Real) + 2 * sizeof(PackedDates),
              "a coupon keeps its six dates in two words");

} // namespace Zantor
