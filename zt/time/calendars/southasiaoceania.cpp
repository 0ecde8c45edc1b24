/*
 * Builds calendars for five markets from holidays that a formula can give and, for India,
 * Indonesia and Singapore, also from dates listed year by year. A MarketTable row ties the rules
 * and lists to a name; the constructors pass the table to sharedCalendar and its result to the
 * Calendar base. A holiday that recurs by formula belongs in the rules, one whose date must be
 * looked up in the year list.
 */
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/markettable.hpp"

namespace Zantor {

using namespace Holidays;

namespace {

// clang-format off

constexpr HolidayRule australiaRules[] = {
    newYearsDay,
    fixed(26, January).moved(weekendToMonday), // Australia Day
    goodFriday,
    easterMonday,
    fixed(25, April).moved(sundayToMonday),    // ANZAC Day
    nth(2, Monday, June),                      // Queen's birthday
    nth(1, Monday, August),                    // Bank holiday
    nth(1, Monday, October),                   // Labour Day
    christmas.moved(weekendTwoDaysOn),
    boxingDay.moved(weekendTwoDaysOn),
};
// Christmas and Boxing Day move two days on, not to Monday, so that they cannot meet: in 2010
// Saturday 25 December becomes Monday 27 and Sunday 26 becomes Tuesday 28. In 2011 Sunday 25
// becomes Tuesday 27, past Boxing Day on Monday 26. ANZAC Day moves from a Sunday only: Saturday
// 25 April 2009 stays, Sunday 25 April 2010 gives Monday 26.
constexpr MarketTable australia[] = {{"Australia", australiaRules}};

// None of these rules moves off a weekend. New Year's Day is not among them; 1 January comes in
// through the year list, which has it for 2007 and 2010.
constexpr HolidayRule indiaRules[] = {
    fixed(26, January), // Republic Day
    goodFriday,
    fixed(14, April),   // Ambedkar Jayanti
    mayDay,
    fixed(15, August),  // Independence Day
    fixed(2, October),  // Gandhi Jayanti
    christmas,
};

// An entry is a day and a month, or a first day, a last day and a month: {10, 11, March} in 2009
// is 10 and 11 March. Holidays that the rules already give are not repeated here.
constexpr YearList indiaYears[] = {
    {2005, {{21, January}, {7, September}, {12, October}, {1, November}, {3, November}, {15, November}}},
    {2006, {{11, January}, {9, February}, {15, March}, {6, April}, {11, April}, {24, 25, October}}},
    {2007, {{1, January}, {30, January}, {16, February}, {27, March}, {2, May}, {9, November}, {21, December}}},
    {2008, {{6, March}, {20, March}, {18, April}, {19, May}, {3, September}, {9, October}, {28, October}, {30, October},
            {13, November}, {9, December}}},
    {2009, {{8, January}, {23, February}, {10, 11, March}, {3, April}, {7, April}, {21, September}, {28, September},
            {19, October}, {2, November}, {28, December}}},
    {2010, {{1, January}, {12, February}, {1, March}, {24, March}, {10, September}, {5, November}, {17, November},
            {17, December}}},
    {2011, {{2, March}, {12, April}, {31, August}, {1, September}, {6, October}, {26, October}, {27, October},
            {7, November}, {10, November}, {6, December}}},
    {2012, {{20, February}, {8, March}, {5, April}, {20, August}, {19, September}, {24, October}, {14, November},
            {28, November}}},
    {2013, {{27, March}, {19, April}, {24, April}, {9, August}, {9, September}, {16, October}, {4, November},
            {14, November}}},
    {2014, {{27, February}, {17, March}, {8, April}, {29, July}, {29, August}, {3, October}, {6, October},
            {24, October}, {4, November}, {6, November}}},
};

// The members are named because the third positional value of a row is a second rule list, as in
// the German table; the year lists have to be addressed by name to skip it.
constexpr MarketTable india[] = {
    {.name = "National Stock Exchange of India", .rules = indiaRules, .yearLists = indiaYears},
};

constexpr HolidayRule indonesiaRules[] = {
    newYearsDay,
    goodFriday,
    ascensionDay,
    fixed(17, August), // Independence Day
    christmas,
};

// Spans include both ends and may cross a month: {30, September, 3, October} in 2008 is four days.
// Days next to a rule's holiday are listed too, such as 18 May 2007, the day after Ascension Day.
// 1 May is an entry of 2014 alone, as no rule gives it.
constexpr YearList indonesiaYears[] = {
    {2005, {{21, January}, {9, 10, February}, {11, March}, {22, April}, {24, May}, {2, September}, {2, 8, November},
            {26, December}}},
    {2006, {{10, January}, {31, January}, {30, March}, {10, April}, {21, August}, {23, 27, October}}},
    {2007, {{19, March}, {18, May}, {1, June}, {12, 16, October}, {24, October}, {20, December}}},
    {2008, {{10, 11, January}, {7, 8, February}, {7, March}, {20, March}, {20, May}, {30, July}, {18, August},
            {30, September, 3, October}, {8, December}, {29, December}, {31, December}}},
    {2009, {{2, January}, {26, January}, {9, March}, {26, March}, {9, April}, {20, July}, {18, 23, September},
            {27, November}, {18, December}, {24, December}, {31, December}}},
    {2010, {{26, February}, {16, March}, {28, May}, {8, 14, September}, {17, November}, {7, December}, {24, December},
            {31, December}}},
    {2011, {{3, February}, {15, February}, {17, May}, {29, June}, {29, August, 2, September}, {26, December}}},
    {2012, {{23, January}, {23, March}, {20, 22, August}, {26, October}, {15, 16, November}, {24, December},
            {31, December}}},
    {2013, {{24, January}, {12, March}, {6, June}, {5, 9, August}, {14, 15, October}, {5, November}, {26, December},
            {31, December}}},
    {2014, {{14, January}, {31, January}, {31, March}, {1, May}, {15, May}, {27, May}, {28, July, 1, August},
            {26, December}, {31, December}}},
};

constexpr MarketTable indonesia[] = {
    {.name = "Jakarta stock exchange", .rules = indonesiaRules, .yearLists = indonesiaYears},
};

// The two New Year days move as a pair, like Christmas and Boxing Day: in 2011 Saturday 1 January
// becomes Monday 3 and Sunday 2 becomes Tuesday 4. Anniversary Day falls from 19 to 25 January,
// seven days that hold one Monday, so 20 January in 2014.
constexpr HolidayRule newZealandRules[] = {
    days(1, 2, January).moved(weekendTwoDaysOn), // New Year
    firstFrom(19, January, Monday),              // Anniversary Day
    fixed(6, February),                          // Waitangi Day
    goodFriday,
    easterMonday,
    fixed(25, April),                            // ANZAC Day
    nth(1, Monday, June),                        // Queen's birthday
    nth(4, Monday, October),                     // Labour Day
    christmas.moved(weekendTwoDaysOn),
    boxingDay.moved(weekendTwoDaysOn),
};
constexpr MarketTable newZealand[] = {{"New Zealand", newZealandRules}};

constexpr HolidayRule singaporeRules[] = {
    newYearsDay.moved(sundayToMonday),
    goodFriday,
    mayDay,
    fixed(9, August).moved(sundayToMonday), // National Day
    christmas,
};

// The dates are those on which the holiday is kept, which may differ from the feast itself:
// Chinese New Year 2013 began on Sunday 10 February, and the list has 11 and 12 February.
constexpr YearList singaporeYears[] = {
    {2004, {{22, 23, January}, {2, February}, {2, June}, {11, November}, {15, November}}},
    {2005, {{21, January}, {9, 10, February}, {1, November}, {3, November}}},
    {2006, {{10, January}, {30, January}, {31, January}, {12, May}, {24, October}}},
    {2007, {{2, January}, {19, 20, February}, {31, May}, {8, November}, {20, December}}},
    {2008, {{7, 8, February}, {1, October}, {28, October}, {8, December}}},
    {2009, {{26, 27, January}, {21, September}, {16, November}, {27, November}}},
    {2010, {{15, January}, {28, May}, {10, September}, {5, November}, {17, November}}},
    {2012, {{23, 24, January}, {20, August}, {26, October}, {13, November}}},
    {2013, {{11, 12, February}, {24, May}, {8, August}, {15, October}}},
    {2014, {{31, January}, {13, May}, {28, July}, {6, October}, {23, October}}},
};

constexpr MarketTable singapore[] = {
    {.name = "Singapore exchange", .rules = singaporeRules, .yearLists = singaporeYears},
};

// clang-format on

} // namespace

Australia::Australia() : Calendar(sharedCalendar<australia>()) {}
India::India(Market) : Calendar(sharedCalendar<india>()) {}
// The table has a single row, so JSX and Unified are turned into BEJ before the lookup; another
// value is passed on as it is.
Indonesia::Indonesia(Market market)
    : Calendar(sharedCalendar<indonesia>(market == JSX || market == Unified ? BEJ : market)) {}
NewZealand::NewZealand() : Calendar(sharedCalendar<newZealand>()) {}
Singapore::Singapore(Market) : Calendar(sharedCalendar<singapore>()) {}

} // namespace Zantor
