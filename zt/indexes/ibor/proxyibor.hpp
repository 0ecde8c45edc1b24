#pragma once

#include "zt/indexes/iborindex.hpp"
#include "zt/quotes/quote.hpp"

namespace Zantor {

/// An index with past fixings of its own, forecast as gearing × another index's fixing + spread. It has no forwarding
/// curve, and its clone is a plain Ibor index.
class ProxyIbor : public IborIndex {
public:
    ProxyIbor(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
              const Calendar& fixingCalendar, BusinessDayConvention convention, bool endOfMonth,
              const DayCounter& dayCounter, const Handle<Quote>& gearing, boost::shared_ptr<IborIndex> iborIndex,
              const Handle<Quote>& spread);

    using IborIndex::forecastFixing;
    Rate forecastFixing(Date fixingDate) const override;

private:
    Handle<Quote> gearing_;
    boost::shared_ptr<IborIndex> iborIndex_;
    Handle<Quote> spread_;
};

} // namespace Zantor
