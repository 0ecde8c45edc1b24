#pragma once

#include "zt/indexes/iborindex.hpp"
#include "zt/quotes/quote.hpp"

namespace Zantor {

/// An index with past fixings of its own, forecast as gearing × another index's fixing + spread, and so for a coupon
/// too. It has no forwarding curve: it forecasts on that of the other index. Its clone is a plain Ibor index.
class ProxyIbor : public IborIndex {
public:
    ProxyIbor(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
              const Calendar& fixingCalendar, BusinessDayConvention convention, bool endOfMonth,
              const DayCounter& dayCounter, const Handle<Quote>& gearing, boost::shared_ptr<IborIndex> iborIndex,
              const Handle<Quote>& spread);

    using IborIndex::forecastFixing;
    Rate forecastFixing(Date fixingDate) const override;
    const YieldTermStructure& forecastingCurve() const override;
    /// None: the index forecasts by its own rule, whatever the period.
    const YieldTermStructure* forwardRateCurve() const override { return nullptr; }

private:
    Handle<Quote> gearing_;
    boost::shared_ptr<IborIndex> iborIndex_;
    Handle<Quote> spread_;
};

} // namespace Zantor
