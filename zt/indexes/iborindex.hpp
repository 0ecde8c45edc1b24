#pragma once

#include "zt/handle.hpp"
#include "zt/indexes/iborforecast.hpp"
#include "zt/indexes/interestrateindex.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

namespace Zantor {

/// An interbank deposit rate, forecast from a forwarding curve. Without a curve it still serves stored fixings.
class IborIndex : public InterestRateIndex {
public:
    IborIndex(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
              const Calendar& fixingCalendar, BusinessDayConvention convention, bool endOfMonth,
              const DayCounter& dayCounter, Handle<YieldTermStructure> forwarding = {});

    BusinessDayConvention businessDayConvention() const { return convention_; }
    bool endOfMonth() const { return endOfMonth_; }
    const Handle<YieldTermStructure>& forwardingTermStructure() const { return forwarding_; }

    Date maturityDate(Date valueDate) const override;
    Rate forecastFixing(Date fixingDate) const override;
    /// The forecast of the fixing on `fixingDate` for a caller that has laid out the period itself, from `d1` to `d2`
    /// and `t` years long: on `forwardRateCurve` where there is one, the simple forward rate (P(d1) / P(d2) − 1) / t;
    /// otherwise the index's own forecast of that fixing, `forecastFixing(fixingDate)`, whatever the period. Not
    /// virtual: a leg's record, which reads the factors of that curve itself, forecasts as the leg's coupons do,
    /// whatever a derived index overrides.
    Rate forecastFixing(Date fixingDate, Date d1, Date d2, Time t) const;
    /// The curve of whose simple forward rates the forecasts of laid-out periods are: the forecasting curve, unless the
    /// index forecasts by a rule of its own, as `forecastFixing(fixingDate)`, when it is null. Fails as
    /// `forecastingCurve` does.
    virtual const YieldTermStructure* forwardRateCurve() const;
    /// Whether a coupon that fixes today has its fixing forecast, as one that fixes later: unless the settings enforce
    /// today's historic fixings, when no fixing is stored for today or it is no fixing date. The stored fixings come
    /// first, so that the calendar is asked only when one is stored for today.
    bool forecastsTodaysFixing(Date today) const;
    /// The curve that the forecasts read: the forwarding curve, unless the index forecasts through another. Fails,
    /// naming the index that should have it, when there is none.
    virtual const YieldTermStructure& forecastingCurve() const;

    /// The same index, with the same fixings, on another curve.
    virtual boost::shared_ptr<IborIndex> clone(const Handle<YieldTermStructure>& forwarding) const;

private:
    BusinessDayConvention convention_;
    bool endOfMonth_;
    Handle<YieldTermStructure> forwarding_;
};

/// The rate from one business day to the next.
class OvernightIndex : public IborIndex {
public:
    OvernightIndex(const std::string& familyName, Natural settlementDays, const Currency& currency,
                   const Calendar& fixingCalendar, const DayCounter& dayCounter,
                   const Handle<YieldTermStructure>& forwarding = {});

    /// The clone is an `OvernightIndex`.
    boost::shared_ptr<IborIndex> clone(const Handle<YieldTermStructure>& forwarding) const override;
};

} // namespace Zantor
