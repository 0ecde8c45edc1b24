/*
 * Turns a fixing date into a forecast: the value date, the maturity date, the day counter's time
 * between them, and the simple forward rate from the curve's discount ratio. Callers that already
 * have the period skip the date steps. Derived indexes can replace the rule by overriding the
 * virtual methods, and a null `forwardRateCurve` sends the laid-out forecast back to the one by
 * fixing date.
 */
#include "zt/indexes/iborindex.hpp"

#include "zt/errors.hpp"
#include "zt/settings.hpp"

#include <boost/make_shared.hpp>

#include <utility>

namespace Zantor {

IborIndex::IborIndex(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
                     const Calendar& fixingCalendar, BusinessDayConvention convention, bool endOfMonth,
                     const DayCounter& dayCounter, Handle<YieldTermStructure> forwarding)
    : InterestRateIndex(familyName, tenor, settlementDays, currency, fixingCalendar, dayCounter),
      convention_(convention), endOfMonth_(endOfMonth), forwarding_(std::move(forwarding)) {
    // Passes on to this index's observers any notice that the forwarding handle gives.
    registerWith(forwarding_);
}

Date IborIndex::maturityDate(Date valueDate) const {
    return fixingCalendar().advance(valueDate, tenor(), convention_, endOfMonth_);
}

Rate IborIndex::forecastFixing(Date fixingDate) const {
    const Date d1 = valueDate(fixingDate);
    const Date d2 = maturityDate(d1);
    const Time t = dayCounter().yearFraction(d1, d2);
    ZT_REQUIRE(t > 0.0, "\n cannot calculate forward rate between " << d1 << " and " << d2 << ":\n non positive time ("
                                                                    << t << ") using " << dayCounter().name()
                                                                    << " daycounter");
    // Growth of 1.01 over 0.25 years gives 4%. The qualified call reads this index's own curve,
    // whatever a derived class returns from `forecastingCurve`.
    return simpleForwardRate(IborIndex::forecastingCurve().discountRatio(d1, d2), t);
}

Rate IborIndex::forecastFixing(Date fixingDate, Date d1, Date d2, Time t) const {
    // Here `t` is taken as given, without the check made above, so the caller must pass a positive
    // time.
    if (const YieldTermStructure* curve = forwardRateCurve())
        return simpleForwardRate(curve->discountRatio(d1, d2), t);
    return forecastFixing(fixingDate);
}

const YieldTermStructure* IborIndex::forwardRateCurve() const {
    return &IborIndex::forecastingCurve();
}

bool IborIndex::forecastsTodaysFixing(Date today) const {
    if (Settings::instance().enforcesTodaysHistoricFixings())
        return false;
    return timeSeries()[today] == nullReal || !isValidFixingDate(today);
}

const YieldTermStructure& IborIndex::forecastingCurve() const {
    ZT_REQUIRE(!forwarding_.empty(), "null term structure set to this instance of " << name());
    return *forwarding_;
}

boost::shared_ptr<IborIndex> IborIndex::clone(const Handle<YieldTermStructure>& forwarding) const {
    // The name is rebuilt from the same family, tenor, fixing days and day counter, so the clone
    // finds the same stored fixings. A derived class that doesn't override this yields a plain
    // `IborIndex`.
    return boost::make_shared<IborIndex>(familyName(), tenor(), fixingDays(), currency(), fixingCalendar(), convention_,
                                         endOfMonth_, dayCounter(), forwarding);
}

OvernightIndex::OvernightIndex(const std::string& familyName, Natural settlementDays, const Currency& currency,
                               const Calendar& fixingCalendar, const DayCounter& dayCounter,
                               const Handle<YieldTermStructure>& forwarding)
    : IborIndex(familyName, Period(1, Days), settlementDays, currency, fixingCalendar, Following, false, dayCounter,
                forwarding) {}

// Overridden because the base would return an `IborIndex` and lose the overnight type.
boost::shared_ptr<IborIndex> OvernightIndex::clone(const Handle<YieldTermStructure>& forwarding) const {
    return boost::make_shared<OvernightIndex>(familyName(), fixingDays(), currency(), fixingCalendar(), dayCounter(),
                                              forwarding);
}

} // namespace Zantor
