#pragma once

#include "zt/cashflows/cappedflooredcoupon.hpp"
#include "zt/cashflows/floatingleg.hpp"
#include "zt/time/packeddates.hpp"

namespace Zantor {

class IborIndex;

/// A coupon on an Ibor index. Unless it is in arrears it forecasts the rate over its own period, up to the value date
/// of the next period's fixing, rather than over the index's tenor: that is what makes a floater worth par.
class IborCoupon : public FloatingRateCoupon {
public:
    /// Fails when the period to forecast over has no length.
    IborCoupon(const CouponPeriod& period, const boost::shared_ptr<IborIndex>& index,
               const FloatingRateTerms& terms = {});

    const IborIndex& iborIndex() const;
    Date fixingDate() const override { return forecastDates_[0]; }
    /// The period that a forecast of the fixing spans, `spanningTime` years under the index's day counter, fixed when
    /// the coupon is made, as its other dates are: a holiday added to the index's calendar later moves none of them.
    Date fixingValueDate() const { return forecastDates_[1]; }
    Date fixingEndDate() const { return forecastDates_[2]; }
    Time spanningTime() const { return spanningTime_; }
    Date latestDateRead() const override;
    /// Today's fixing is forecast if none is stored, unless the settings enforce it.
    Rate indexFixing() const override;
    /// With the period of the forecast, unless the coupon is of a class derived from this one.
    std::optional<Swaplet> swaplet() const override;

    using FloatingRateCoupon::offerPricer;
    void offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) override;
    void checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const override;
    void accept(AcyclicVisitor& visitor) override;

private:
    /// The fixing, and the period that its forecast spans.
    IborForecast forecastPeriod() const;

    /// The fixing date, and the value and end dates of its forecast.
    PackedDates forecastDates_;
    Time spanningTime_;
};

// An Ibor coupon keeps, beside a floating coupon's, the dates of its forecast in one word and the forecast's time.
static_assert(sizeof(IborCoupon) == sizeof(FloatingRateCoupon) + sizeof(PackedDates) + sizeof(Time),
              "an Ibor coupon keeps the dates of its forecast in one word");

class CappedFlooredIborCoupon : public CappedFlooredCoupon {
public:
    CappedFlooredIborCoupon(const CouponPeriod& period, const boost::shared_ptr<IborIndex>& index,
                            const FloatingRateTerms& terms, Rate cap, Rate floor);

    void accept(AcyclicVisitor& visitor) override;
};

/// A leg of Ibor coupons, one for each period of `schedule`. They get a Black pricer without volatility, unless the leg
/// is in arrears or has caps or floors: then the caller must set a pricer.
Leg iborLeg(const Schedule& schedule, const boost::shared_ptr<IborIndex>& index, const FloatingLegTerms& terms);

/// Builds a leg of Ibor coupons with `iborLeg`.
class IborLeg : public FloatingLegBuilder<IborLeg, IborIndex> {
public:
    IborLeg(Schedule schedule, boost::shared_ptr<IborIndex> index);

    operator Leg() const;
};

} // namespace Zantor
