#pragma once

#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/time/schedule.hpp"

#include <algorithm>
#include <vector>

namespace Zantor {

class OvernightIndex;

/// Pays an overnight index compounded daily over the accrual period, then geared and spread. Past days compound stored
/// fixings, and so does today if its fixing is stored; the rest is a ratio of two discount factors. No model is
/// involved, so the coupon takes no pricer.
class OvernightIndexedCoupon : public FloatingRateCoupon {
public:
    /// An empty day counter stands for the index's; `common` is the leg's record, as in `FloatingRateTerms`. Fails
    /// unless the period spans a business day.
    OvernightIndexedCoupon(const CouponPeriod& period, const boost::shared_ptr<OvernightIndex>& index,
                           Real gearing = 1.0, Spread spread = 0.0, const DayCounter& dayCounter = DayCounter(),
                           const boost::shared_ptr<const FloatingCouponCommon>& common = {});

    Rate rate() const override;
    std::optional<Swaplet> swaplet() const override;
    /// The last of the daily fixing dates.
    Date fixingDate() const override;
    /// The end of the compounding: the accrual end, moved to a business day of the index's fixing calendar.
    Date lastValueDate() const { return lastValueDate_; }
    Date latestDateRead() const override { return std::max(date(), lastValueDate_); }

    void accept(AcyclicVisitor& visitor) override;

private:
    struct Night {
        Date fixingDate;
        Date endDate;
        Time length;
    };

    /// What a unit has grown to by `date`, on stored fixings.
    struct Growth {
        Real factor;
        Date date;
    };

    const OvernightIndex& overnightIndex() const;
    const std::vector<Night>& nights() const;
    Growth fixedGrowth() const;

    Date firstValueDate_;
    Date lastValueDate_;
    Date firstFixingDate_;
    /// Laid out only once the period has begun: a future coupon needs no more than its two ends.
    mutable std::vector<Night> nights_;
};

/// Builds one overnight-indexed coupon for each period of a schedule. A list shorter than the schedule repeats its last
/// entry.
class OvernightLeg {
public:
    OvernightLeg(Schedule schedule, boost::shared_ptr<OvernightIndex> index);

    OvernightLeg& withNotionals(Real notional) { return withNotionals(std::vector{notional}); }
    OvernightLeg& withNotionals(std::vector<Real> notionals);
    /// By default the index's.
    OvernightLeg& withPaymentDayCounter(const DayCounter& dayCounter);
    /// By default `Following`.
    OvernightLeg& withPaymentAdjustment(BusinessDayConvention convention);
    OvernightLeg& withGearings(Real gearing) { return withGearings(std::vector{gearing}); }
    OvernightLeg& withGearings(std::vector<Real> gearings);
    OvernightLeg& withSpreads(Spread spread) { return withSpreads(std::vector{spread}); }
    OvernightLeg& withSpreads(std::vector<Spread> spreads);

    /// Fails without notionals.
    operator Leg() const;

private:
    Schedule schedule_;
    boost::shared_ptr<OvernightIndex> index_;
    std::vector<Real> notionals_;
    DayCounter paymentDayCounter_;
    BusinessDayConvention paymentAdjustment_ = Following;
    std::vector<Real> gearings_;
    std::vector<Spread> spreads_;
};

} // namespace Zantor
