#pragma once

#include "zt/time/calendar.hpp"
#include "zt/time/calendars/holidayrule.hpp"

#include <span>

namespace Zantor::Holidays {

/// The holidays of one year that follow no rule.
struct YearList {
    Year year;
    std::initializer_list<DayRange> holidays;
};

/// Everything that defines a market's calendar.
struct MarketTable {
    const char* name;
    std::span<const HolidayRule> rules;
    std::span<const HolidayRule> furtherRules = {}; ///< For markets that share `rules` and differ in these.
    std::span<const YearList> yearLists = {};
    WeekdaySet weekend = {Saturday, Sunday};
};

/// The calendars of a country's markets. Each works out its business days when it is first asked.
class MarketCalendars {
public:
    /// The tables must outlive this object and its calendars.
    explicit MarketCalendars(std::span<const MarketTable> tables);

    /// Fails if there is no such market.
    const boost::shared_ptr<Calendar::Impl>& operator[](Integer market) const;

private:
    std::vector<boost::shared_ptr<Calendar::Impl>> calendars_;
};

/// The one calendar that the process has for `tables[market]`.
template <const auto& tables>
const boost::shared_ptr<Calendar::Impl>& sharedCalendar(Integer market = 0) {
    static const MarketCalendars calendars(tables);
    return calendars[market];
}

} // namespace Zantor::Holidays
