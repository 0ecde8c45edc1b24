/*
 * Describes the holidays of five Nordic markets as constant rule arrays and turns them into
 * calendars. A one-row MarketTable ties the rules to a calendar name, the table is the template
 * argument of sharedCalendar, and the constructors hand the result to the Calendar base. The
 * tables need static storage to serve as template arguments, which namespace scope gives them.
 */
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/markettable.hpp"

namespace Zantor {

using namespace Holidays;

namespace {

// clang-format off

constexpr HolidayRule denmarkRules[] = {
    newYearsDay,
    holyThursday,
    goodFriday,
    easterMonday,
    easter(26),     // General Prayer Day
    ascensionDay,
    whitMonday,
    fixed(5, June), // Constitution Day
    christmas,
    boxingDay,
};
// In the rules above, 26 days after Easter Sunday is three weeks and five days on, hence a Friday:
// from 20 April 2014 to 16 May.
constexpr MarketTable denmark[] = {{"Denmark", denmarkRules}};

constexpr HolidayRule finlandRules[] = {
    newYearsDay,
    epiphany,
    goodFriday,
    easterMonday,
    mayDay,
    ascensionDay,
    firstFrom(18, June, Friday), // Midsummer Eve
    fixed(6, December),          // Independence Day
    christmasEve,
    christmas,
    boxingDay,
};
constexpr MarketTable finland[] = {{"Finland", finlandRules}};

constexpr HolidayRule icelandRules[] = {
    newYearsDay.moved(weekendToMonday),
    holyThursday,
    goodFriday,
    easterMonday,
    firstFrom(19, April, Thursday), // First day of summer
    mayDay,
    ascensionDay,
    whitMonday,
    fixed(17, June),                // Independence Day
    nth(1, Monday, August),         // Commerce Day
    christmas,
    boxingDay,
};
constexpr MarketTable iceland[] = {{"Iceland stock exchange", icelandRules}};

// Two rules can give one date: in 2012 Ascension Day, 39 days after Easter on 8 April, is also 17
// May.
constexpr HolidayRule norwayRules[] = {
    newYearsDay,
    holyThursday,
    goodFriday,
    easterMonday,
    mayDay,
    fixed(17, May), // National Day
    ascensionDay,
    whitMonday,
    christmas,
    boxingDay,
};
constexpr MarketTable norway[] = {{"Norway", norwayRules}};

constexpr HolidayRule swedenRules[] = {
    newYearsDay,
    epiphany,
    goodFriday,
    easterMonday,
    mayDay,
    ascensionDay,
    whitMonday,
    firstFrom(19, June, Friday), // Midsummer Eve
    christmasEve,
    christmas,
    boxingDay,
    newYearsEve,
};
constexpr MarketTable sweden[] = {{"Sweden", swedenRules}};

// clang-format on

} // namespace

Denmark::Denmark() : Calendar(sharedCalendar<denmark>()) {}
Finland::Finland() : Calendar(sharedCalendar<finland>()) {}
Iceland::Iceland(Market) : Calendar(sharedCalendar<iceland>()) {}
Norway::Norway() : Calendar(sharedCalendar<norway>()) {}
Sweden::Sweden() : Calendar(sharedCalendar<sweden>()) {}

} // namespace Zantor
