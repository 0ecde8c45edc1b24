#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/markettable.hpp"

namespace Zantor {

using namespace Holidays;

namespace {

// clang-format off

constexpr HolidayRule argentinaRules[] = {
    newYearsDay,
    holyThursday,
    goodFriday,
    mayDay,
    fixed(25, May),                     // May Revolution
    nth(3, Monday, June),               // Death of General Belgrano
    fixed(9, July),                     // Independence Day
    nth(3, Monday, August),             // Death of General San Martín
    days(10, 12, October).on({Monday}), // Columbus Day
    days(15, 16, October).on({Monday}), // Columbus Day
    fixed(8, December),                 // Immaculate Conception
    christmasEve,
    newYearsEve.moved(saturdayToFriday),
};
constexpr MarketTable argentina[] = {{"Buenos Aires stock exchange", argentinaRules}};

constexpr HolidayRule brazilRules[] = {
    newYearsDay,
    easter(-48),         // Carnival
    easter(-47),         // Carnival
    goodFriday,
    fixed(21, April),    // Tiradentes Day
    mayDay,
    corpusChristi,
    fixed(7, September), // Independence Day
    fixed(12, October),  // Nossa Senhora Aparecida
    fixed(2, November),  // All Souls' Day
    fixed(15, November), // Republic Day
    christmas,
};
constexpr HolidayRule bovespaRules[] = {
    fixed(25, January),             // São Paulo city day
    fixed(9, July),                 // Revolution Day
    fixed(20, November).from(2007), // Black Consciousness Day
    newYearsEve.moved(weekendToFriday),
};
constexpr MarketTable brazil[] = {
    {"Brazil", brazilRules},
    {"BOVESPA", brazilRules, bovespaRules},
};

constexpr HolidayRule canadaRules[] = {
    newYearsDay.moved(sundayToMonday),
    nth(3, Monday, February).from(2008),   // Family Day
    goodFriday,
    firstFrom(18, May, Monday),            // Victoria Day
    fixed(1, July).moved(weekendToMonday), // Canada Day
    nth(1, Monday, August),                // Provincial holiday
    nth(1, Monday, September),             // Labour Day
    nth(2, Monday, October),               // Thanksgiving
    christmas.moved(weekendTwoDaysOn),
    boxingDay.moved(weekendTwoDaysOn),
};
constexpr HolidayRule canadaSettlementRules[] = {
    fixed(11, November).moved(weekendToMonday), // Remembrance Day
};
constexpr MarketTable canada[] = {
    {"Canada", canadaRules, canadaSettlementRules},
    {"TSX", canadaRules},
};

constexpr HolidayRule mexicoRules[] = {
    newYearsDay,
    fixed(5, February).until(2005),      // Constitution Day
    nth(1, Monday, February).from(2006), // Constitution Day
    fixed(21, March).until(2005),        // Birthday of Benito Juárez
    nth(3, Monday, March).from(2006),    // Birthday of Benito Juárez
    holyThursday,
    goodFriday,
    mayDay,
    fixed(16, September),                // National Day
    fixed(20, November).until(2005),     // Revolution Day
    nth(3, Monday, November).from(2006), // Revolution Day
    fixed(12, December),                 // Our Lady of Guadalupe
    christmas,
};
constexpr MarketTable mexico[] = {{"Mexican stock exchange", mexicoRules}};

constexpr HolidayRule martinLutherKingsBirthday = nth(3, Monday, January);
constexpr HolidayRule washingtonsBirthday = nth(3, Monday, February);
constexpr HolidayRule independenceDay = fixed(4, July);
constexpr HolidayRule columbusDay = nth(2, Monday, October);
constexpr HolidayRule veteransDay = fixed(11, November).moved(weekendToNearestDay);

/// All that the energy market has; the others add to it.
constexpr HolidayRule usRules[] = {
    newYearsDay.moved(sundayToMonday),
    lastMondayOfMay,            // Memorial Day
    independenceDay.moved(sundayToMonday),
    nth(1, Monday, September),  // Labor Day
    nth(4, Thursday, November), // Thanksgiving
    christmas.moved(sundayToMonday),
};
constexpr HolidayRule usSettlementRules[] = {
    newYearsDay.moved(saturdayToFriday),
    martinLutherKingsBirthday,
    washingtonsBirthday,
    independenceDay.moved(saturdayToFriday),
    columbusDay,
    veteransDay,
    christmas.moved(saturdayToFriday),
};
constexpr HolidayRule usGovernmentBondRules[] = {
    martinLutherKingsBirthday,
    washingtonsBirthday,
    goodFriday,
    independenceDay.moved(saturdayToFriday),
    columbusDay,
    veteransDay,
    christmas.moved(saturdayToFriday),
};
constexpr HolidayRule nyseRules[] = {
    martinLutherKingsBirthday.from(1998),
    washingtonsBirthday,
    goodFriday,
    independenceDay.moved(saturdayToFriday),
    nth(1, Tuesday, November).inYearsDivisibleBy(4).until(1980),      // Presidential election
    christmas.moved(saturdayToFriday),
    HolidayRule({12, June, 31, December}).on({Wednesday}).in({1968}), // Paperwork crisis
};

constexpr YearList nyseClosings[] = {
    {1968, {{5, July}}},
    {1969, {{10, February}, {31, March}, {21, July}}},
    {1972, {{28, December}}},
    {1973, {{25, January}}},
    {1977, {{14, July}}},
    {1994, {{27, April}}},
    {2001, {{11, 14, September}}},
    {2004, {{11, June}}},
    {2007, {{2, January}}},
};

constexpr MarketTable unitedStates[] = {
    {"US settlement", usRules, usSettlementRules},
    {"New York stock exchange", usRules, nyseRules, nyseClosings},
    {"US government bond market", usRules, usGovernmentBondRules},
    {"North American Energy Reliability Council", usRules},
};

// clang-format on

} // namespace

Argentina::Argentina(Market) : Calendar(sharedCalendar<argentina>()) {}
Brazil::Brazil(Market market) : Calendar(sharedCalendar<brazil>(market)) {}
Canada::Canada(Market market) : Calendar(sharedCalendar<canada>(market)) {}
Mexico::Mexico(Market) : Calendar(sharedCalendar<mexico>()) {}
UnitedStates::UnitedStates(Market market) : Calendar(sharedCalendar<unitedStates>(market)) {}

} // namespace Zantor
