/*
 * Tests holiday calendars, first against known dates and then for the arithmetic built on them.
 * Easter dates and whole-year lists come first, followed by a table of single days per market;
 * adjusting, advancing and counting are then checked on chosen weekends and month ends. Edits to a
 * market's holidays are shared by every calendar object of that market, so the test that makes
 * them has to undo them, or they would reach the other tests. Joint calendars are checked last,
 * both for holidays and for weekends.
 */
#include "tests/support/expectations.hpp"
#include "zt/time/calendars/holidayrule.hpp"
#include "zt/time/calendars/jointcalendar.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/nullcalendar.hpp"

#include <gmock/gmock.h>

namespace Zantor {
namespace {

/// From 20140505.
Date ymd(Integer digits) {
    // Splits the digits from the right: 20121015 gives day 15, month 10 and year 2012.
    return Date(digits % 100, static_cast<Month>(digits / 100 % 100), digits / 10000);
}

/// As month·100 + day.
std::vector<Integer> holidaysOf(const Calendar& calendar, Year year) {
    std::vector<Integer> days;
    // Both ends of the year are part of the search, and plain weekends are not listed, so a
    // holiday that falls on a Saturday or Sunday does not show up.
    for (const Date date : Calendar::holidayList(calendar, Date(1, January, year), Date(31, December, year)))
        days.push_back(100 * date.month() + date.dayOfMonth());
    return days;
}

TEST(Calendar, EasterFollowsBothComputi) {
    // Each row has a year and the day of the year of the western and the orthodox Easter Monday.
    // In 2000, a leap year, 115 is April 24th and 122 is May 1st.
    const Integer rows[][3] = {{1901, 98, 105}, {2000, 115, 122}, {2024, 92, 127}, {2100, 88, 123}, {2199, 105, 112}};
    for (const auto& [year, western, orthodox] : rows) {
        EXPECT_EQ(Holidays::westernEasterMonday(year).dayOfYear(), western);
        EXPECT_EQ(Holidays::orthodoxEasterMonday(year).dayOfYear(), orthodox);
    }
    // A wrong entry for any supported year would most likely shift the date off Monday, so the
    // weekday is a cheap check on all of them.
    for (Year year = Date::minYear; year <= Date::maxYear; ++year) {
        EXPECT_EQ(Holidays::westernEasterMonday(year).weekday(), Monday);
        EXPECT_EQ(Holidays::orthodoxEasterMonday(year).weekday(), Monday);
    }
}

TEST(Calendar, WholeYearsMatchThePublishedLists) {
    using testing::ElementsAre;
    // December 31st was an extra closing day in 2001; the table further down has the same day open
    // in 2002.
    EXPECT_THAT(holidaysOf(TARGET(), 2001), ElementsAre(101, 413, 416, 501, 1225, 1226, 1231));
    // Holidays on weekends move: July 4th was a Sunday and is observed on the 5th, and Christmas
    // was a Saturday and is observed on the 24th. June 11th was a single closure outside the
    // yearly rules.
    EXPECT_THAT(holidaysOf(UnitedStates(UnitedStates::NYSE), 2004),
                ElementsAre(101, 119, 216, 409, 531, 611, 705, 906, 1125, 1224));
    EXPECT_THAT(holidaysOf(UnitedKingdom(), 2012), ElementsAre(102, 406, 409, 507, 604, 605, 827, 1225, 1226));
    // September 22nd is closed only because it lies between two holidays, and May 6th stands in
    // for May 3rd, which was a Sunday.
    EXPECT_THAT(holidaysOf(Japan(), 2009), ElementsAre(101, 102, 112, 211, 320, 429, 504, 505, 506, 720, 921, 922, 923,
                                                       1012, 1103, 1123, 1223, 1231));
}

TEST(Calendar, MarketsKeepTheirParticularDays) {
    // Dates picked for rules with an exception: a holiday that moves, starts or ends in some year,
    // happens once, or holds in one market of a country but not in another. May 28th, 2012, for
    // example, is closed for Germany() and Euwax but open for Xetra.
    const struct {
        Calendar calendar;
        std::vector<Integer> closed, open;
    } markets[] = {
        {Argentina(), {20091224, 20101231, 20111230, 20121015}, {20091225, 20101230, 20141013}},
        {Australia(), {20090126, 20100426}, {20110103}},
        {Brazil(), {20100215, 20100216, 20100603}, {20100125, 20111230}},
        {Brazil(Brazil::Exchange), {20100125, 20111230, 20061229, 20071120}, {20061120}},
        {Canada(), {20080218, 20101111, 20120702}, {20070219}},
        {Canada(Canada::TSX), {20100524}, {20101111}},
        {China(), {20140101, 20100115, 20060502, 20080502, 20110404, 20071231}, {20140131, 20100215, 20080505}},
        {CzechRepublic(), {20040102, 20041231}, {20090102, 20101231}},
        {Denmark(), {20100430}, {20120501}},
        {Finland(), {20100618}, {20100625}},
        {Germany(), {20121003, 20120528, 20120607}, {}},
        {Germany(Germany::Xetra), {20121224}, {20121003, 20120528, 20120607}},
        {Germany(Germany::Euwax), {20120528}, {20121003, 20120607}},
        {HongKong(), {20110103, 20111227, 20150403}, {20150219}},
        {Hungary(), {20100315}, {20100402}},
        {Iceland(), {20110103, 20100422, 20100802}, {}},
        {India(), {20070126, 20070101}, {20160101}},
        {Indonesia(Indonesia::Unified), {20100513, 20081001}, {}},
        {Italy(), {20000602, 20100106}, {19990602, 20100402}},
        {Italy(Italy::Exchange), {20100402}, {20100106}},
        {Japan(), {20100322, 20150922, 19990115, 19970721, 19911223, 20080506}, {20000114, 19950720, 19881223}},
        {Japan(), {19900321, 19900924, 21000923}, {19900320, 21000318, 21000921}},
        {Mexico(), {20040205, 20070205, 20050321, 20060320}, {20080205, 20060321, 20051121}},
        {NewZealand(), {20110103, 20110104, 20100104}, {20100208}},
        {Norway(), {20100401}, {}},
        {Poland(), {20110106}, {20100106}},
        {Russia(), {20100108, 20100510, 20140224}, {20100402, 20100405}},
        {SaudiArabia(), {20120923, 20110226, 20140102}, {20091125, 20140104, 20140105}},
        {Singapore(), {20090810, 20100115}, {20110203, 20100215}},
        {Slovakia(), {20041227, 20051227, 20101224}, {20101227}},
        {SouthAfrica(), {20040414, 20090422, 20080428, 20101227}, {20101228}},
        {SouthKorea(), {20050405, 20070717, 20131009, 20120411}, {20060405, 20080717, 20101231, 20151009}},
        {SouthKorea(SouthKorea::KRX), {20101231, 20051230, 20061229, 20120411}, {20031231, 20151231}},
        {Sweden(), {20100625, 20121231}, {20100618, 20100401, 20120606}},
        {Switzerland(), {20120102, 20120801}, {}},
        {Taiwan(), {20121231, 20140228, 20100113}, {20150219}},
        {TARGET(), {20000421, 20000501, 19981231}, {19990402, 20021231, 19971226}},
        {Turkey(), {20140501, 20131028}, {20150717}},
        {Ukraine(), {20120416, 20120604, 20100503}, {20120409, 20090504}},
        {UnitedKingdom(), {20020603, 20110429, 19991231, 20101227, 20101228, 20110103}, {20020527}},
        {UnitedStates(), {20101231, 19970120, 20150703, 20101011}, {20100402}},
        {UnitedStates(UnitedStates::NYSE), {19801104, 19680612, 20010914}, {20101231, 19970120, 19841106, 19680605}},
        {UnitedStates(UnitedStates::GovernmentBond), {20100402, 20150703, 20101011}, {20101231}},
        {UnitedStates(UnitedStates::NERC), {20100705}, {20101231, 20100402, 20150703, 20101011}},
    };
    for (const auto& market : markets) {
        // The calendar and date are printed on failure, as nothing else tells which entry of the
        // table is wrong.
        for (const Integer date : market.closed)
            EXPECT_TRUE(market.calendar.isHoliday(ymd(date))) << market.calendar << " " << date;
        for (const Integer date : market.open)
            EXPECT_TRUE(market.calendar.isBusinessDay(ymd(date))) << market.calendar << " " << date;
    }
    // A number cast to the enumeration without being one of its markets must throw, not give a
    // calendar with no rules.
    EXPECT_FAILS(UnitedStates(UnitedStates::Market(4)), "unknown market");
    EXPECT_FAILS(Indonesia(Indonesia::Market(3)), "unknown market");
}

TEST(Calendar, AdjustsAndAdvances) {
    const TARGET calendar;
    const Date saturday = ymd(20140531);
    const Date sunday = ymd(20140601);
    EXPECT_EQ(calendar.adjust(saturday, Following), ymd(20140602));
    // Following would give June 2nd, in the next month, so the modified rule goes back to Friday,
    // May 30th. ModifiedPreceding does the mirror image from Sunday, June 1st.
    EXPECT_EQ(calendar.adjust(saturday, ModifiedFollowing), ymd(20140530));
    EXPECT_EQ(calendar.adjust(sunday, Preceding), ymd(20140530));
    EXPECT_EQ(calendar.adjust(sunday, ModifiedPreceding), ymd(20140602));
    // Moving by days counts business days, and the convention has no say: one day on from Saturday
    // is Monday even with Preceding.
    EXPECT_EQ(calendar.advance(saturday, 1, Days, Preceding), ymd(20140602));
    // Zero days is a plain adjustment, and here the convention does decide.
    EXPECT_EQ(calendar.advance(saturday, 0, Days, Preceding), ymd(20140530));
    EXPECT_EQ(calendar.advance(ymd(20140228), 3, Months), ymd(20140528));
    // February 28th is the last business day of its month, so with the end-of-month flag the
    // result is the last business day of May, the 30th, since the 31st is a Saturday.
    EXPECT_EQ(calendar.advance(ymd(20140228), 3, Months, Following, true), ymd(20140530));
    // The end-of-month flag has no effect on weeks.
    EXPECT_EQ(calendar.advance(ymd(20140228), 1, Weeks, Following, true), ymd(20140307));

    // This value has no positive counterpart in the type, so negating it would overflow. The call
    // has to end at the lower bound of dates instead.
    EXPECT_FAILS(calendar.advance(saturday, std::numeric_limits<Integer>::min(), Days), "year 1900 out of bounds");
    EXPECT_FAILS(calendar.isBusinessDay(Date()), "null date");
    EXPECT_FAILS(Calendar().adjust(saturday), "empty calendar: no implementation provided");
    // The range needs a start before its end; equal dates are refused.
    EXPECT_FAILS(Calendar::holidayList(calendar, sunday, sunday), "must be earlier than 'to' date (June 1st, 2014)");
}

TEST(Calendar, CountingUndoesAdvancing) {
    const UnitedKingdom calendar;
    // The start has to be a business day, or counting would not return n; stepping by one business
    // day keeps it so. The range covers Easter and the extra holidays of June 2012, and negative n
    // checks counting backwards.
    for (Date start = ymd(20120301); start < ymd(20120615); start = calendar.advance(start, 1, Days))
        for (const Integer n : {-300, -46, -1, 1, 2, 45, 46, 1000})
            ASSERT_EQ(calendar.businessDaysBetween(start, calendar.advance(start, n, Days)), n) << start;

    const Date monday = ymd(20140707);
    // The five days of the first week and the Monday after it, as both ends count.
    EXPECT_EQ(calendar.businessDaysBetween(monday, monday + 7, true, true), 6);
    // Reversed dates give a negative count. Without either Monday, four days from Tuesday to
    // Friday remain.
    EXPECT_EQ(calendar.businessDaysBetween(monday + 7, monday, false, false), -4);
    // The start is a Saturday and adds nothing, while the Monday at the other end is included,
    // which gives the whole week.
    EXPECT_EQ(calendar.businessDaysBetween(monday + 5, monday, false, true), -5);
    // Equal dates give zero even when both ends are to be included.
    EXPECT_EQ(calendar.businessDaysBetween(monday, monday, true, true), 0);
    // From 1901 to 2199 there are 299 years of 365 days and 73 leap days, as 2100 has none: 109135
    // + 73.
    EXPECT_EQ(NullCalendar().businessDaysBetween(Date::minDate(), Date::maxDate(), true, true), 109208);
}

TEST(Calendar, EditsReachTheWholeMarketAndItsJoints) {
    const Date tuesday = ymd(20140708);
    const Date sunday = ymd(20140706);
    UnitedStates nyse(UnitedStates::NYSE);
    JointCalendar joint(nyse, TARGET());
    ASSERT_TRUE(joint.isBusinessDay(tuesday));

    // Both kinds of edit are made: a working day is closed and a weekend day is opened. A second
    // object for the same exchange must see them, as must the joint calendar built beforehand,
    // while the settlement calendar must not.
    nyse.addHoliday(tuesday);
    nyse.removeHoliday(sunday);
    EXPECT_TRUE(UnitedStates(UnitedStates::NYSE).isHoliday(tuesday));
    EXPECT_TRUE(nyse.isBusinessDay(sunday));
    EXPECT_TRUE(UnitedStates().isBusinessDay(tuesday));
    EXPECT_TRUE(joint.isHoliday(tuesday));

    // Undoes both edits, since they outlive the objects in this test. The count of 5 for the week
    // shows that the usual rules are back.
    nyse.removeHoliday(tuesday);
    nyse.addHoliday(sunday);
    EXPECT_EQ(nyse.businessDaysBetween(sunday, sunday + 7), 5);
    // An edit to a joint calendar stays with it: neither its markets nor a new joint calendar of
    // the same markets is affected.
    joint.addHoliday(tuesday);
    EXPECT_TRUE(joint.isHoliday(tuesday));
    EXPECT_TRUE(JointCalendar(nyse, TARGET()).isBusinessDay(tuesday));

    // Edits to a NullCalendar do not carry over to another one, unlike those to a market.
    NullCalendar().addHoliday(tuesday);
    EXPECT_TRUE(NullCalendar().isBusinessDay(tuesday));
}

TEST(JointCalendar, IntersectsOrUnitesBusinessDays) {
    const JointCalendar all({TARGET(), UnitedKingdom(), SaudiArabia()}, JoinHolidays);
    const JointCalendar any(TARGET(), UnitedKingdom(), JoinBusinessDays);
    // May 5th, 2014 is a holiday in the United Kingdom and a working day for TARGET. Joining
    // holidays closes the day, and joining business days keeps it open.
    const Date bankHoliday = ymd(20140505);
    EXPECT_EQ(all.name(), "JoinHolidays(TARGET, UK settlement, Tadawul)");
    EXPECT_TRUE(all.isHoliday(bankHoliday));
    EXPECT_TRUE(any.isBusinessDay(bankHoliday));
    EXPECT_TRUE(any.isHoliday(ymd(20141225)));
    // Weekends are joined by the same rule. Thursday is a weekend day in the Saudi calendar, which
    // is enough when holidays are joined.
    EXPECT_TRUE(all.isWeekend(Thursday));
    // When business days are joined, a day must be a weekend in every market, and the Saudi one
    // works on Sundays.
    EXPECT_FALSE(JointCalendar(TARGET(), SaudiArabia(), JoinBusinessDays).isWeekend(Sunday));
}

} // namespace
} // namespace Zantor
