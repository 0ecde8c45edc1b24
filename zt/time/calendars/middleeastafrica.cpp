/*
 * Defines the closing days of three markets as constant tables and hands each to a shared
 * calendar. Rules cover fixed dates, Easter offsets and single-year closings, while year lists add
 * days that follow no rule. The constructors just look the calendar up; its masks are worked out
 * from these tables when business days are first asked for.
 */
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/markettable.hpp"

namespace Zantor {

using namespace Holidays;

namespace {

// clang-format off

constexpr HolidayRule saudiArabiaRules[] = {
    fixed(23, September), // National Day
};

constexpr YearList saudiArabiaYears[] = {
    {2004, {{1, 6, February}, {25, 29, November}}},
    {2005, {{21, 25, January}, {14, 18, November}}},
    {2009, {{26, 30, November}, {1, 4, December}}},
    {2010, {{11, 19, November}}},
    {2011, {{26, February}, {19, March}, {25, 31, August}, {1, 2, September}}},
};

// This weekend replaces the default, so Saturday and Sunday are business days here unless they are
// holidays.
constexpr MarketTable saudiArabia[] = {
    {.name = "Tadawul", .rules = saudiArabiaRules, .yearLists = saudiArabiaYears, .weekend = {Thursday, Friday}},
};

// A holiday on a Saturday is not made up. Christmas on a Sunday stays put and boxingDay closes the
// Monday, as in 2011; a Sunday boxingDay, as in 2010, moves to the 27th.
constexpr HolidayRule southAfricaRules[] = {
    newYearsDay.moved(sundayToMonday),
    fixed(21, March).moved(sundayToMonday),     // Human Rights Day
    goodFriday,
    easterMonday,                               // Family Day
    fixed(27, April).moved(sundayToMonday),     // Freedom Day
    mayDay.moved(sundayToMonday),
    fixed(16, June).moved(sundayToMonday),      // Youth Day
    fixed(9, August).moved(sundayToMonday),     // National Women's Day
    fixed(24, September).moved(sundayToMonday), // Heritage Day
    fixed(16, December).moved(sundayToMonday),  // Day of Reconciliation
    christmas,
    boxingDay.moved(sundayToMonday),            // Day of Goodwill
    fixed(14, April).in({2004}),                // Election
    fixed(22, April).in({2009}),                // Election
};
constexpr MarketTable southAfrica[] = {{"South Africa", southAfricaRules}};

// None of these move: 30 August 2009 was a Sunday, and the Monday after it stays a business day.
constexpr HolidayRule turkeyRules[] = {
    newYearsDay,
    fixed(23, April),   // National Sovereignty and Children's Day
    mayDay,
    fixed(19, May),     // Youth and Sports Day
    fixed(30, August),  // Victory Day
    fixed(29, October), // Republic Day
};

// {12, October} is one day and {30, September, 2, October} is three, across the end of the month.
// Years not listed get the fixed holidays alone.
constexpr YearList turkeyYears[] = {
    {2004, {{2, 4, February}, {15, 16, November}}},
    {2005, {{19, 21, January}, {2, 4, November}}},
    {2006, {{10, 13, January}, {23, 25, October}}},
    {2007, {{2, 3, January}, {12, October}, {20, 21, December}}},
    {2008, {{30, September, 2, October}, {8, 11, December}}},
    {2009, {{21, 22, September}, {27, 30, November}}},
    {2010, {{9, 10, September}, {16, 19, November}}},
    {2011, {{9, 11, November}}},
    {2012, {{20, 21, August}, {24, 26, October}}},
    {2013, {{7, 9, August}, {14, 18, October}, {28, October}}},
    {2014, {{28, 30, July}, {6, 7, October}}},
};

constexpr MarketTable turkey[] = {{.name = "Turkey", .rules = turkeyRules, .yearLists = turkeyYears}};

// clang-format on

} // namespace

// The market is the index into the table array, so the enum and the array must keep the same
// order.
SaudiArabia::SaudiArabia(Market market) : Calendar(sharedCalendar<saudiArabia>(market)) {}
SouthAfrica::SouthAfrica() : Calendar(sharedCalendar<southAfrica>()) {}
Turkey::Turkey() : Calendar(sharedCalendar<turkey>()) {}

} // namespace Zantor
