/*
 * Defines the calendars of TARGET and four western European countries as constant rule arrays,
 * some limited to certain years. A MarketTable row joins a name with a common rule list and, where
 * a market closes on more days, a second list. The constructors of Germany, Italy and the United
 * Kingdom pass their market on to sharedCalendar to choose among several rows.
 */
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/markettable.hpp"

namespace Zantor {

using namespace Holidays;

namespace {

// clang-format off

constexpr HolidayRule targetRules[] = {
    newYearsDay,
    goodFriday.from(2000),
    easterMonday.from(2000),
    mayDay.from(2000),
    christmas,
    boxingDay.from(2000),
    newYearsEve.in({1998, 1999, 2001}),
};
// Before 2000 only New Year's Day and Christmas apply, plus the listed year ends: 1998 has 1
// January, 25 December and 31 December.
constexpr MarketTable target[] = {{"TARGET", targetRules}};

constexpr HolidayRule germanyRules[] = {
    newYearsDay,
    goodFriday,
    easterMonday,
    mayDay,
    christmasEve,
    christmas,
    boxingDay,
    newYearsEve,
};
constexpr HolidayRule germanySettlementRules[] = {
    ascensionDay,
    whitMonday,
    corpusChristi,
    fixed(3, October), // National Day
};
constexpr HolidayRule euwaxRules[] = {whitMonday};
// A change to germanyRules reaches all five rows, one to a second list just its own. The rows
// carry no Market value, so their order matters to the lookup.
constexpr MarketTable germany[] = {
    {"German settlement", germanyRules, germanySettlementRules},
    {"Frankfurt stock exchange", germanyRules},
    {"Xetra", germanyRules},
    {"Eurex", germanyRules},
    {"Euwax", germanyRules, euwaxRules},
};

constexpr HolidayRule italyRules[] = {
    newYearsDay,
    easterMonday,
    mayDay,
    assumption,
    christmas,
    boxingDay,
};
constexpr HolidayRule italySettlementRules[] = {
    epiphany,
    fixed(25, April),          // Liberation Day
    fixed(2, June).from(2000), // Republic Day
    allSaintsDay,
    fixed(8, December),        // Immaculate Conception
    newYearsEve.in({1999}),
};
// Good Friday is here and not in italyRules because settlement does not close on it.
constexpr HolidayRule milanRules[] = {goodFriday, christmasEve, newYearsEve};
constexpr MarketTable italy[] = {
    {"Italian settlement", italyRules, italySettlementRules},
    {"Milan stock exchange", italyRules, milanRules},
};

constexpr HolidayRule switzerlandRules[] = {
    days(1, 2, January), // New Year
    goodFriday,
    easterMonday,
    mayDay,
    ascensionDay,
    whitMonday,
    fixed(1, August),    // National Day
    christmas,
    boxingDay,
};
constexpr MarketTable switzerland[] = {{"Switzerland", switzerlandRules}};

constexpr HolidayRule unitedKingdomRules[] = {
    newYearsDay.moved(weekendToMonday),
    goodFriday,
    easterMonday,
    nth(1, Monday, May),                  // Early May bank holiday
    lastMondayOfMay.except({2002, 2012}), // Spring bank holiday
    firstFrom(25, August, Monday),        // Summer bank holiday
    christmas.moved(weekendTwoDaysOn),
    boxingDay.moved(weekendTwoDaysOn),
    newYearsEve.in({1999}),               // Millennium
    days(3, 4, June).in({2002}),          // Golden Jubilee
    fixed(29, April).in({2011}),          // Royal wedding
    days(4, 5, June).in({2012}),          // Diamond Jubilee
};
// The exceptions in the rules above work in pairs: in 2002 the Spring holiday of 27 May is dropped
// and 3 and 4 June are added, in 2012 28 May gives way to 4 and 5 June. The Summer holiday, the
// first Monday from 25 August, is the last of the month, as August has 31 days.
constexpr MarketTable unitedKingdom[] = {
    {"UK settlement", unitedKingdomRules},
    {"London stock exchange", unitedKingdomRules},
    {"London metals exchange", unitedKingdomRules},
};

// clang-format on

} // namespace

TARGET::TARGET() : Calendar(sharedCalendar<target>()) {}
Germany::Germany(Market market) : Calendar(sharedCalendar<germany>(market)) {}
Italy::Italy(Market market) : Calendar(sharedCalendar<italy>(market)) {}
Switzerland::Switzerland() : Calendar(sharedCalendar<switzerland>()) {}
UnitedKingdom::UnitedKingdom(Market market) : Calendar(sharedCalendar<unitedKingdom>(market)) {}

} // namespace Zantor
