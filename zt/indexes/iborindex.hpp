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
    /// and `t` years long: the simple forward rate (P(d1) / P(d2) − 1) / t, unless the index forecasts by a rule of
    /// its own.
    virtual Rate forecastFixing(Date fixingDate, Date d1, Date d2, Time t) const;
    /// The curve of whose simple forward rates (P(d1) / P(d2) − 1) / t `forecastFixing` gives, so that a caller that
    /// has read its factors can take them; null where the index forecasts by a rule of its own. Fails as
    /// `forecastingCurve` does. An index that overrides `forecastFixing` overrides this too.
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
    Rate forwardRate(Date d1, Date d2, Time t) const;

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
