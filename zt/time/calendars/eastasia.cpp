/*
 * Describes the closed days of the markets of China, Hong Kong, Japan, South Korea and Taiwan as
 * constant tables, and hands each table to `sharedCalendar`, whose result initialises the
 * `Calendar` base. Days that a formula gives are rules, limited where needed to the years in which
 * they hold. Days that no rule here gives, such as those of the lunar calendar, are listed year by
 * year. Japan needs no list: weekday rules and functions of the year give its movable days.
 */
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/markettable.hpp"

namespace Zantor {

using namespace Holidays;

namespace {

// clang-format off

constexpr HolidayRule chinaRules[] = {
    newYearsDay,
    fixed(4, April).until(2008),      // Ching Ming
    days(1, 7, May).until(2007),      // Labour Day week
    fixed(9, June).until(2008),       // Tuen Ng
    fixed(15, September).until(2008), // Mid-Autumn
    days(1, 7, October).until(2007),  // National Day week
};

// An entry is one day, a span within a month, or a span across two: `{30, September, 7, October}`
// is eight days, both ends included. The list takes over where the rules above stop: Labour Day is
// a rule until 2007 and an entry from 2008. It also holds the days given in lieu, since
// `newYearsDay` is not moved here: 1 January 2005 was a Saturday, hence the 3rd.
constexpr YearList chinaYears[] = {
    {2004, {{19, 28, January}}},
    {2005, {{3, January}, {7, 15, February}}},
    {2006, {{2, 3, January}, {26, January, 3, February}}},
    {2007, {{1, 3, January}, {17, 25, February}, {31, December}}},
    {2008, {{6, 12, February}, {1, 2, May}, {29, September, 3, October}}},
    {2009, {{2, January}, {26, 30, January}, {6, April}, {1, May}, {28, 29, May}, {1, 8, October}}},
    {2010, {{15, 19, January}, {5, April}, {3, May}, {14, 16, June}, {22, 24, September}, {1, 7, October}}},
    {2011, {{3, January}, {2, 8, February}, {3, 5, April}, {2, May}, {4, 6, June}, {10, 12, September},
            {1, 7, October}}},
    {2012, {{2, 3, January}, {23, 28, January}, {2, 4, April}, {30, April, 1, May}, {22, 24, June},
            {30, September, 7, October}}},
    {2013, {{1, 3, January}, {11, 15, February}, {4, 5, April}, {29, April, 1, May}, {10, 12, June},
            {19, 20, September}, {1, 7, October}}},
};

constexpr MarketTable china[] = {
    {.name = "Shanghai stock exchange", .rules = chinaRules, .yearLists = chinaYears},
};

constexpr HolidayRule hongKongRules[] = {
    newYearsDay.moved(weekendToMonday),
    goodFriday,
    easterMonday,
    mayDay.moved(weekendToMonday),
    fixed(1, July).moved(weekendToMonday),    // SAR Establishment Day
    fixed(1, October).moved(weekendToMonday), // National Day
    christmas,
    boxingDay,
};

// Holds what the rules cannot give, including days displaced by another holiday. In 2010 the rule
// for Easter Monday gives 5 April and the list adds the 6th; in 2011 Christmas was a Sunday and
// Boxing Day a Monday, so the list adds 27 December.
constexpr YearList hongKongYears[] = {
    {2004, {{22, 23, January}, {5, April}, {26, May}, {22, June}, {29, September}}},
    {2005, {{9, 11, February}, {5, April}, {16, May}, {19, September}, {11, October}}},
    {2006, {{30, 31, January}, {5, April}, {5, May}, {31, May}, {30, October}}},
    {2007, {{19, 20, February}, {5, April}, {24, May}, {19, June}, {26, September}, {19, October}}},
    {2008, {{7, 8, February}, {4, April}, {12, May}, {9, June}, {15, September}, {7, October}}},
    {2009, {{26, 28, January}, {28, May}, {26, October}}},
    {2010, {{15, 16, February}, {6, April}, {21, May}, {16, June}, {23, September}}},
    {2011, {{3, 4, February}, {5, April}, {10, May}, {6, June}, {13, September}, {5, October}, {27, December}}},
    {2012, {{23, 25, January}, {4, April}, {10, May}, {23, October}}},
    {2013, {{11, 13, February}, {4, April}, {17, May}, {12, June}, {20, September}, {14, October}}},
    {2014, {{31, January}, {3, February}, {6, May}, {2, June}, {9, September}, {2, October}}},
};

constexpr MarketTable hongKong[] = {
    {.name = "Hong Kong stock exchange", .rules = hongKongRules, .yearLists = hongKongYears},
};

/// The equinox falls on `dayIn2000` of its month in 2000. It drifts by the tropical year's excess over 365 days, and
/// every leap day takes one day back.
Date equinox(Real dayIn2000, Month month, Year year) {
    // Counts the leap days up to and including year `y`. A leap year's own day belongs in the
    // count, because 29 February comes before both equinoxes.
    const auto leapDaysUpTo = [](Year y) { return y / 4 - y / 100 + y / 400; };
    const Integer leapDays = leapDaysUpTo(year) - leapDaysUpTo(2000);
    // The cast drops the fraction. For March 2024: 20.69115 + 24 × 0.242194 − 6 = 20.50, so the
    // 20th. Before 2000 `leapDays` is zero or negative: for March 1999, 20.69115 − 0.242194 + 1 =
    // 21.45, so the 21st.
    return Date(static_cast<Day>(dayIn2000 + (year - 2000) * 0.242194 - leapDays), month, year);
}

Date vernalEquinox(Year year) {
    return equinox(20.69115, March, year);
}

Date autumnalEquinox(Year year) {
    return equinox(23.09, September, year);
}

/// A single day between Respect for the Aged Day and the autumnal equinox.
Date septemberBridge(Year year) {
    const Date dayAfter = Date::nthWeekday(3, Monday, September, year) + 1;
    // In 2009 the third Monday was the 21st and the equinox the 23rd, so the 22nd is closed. In
    // 2010 they were the 20th and the 23rd, two days lie between, and the null date stands for no
    // holiday.
    return dayAfter + 1 == autumnalEquinox(year) ? dayAfter : Date();
}

// A holiday that changed its form has one rule for each period, and the years must meet without
// overlap: Marine Day is 20 July until 2002 and a Monday from 2003. 3 to 5 May are not moved;
// instead 6 May is closed when it is a Monday, Tuesday or Wednesday, which is when the 5th, 4th or
// 3rd is a Sunday. The table keeps only the addresses of the functions above, so it can be
// constant although they are not.
constexpr HolidayRule japanRules[] = {
    days(1, 3, January),                                          // New Year
    fixed(15, January).moved(sundayToMonday).until(1999),         // Coming of Age Day
    nth(2, Monday, January).from(2000),                           // Coming of Age Day
    fixed(11, February).moved(sundayToMonday),                    // National Foundation Day
    HolidayRule(vernalEquinox).moved(sundayToMonday),
    fixed(29, April).moved(sundayToMonday),                       // Greenery Day
    days(3, 5, May),                                              // Golden Week
    fixed(6, May).on({Monday, Tuesday, Wednesday}),               // For a Sunday in Golden Week
    fixed(20, July).moved(sundayToMonday).from(1996).until(2002), // Marine Day
    nth(3, Monday, July).from(2003),                              // Marine Day
    fixed(15, September).moved(sundayToMonday).until(2002),       // Respect for the Aged Day
    nth(3, Monday, September).from(2003),                         // Respect for the Aged Day
    HolidayRule(septemberBridge).from(2003),
    HolidayRule(autumnalEquinox).moved(sundayToMonday),
    fixed(10, October).moved(sundayToMonday).until(1999),         // Health and Sports Day
    nth(2, Monday, October).from(2000),                           // Health and Sports Day
    fixed(3, November).moved(sundayToMonday),                     // Culture Day
    fixed(23, November).moved(sundayToMonday),                    // Labour Thanksgiving Day
    fixed(23, December).moved(sundayToMonday).from(1989),         // Emperor's Birthday
    newYearsEve,
    fixed(10, April).in({1959}),                                  // Imperial wedding
    fixed(24, February).in({1989}),                               // Imperial funeral
    fixed(12, November).in({1990}),                               // Enthronement
    fixed(9, June).in({1993}),                                    // Imperial wedding
};
constexpr MarketTable japan[] = {{"Japan", japanRules}};

constexpr HolidayRule southKoreaRules[] = {
    newYearsDay,
    fixed(1, March),             // Independence Movement Day
    fixed(5, April).until(2005), // Arbour Day
    mayDay,
    fixed(5, May),               // Children's Day
    fixed(6, June),              // Memorial Day
    fixed(17, July).until(2007), // Constitution Day
    fixed(15, August),           // Liberation Day
    fixed(3, October),           // National Foundation Day
    christmas,
};
// Closes the last weekday of the year: 31 December 2005 was a Saturday, so Friday the 30th is
// closed.
constexpr HolidayRule krxRules[] = {newYearsEve.moved(weekendToFriday).from(2004).until(2014)};

constexpr YearList southKoreaYears[] = {
    {2004, {{21, 23, January}, {15, April}, {26, May}, {27, 29, September}}},
    {2005, {{8, 10, February}, {19, September}}},
    {2006, {{30, January}, {31, May}, {5, 6, October}}},
    {2007, {{19, February}, {24, May}, {24, 26, September}, {19, December}}},
    {2008, {{6, 8, February}, {9, April}, {12, May}, {15, September}}},
    {2009, {{26, 27, January}, {2, October}}},
    {2010, {{15, February}, {21, May}, {2, June}, {21, 23, September}}},
    {2011, {{2, 4, February}, {10, May}, {12, 13, September}}},
    {2012, {{23, 24, January}, {11, April}, {28, May}, {1, October}, {19, December}}},
    {2013, {{11, February}, {17, May}, {18, 20, September}, {9, October}}},
    {2014, {{30, 31, January}, {6, May}, {4, June}, {8, 10, September}, {9, October}}},
};

// Both markets share the rules and the year list; only the exchange adds `krxRules`. The first row
// names its members in order to skip the additional rules, while the second fills every place in
// order.
constexpr MarketTable southKorea[] = {
    {.name = "South-Korean settlement", .rules = southKoreaRules, .yearLists = southKoreaYears},
    {"South-Korea exchange", southKoreaRules, krxRules, southKoreaYears},
};

constexpr HolidayRule taiwanRules[] = {
    newYearsDay,
    fixed(28, February), // Peace Memorial Day
    mayDay,
    fixed(10, October),  // National Day
};

// The rules above are not moved off weekends, so a day in lieu has to be listed: 1 May 2005 was a
// Sunday, hence 2 May. Days that bridge to a weekend are here too, such as Monday 27 February
// 2012, before the holiday on the 28th.
constexpr YearList taiwanYears[] = {
    {2002, {{11, 15, February}, {5, April}}},
    {2003, {{31, January}, {3, 5, February}, {4, June}, {11, September}}},
    {2004, {{21, 26, January}, {22, June}, {28, September}}},
    {2005, {{7, 11, February}, {5, April}, {2, May}}},
    {2006, {{30, January, 3, February}, {5, April}, {31, May}, {6, October}}},
    {2007, {{19, 23, February}, {5, 6, April}, {18, 19, June}, {24, 25, September}}},
    {2008, {{4, 11, February}, {4, April}}},
    {2009, {{2, January}, {26, 30, January}, {28, 29, May}}},
    {2010, {{13, 21, January}, {5, April}, {22, September}}},
    {2011, {{2, 7, February}, {4, 5, April}, {2, May}, {6, June}, {12, September}}},
    {2012, {{23, 27, January}, {27, February}, {4, April}, {31, December}}},
    {2013, {{11, 15, February}, {4, 5, April}, {12, June}, {19, 20, September}}},
    {2014, {{28, January, 4, February}, {4, April}, {2, June}, {8, September}}},
};

constexpr MarketTable taiwan[] = {
    {.name = "Taiwan stock exchange", .rules = taiwanRules, .yearLists = taiwanYears},
};

// clang-format on

} // namespace

China::China(Market market) : Calendar(sharedCalendar<china>(market)) {}
HongKong::HongKong(Market market) : Calendar(sharedCalendar<hongKong>(market)) {}
Japan::Japan() : Calendar(sharedCalendar<japan>()) {}
SouthKorea::SouthKorea(Market market) : Calendar(sharedCalendar<southKorea>(market)) {}
// The market is accepted but not used, as the table has a single row.
Taiwan::Taiwan(Market) : Calendar(sharedCalendar<taiwan>()) {}

} // namespace Zantor
