/*
 * Turns a market's table into bit masks of business days, one for each block of dates. A calendar
 * holds just its table until it is first asked for business days, then builds the masks for the
 * whole date range and reads from them afterwards. Names and weekends come straight from the table
 * and do not trigger the build.
 */
#include "zt/time/calendars/markettable.hpp"

#include "zt/errors.hpp"
#include "zt/time/calendarimpl.hpp"

#include <boost/make_shared.hpp>

namespace Zantor::Holidays {

namespace {

std::vector<Date> allHolidays(const MarketTable& table) {
    std::vector<Date> holidays;
    for (const auto rules : {table.rules, table.furtherRules})
        for (const HolidayRule& rule : rules)
            for (Year year = Date::minYear; year <= Date::maxYear; ++year)
                rule.collect(year, holidays);
    // A range becomes a plain rule with no weekday filter and no shift, so the listed days close
    // exactly as written.
    for (const YearList& list : table.yearLists)
        for (const DayRange& range : list.holidays)
            HolidayRule(range).collect(list.year, holidays);
    return holidays;
}

/// One mask for each block of the whole date range: 14 kB.
std::vector<DayMask> allBusinessDays(const MarketTable& table) {
    // The masks start at zero, so a day is closed until its bit is set; the + 1 makes room for the
    // last date's block.
    std::vector<DayMask> blocks(blockOf(Date::maxDate()) + 1);
    for (Integer serial = Date::minSerial; serial <= Date::maxSerial; ++serial)
        if (const Date date(serial); !table.weekend.contains(date.weekday()))
            blocks[blockOf(date)] |= bitOf(date);
    // Holidays come after the weekday loop, which would otherwise reopen them. Clearing a bit
    // twice changes nothing, so repeated dates and weekend holidays need no check.
    for (const Date holiday : allHolidays(table))
        blocks[blockOf(holiday)] &= ~bitOf(holiday);
    return blocks;
}

class MarketImpl final : public Calendar::Impl {
public:
    explicit MarketImpl(const MarketTable& table) : table_(table) {}

    std::string name() const override { return table_.name; }
    bool isWeekend(Weekday weekday) const override { return table_.weekend.contains(weekday); }

private:
    DayMask businessDaysByRule(Integer block) const override {
        // Empty means not yet built; a build leaves at least one block.
        return blocks_.empty() ? businessDaysOnFirstUse(block) : blocks_[block];
    }
    /// Out of line, so that the answer from blocks already built costs a load and no saved register: counting days
    /// asks once a block.
    [[gnu::noinline]] DayMask businessDaysOnFirstUse(Integer block) const {
        blocks_ = allBusinessDays(table_);
        return blocks_[block];
    }

    const MarketTable& table_;
    mutable std::vector<DayMask> blocks_;
};

} // namespace

MarketCalendars::MarketCalendars(std::span<const MarketTable> tables) {
    for (const MarketTable& table : tables)
        calendars_.push_back(boost::make_shared<MarketImpl>(table));
}

const boost::shared_ptr<Calendar::Impl>& MarketCalendars::operator[](Integer market) const {
    ZT_REQUIRE(market >= 0 && market < std::ssize(calendars_), "unknown market");
    return calendars_[market];
}

} // namespace Zantor::Holidays
