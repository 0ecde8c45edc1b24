/*
 * Forecasts a fixing as a linear function of another index's fixing, with both quotes read afresh
 * at each call, so that a changed quote needs no rebuilding.
 */
#include "zt/indexes/ibor/proxyibor.hpp"

#include <utility>

namespace Zantor {

// The base gets no forwarding curve, so its own `forecastingCurve` would fail; the override below
// answers instead.
ProxyIbor::ProxyIbor(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
                     const Calendar& fixingCalendar, BusinessDayConvention convention, bool endOfMonth,
                     const DayCounter& dayCounter, const Handle<Quote>& gearing, boost::shared_ptr<IborIndex> iborIndex,
                     const Handle<Quote>& spread)
    : IborIndex(familyName, tenor, settlementDays, currency, fixingCalendar, convention, endOfMonth, dayCounter),
      gearing_(gearing), iborIndex_(std::move(iborIndex)), spread_(spread) {
    registerWith(gearing_);
    registerWith(iborIndex_);
    registerWith(spread_);
}

Rate ProxyIbor::forecastFixing(Date fixingDate) const {
    // An underlying fixing of 4%, a gearing of 0.5 and a spread of 0.1% give 2.1%.
    const Rate underlying = iborIndex_->fixing(fixingDate);
    const Real gearing = gearing_->value();
    return gearing * underlying + spread_->value();
}

const YieldTermStructure& ProxyIbor::forecastingCurve() const {
    return iborIndex_->forecastingCurve();
}

} // namespace Zantor
