#pragma once

#include "zt/cashflows/floatingleg.hpp"

namespace Zantor {

class IborIndex;

/// Pays gearing × fixing for the share of its observation dates on which the index lies between two triggers, and its
/// spread in any case. It needs a `RangeAccrualPricer`.
class RangeAccrualFloatersCoupon : public FloatingRateCoupon {
public:
    /// `observationsSchedule` must run from the accrual start to the accrual end, and the dates between are the
    /// observations. A null upper trigger is never reached. The index's forwarding curve must be linked.
    RangeAccrualFloatersCoupon(const CouponPeriod& period, const boost::shared_ptr<IborIndex>& index,
                               const FloatingRateTerms& terms, const Schedule& observationsSchedule, Rate lowerTrigger,
                               Rate upperTrigger);

    const IborIndex& iborIndex() const;
    Rate lowerTrigger() const { return lowerTrigger_; }
    Rate upperTrigger() const { return upperTrigger_; }
    const std::vector<Date>& observationDates() const { return observationDates_; }
    Size observationsNo() const { return observationDates_.size(); }

    /// Measured once, with the coupon's day counter, from the date that the forwarding curve had at construction.
    Time startTime() const { return startTime_; }
    Time endTime() const { return endTime_; }
    const std::vector<Time>& observationTimes() const { return observationTimes_; }

    /// The value as a plain floating coupon, which needs no pricer.
    Real priceWithoutOptionality(const Handle<YieldTermStructure>& discountingCurve) const;

    using FloatingRateCoupon::offerPricer;
    void offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) override;
    void checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const override;
    void accept(AcyclicVisitor& visitor) override;

private:
    Rate lowerTrigger_;
    Rate upperTrigger_;
    std::vector<Date> observationDates_;
    Time startTime_;
    Time endTime_;
    std::vector<Time> observationTimes_;
};

/// Builds a leg of range-accrual coupons, which fix two days before they start unless told otherwise. The caller must
/// set a pricer.
class RangeAccrualLeg : public FloatingLegBuilder<RangeAccrualLeg, IborIndex> {
public:
    RangeAccrualLeg(Schedule schedule, boost::shared_ptr<IborIndex> index);

    RangeAccrualLeg& withLowerTriggers(std::vector<Rate> triggers) { return set(lowerTriggers_, std::move(triggers)); }
    RangeAccrualLeg& withUpperTriggers(std::vector<Rate> triggers) { return set(upperTriggers_, std::move(triggers)); }
    RangeAccrualLeg& withObservationTenor(Period tenor) { return set(observationTenor_, tenor); }
    RangeAccrualLeg& withObservationConvention(BusinessDayConvention convention) {
        return set(observationConvention_, convention);
    }

    operator Leg() const;

private:
    // The pricers know neither bounds nor fixings in arrears.
    using FloatingLegBuilder::withCaps, FloatingLegBuilder::withFloors, FloatingLegBuilder::inArrears;

    std::vector<Rate> lowerTriggers_;
    std::vector<Rate> upperTriggers_;
    Period observationTenor_;
    BusinessDayConvention observationConvention_ = ModifiedFollowing;
};

} // namespace Zantor
