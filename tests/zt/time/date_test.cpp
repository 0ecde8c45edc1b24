/*
 * Checks calendar dates over their whole span, then what is built on them: packed dates, periods,
 * IMM and ECB dates, along with time grids and closeness of numbers. Expected values are literals,
 * except in the calendar sweep, where std::chrono supplies them. Refusals are checked by the text
 * of the failure, so rewording a message breaks tests here. The ECB test edits a list held by the
 * library, outside the test, and has to leave it as it was.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/comparison.hpp"
#include "zt/time/date.hpp"
#include "zt/time/ecb.hpp"
#include "zt/time/imm.hpp"
#include "zt/time/packeddates.hpp"
#include "zt/time/periodparser.hpp"
#include "zt/timegrid.hpp"

#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <string>

namespace Zantor {
namespace {

using PeriodParser::parse;
using testing::PrintToString;

TEST(Date, EverySerialAgreesWithTheStandardCalendar) {
    for (Integer serial = Date::minSerial; serial <= Date::maxSerial; ++serial) {
        // sys_days counts from 1 January 1970, which is serial 25569; the first serial, 367,
        // becomes -25202 days, or 1 January 1901.
        const std::chrono::sys_days days{std::chrono::days(serial - 25569)};
        const std::chrono::year_month_day expected(days);
        const Date date(serial);
        const auto [year, month, day] = date.yearMonthDay();
        ASSERT_EQ(expected, std::chrono::year(year) / Integer{month} / day) << serial;
        ASSERT_EQ(std::chrono::weekday(days), std::chrono::weekday(date.weekday() - Sunday)) << serial;
        ASSERT_EQ(Date(day, month, year), date);
        ASSERT_EQ(Date(1, January, year) + (date.dayOfYear() - 1), date);
    }
    // Serials below 367 leave room for 366 days in 1900, which agrees with its being leap here,
    // although the Gregorian calendar gives that year no 29 February.
    EXPECT_TRUE(Date::isLeap(1900));
}

TEST(Date, MovesByMonthsAndToWeekdays) {
    EXPECT_EQ(Date(31, January, 2012) + 1 * Months, Date(29, February, 2012));
    EXPECT_EQ(Date(29, February, 2012) + 1 * Years, Date(28, February, 2013));
    EXPECT_EQ(Date(15, January, 2012) - 13 * Months, Date(15, December, 2010));
    EXPECT_EQ(Date::endOfMonth(Date(3, February, 2100)), Date(28, February, 2100));
    // 15 January 2002 is a Tuesday: Friday is three days on, while asking for Tuesday gives the
    // date itself, since the search includes its starting point.
    EXPECT_EQ(Date::nextWeekday(Date(15, January, 2002), Friday), Date(18, January, 2002));
    EXPECT_EQ(Date::nextWeekday(Date(15, January, 2002), Tuesday), Date(15, January, 2002));
    EXPECT_EQ(Date::nthWeekday(4, Thursday, March, 1998), Date(26, March, 1998));
    EXPECT_EQ(PrintToString(Date(5, May, 2014)), "May 5th, 2014");
    EXPECT_EQ(PrintToString(asIsoDate(Date(5, May, 2014))), "2014-05-05");
}

// A move past the span of dates says from where and by how much it moved, so that the period that moved it can be told
// from others: by its length in months for months and years, in days for days and weeks, either way.
TEST(Date, AMoveOutOfItsRangeSaysWhatMoved) {
    const Date from(13, March, 2014);
    // Gives the exception itself so that its fields can be read. A move that succeeds and one that
    // fails with some other Error both give nullopt.
    const auto failureOf = [](const auto& move) -> std::optional<DateOutOfRange> {
        try {
            move();
        } catch (const DateOutOfRange& e) {
            return e;
        } catch (const Error&) {
        }
        return std::nullopt;
    };
    const std::optional<DateOutOfRange> years = failureOf([&] { return from + 298 * Years; });
    ASSERT_TRUE(years);
    EXPECT_EQ(years->from(), from);
    EXPECT_EQ(years->length(), 298);
    EXPECT_EQ(years->units(), Years);
    EXPECT_STREQ(years->what(), "year 2312 out of bounds. It must be in [1901,2199]");
    for (const Period period : {298 * Years, 3576 * Months, -298 * Years})
        EXPECT_TRUE(years->isBy(period)) << period;
    for (const Period period : {297 * Years, 298 * Days, 0 * Years})
        EXPECT_FALSE(years->isBy(period)) << period;

    // 6000 weeks are 42000 days, about 115 years, so the move reaches 1899. The length stays as it
    // was given, while isBy compares in days.
    const std::optional<DateOutOfRange> back = failureOf([&] { return from - 6000 * Weeks; });
    ASSERT_TRUE(back);
    EXPECT_EQ(back->length(), -6000);
    EXPECT_STREQ(back->what(), "year 1899 out of bounds. It must be in [1901,2199]");
    EXPECT_TRUE(back->isBy(42000 * Days));
    EXPECT_FALSE(back->isBy(6000 * Months));
    // Within the span, or a date that is not there to move, is no such failure.
    EXPECT_FALSE(failureOf([&] { return from + 185 * Years; }));
    EXPECT_FALSE(failureOf([&] { return Date() + 1 * Years; }));
}

// The ends of the span are dates like any other: a move by days or weeks may land on them.
TEST(Date, AMoveByDaysOrWeeksMayLandOnAnEndOfItsRange) {
    const Date first = Date::minDate(), last = Date::maxDate();
    EXPECT_EQ(Date(30, December, 2199) + 1 * Days, last);
    EXPECT_EQ(Date(24, December, 2199) + 1 * Weeks, last);
    EXPECT_EQ(Date(2, January, 1901) - 1 * Days, first);
    EXPECT_EQ(Date(8, January, 1901) - 1 * Weeks, first);
    EXPECT_EQ(first + (last - first) * Days, last);
    EXPECT_EQ(last - (last - first) * Days, first);
}

TEST(Date, RefusesToLeaveItsRange) {
    const Date date(5, May, 2014);
    // This value has no positive counterpart in 32 bits, so subtracting that many years needs
    // wider arithmetic: 2014 + 2147483648 = 2147485662 is the year the message must show.
    constexpr Integer lowest = std::numeric_limits<Integer>::min();
    // A move says the year that it reaches, by days as by months; a serial number given says itself.
    EXPECT_FAILS(Date::maxDate() + 1, "year 2200 out of bounds. It must be in [1901,2199]");
    EXPECT_FAILS(Date::minDate() - 1, "year 1900 out of bounds");
    EXPECT_FAILS(Date(109575), "Date's serial number (109575) outside allowed range [367-109574], i.e. "
                               "[January 1st, 1901-December 31st, 2199]");
    // In 32 bits, these weeks would wrap round to three days.
    EXPECT_FAILS(date + 613566757 * Weeks, "year 11761235 out of bounds");
    EXPECT_FAILS(date - Period(lowest, Years), "year 2147485662 out of bounds. It must be in [1901,2199]");
    EXPECT_FAILS(Date::minDate() - 1 * Months, "year 1900 out of bounds");
    EXPECT_FAILS(Date(1, January, 2200), "year 2200 out of bound. It must be in [1901,2199]");
    EXPECT_FAILS(Date(1, Month(13), 2000), "month 13 outside January-December range [1,12]");
    EXPECT_FAILS(Date::nthWeekday(5, Friday, June, 2014), "day outside month (6) day-range [1,30]");
    EXPECT_FAILS(Date::isLeap(2201), "year outside valid range");
    EXPECT_FAILS(Date().month(), "null date");
}

// Three dates in one word come back as they went in, at the ends of the span of dates, the null date among them, in
// every place.
TEST(PackedDates, GiveBackEachDateAsItWasGiven) {
    const Date first(1, January, 1901);
    const Date last(31, December, 2199);
    ASSERT_EQ(first, Date::minDate());
    ASSERT_EQ(last, Date::maxDate());
    // In the first three rows the first date, the last date and the null date each pass through
    // all three places. Rows of equal extremes show whether one place spills into its neighbour.
    const Date cases[][3] = {
        {first, last, Date()}, {last, Date(), first},    {Date(), first, last},
        {last, last, last},    {Date(), Date(), Date()}, {Date(17, March, 2014), first + 1, last - 1},
    };
    for (const auto& dates : cases) {
        const PackedDates packed(dates[0], dates[1], dates[2]);
        for (Size i = 0; i < 3; ++i) {
            SCOPED_TRACE(PrintToString(dates[i]) + " at " + std::to_string(i));
            EXPECT_EQ(packed[i], dates[i]);
            EXPECT_EQ(packed[i].isNull(), dates[i].isNull());
        }
    }
    EXPECT_TRUE(PackedDates()[1].isNull());
}

TEST(Period, ParsesAddsAndPrints) {
    // The length and units are what the parser stores, shortForm what printing makes of it: 24M
    // stays 24 months but prints as 2Y. Terms are added with their signs, so 1Y-1M is 12 - 1 = 11
    // months, and zero terms of other units, as in 0D3M0W, do no harm.
    const struct {
        const char* text;
        Integer length;
        TimeUnit units;
        const char* shortForm;
    } cases[] = {{"3m", 3, Months, "3M"},      {"+5D", 5, Days, "5D"},       {"-14d", -14, Days, "-14D"},
                 {"1Y6M", 18, Months, "1Y6M"}, {"1Y-1M", 11, Months, "11M"}, {"2W3D", 17, Days, "2W3D"},
                 {"0D3M0W", 3, Months, "3M"},  {"24M", 24, Months, "2Y"},    {"0Y", 0, Years, "0Y"}};
    for (const auto& c : cases) {
        const Period period = parse(c.text);
        EXPECT_EQ(period.length(), c.length) << c.text;
        EXPECT_EQ(period.units(), c.units) << c.text;
        EXPECT_EQ(PrintToString(period), c.shortForm);
    }
    EXPECT_EQ(parse("14D").normalized().units(), Weeks);
    EXPECT_EQ(parse("18M").normalized().units(), Months);

    // Counts beyond 32 bits must be read in a wider form, or the message could not quote them. In
    // the last row 2000000000 fits by itself, but 2000000000 * 12 months does not.
    const std::pair<const char*, const char*> failures[] = {
        {"3", "period string length must be at least 2"},
        {"M3", "unknown 'M3' unit"},
        {"MM", "unknown 'MM' unit"},
        {"3MM", "'3MM' is no period: its unit 'M' follows no number"},
        {"5YY", "'5YY' is no period: its unit 'Y' follows no number"},
        {"1Y6MD", "'1Y6MD' is no period: its unit 'D' follows no number"},
        {"xM", "no numbers of Months provided"},
        {"3 M", "'3 M' is no period: '3 ' is no whole number of Months"},
        {"1.5Y", "'1.5Y' is no period: '1.5' is no whole number of Years"},
        {"+-3D", "'+-3D' is no period: '+-3' is no whole number of Days"},
        {"99999999999D",
         "'99999999999D' is no period: its count, 99999999999, is more than a period holds, 2147483647"},
        {"-2147483649W", "its count, -2147483649, is more than a period holds, -2147483648"},
        {"1Y2M3D", "impossible addition between 1Y2M and 3D"},
        {"2000000000Y1M", "out of range"}};
    for (const auto& failure : failures)
        EXPECT_FAILS(parse(failure.first), failure.second);
}

// A month has 28 to 31 days, so it is surely longer than 27 days and surely shorter than 32; at 30
// the comparison fails instead of picking an answer.
TEST(Period, ComparesOnlyWhatIsCertain) {
    EXPECT_EQ(12 * Months, 1 * Years);
    EXPECT_LT(1 * Months, 32 * Days);
    EXPECT_GT(1 * Months, 27 * Days);
    EXPECT_LT(-1 * Months, -27 * Days);
    EXPECT_LT(0 * Years, 1 * Days);
    // 2000000000 years are 24000000000 months, beyond 32 bits, so bringing both sides to one unit
    // must not wrap.
    EXPECT_LT(1 * Months, 2000000000 * Years);
    EXPECT_FAILS(1 * Months < 30 * Days, "undecidable comparison between 1M and 4W2D");
    EXPECT_FAILS(-1 * Months < -30 * Days, "undecidable comparison");
}

TEST(Period, ConvertsToAndFromFrequencies) {
    for (const Frequency frequency : {NoFrequency, Once, Annual, Semiannual, EveryFourthMonth, Quarterly, Bimonthly,
                                      Monthly, EveryFourthWeek, Biweekly, Weekly, Daily})
        EXPECT_EQ(Period(frequency).frequency(), frequency);
    EXPECT_EQ(parse("-3M").frequency(), Quarterly);
    // Periods with no frequency of their own give OtherFrequency instead of failing. 7D is among
    // them, though it is as long as a week, so days are not turned into weeks first.
    for (const char* text : {"5M", "24M", "2Y", "3W", "7D"})
        EXPECT_EQ(parse(text).frequency(), OtherFrequency) << text;
    EXPECT_FAILS(Period(OtherFrequency), "unknown frequency");
}

TEST(IMM, FindsDatesAndCodes) {
    const Date reference(5, May, 2014);
    const Date june(18, June, 2014);
    // By default the search looks only at March, June, September and December; with false it takes
    // the third Wednesday of any month, here 21 May.
    EXPECT_EQ(IMM::nextDate(reference), june);
    EXPECT_EQ(IMM::nextDate(reference, false), Date(21, May, 2014));
    EXPECT_EQ(IMM::nextDate(june), Date(17, September, 2014));
    EXPECT_EQ(IMM::nextCode(Date(20, December, 2014), false), "F5");
    EXPECT_EQ(IMM::date("m4", june), june);
    // A code has one digit for the year and means the first such date not before the reference:
    // March 2014 is past on 5 May 2014, hence 2024. For H0 from 1901, the year 1900 is already
    // past, hence 1910.
    EXPECT_EQ(IMM::date("H4", reference), Date(20, March, 2024));
    EXPECT_EQ(IMM::date("H0", Date::minDate()), Date(16, March, 1910));
    EXPECT_FALSE(IMM::isIMMcode("F4"));
    EXPECT_FAILS(IMM::date("A4"), "A4 is not a valid IMM code");
    EXPECT_FAILS(IMM::code(reference), "May 5th, 2014 is not an IMM date");
}

TEST(ECB, SearchesAnEditableListThatReturnsWhenEmptied) {
    const Date reference(5, May, 2014);
    const Date last(11, December, 2013);
    EXPECT_EQ(ECB::nextDate(Date(20, January, 2010)), Date(10, February, 2010));
    EXPECT_EQ(ECB::date("jun12", reference), Date(13, June, 2012));
    // The list knows nothing before its first date: a month before it, or a search that starts more than a day
    // before it, might meet a date that the list does not hold.
    const Date first(19, January, 2005);
    EXPECT_EQ(ECB::date(January, 2005), first);
    EXPECT_EQ(ECB::nextDate(first - 1), first);
    // The two digits take the century of the reference date: from 1999, 01 means 1901 and 00 means
    // 1900. No Date can lie in 1900, yet the refusal still has to speak of the list.
    EXPECT_FAILS(
        ECB::date("JAN01", Date(1, May, 1999)),
        "January 1901 is before the first known ECB date, January 19th, 2005: ECB dates before it are unknown");
    EXPECT_FAILS(ECB::date("JAN00", Date(1, May, 1999)), "January 1900 is before the first known ECB date");
    EXPECT_FAILS(ECB::date(December, 2004), "December 2004 is before the first known ECB date");
    EXPECT_FAILS(ECB::date(January, 2014),
                 "January 2014 is after the last known ECB date, December 11th, 2013: ECB dates after it are unknown");
    EXPECT_FAILS(ECB::nextDate(first - 2), "ECB dates before January 19th, 2005 are unknown");
    EXPECT_FAILS(ECB::nextDates(first - 2), "ECB dates before January 19th, 2005 are unknown");
    EXPECT_EQ(ECB::code(Date(6, December, 2005)), "DEC05");
    EXPECT_EQ(ECB::nextCode("nov07"), "DEC07");
    EXPECT_FAILS(ECB::nextCode("dec99"), "December 2099 is after the last known ECB date");
    EXPECT_FAILS(ECB::nextCode("DEC13"), "ECB dates after December 11th, 2013 are unknown");
    EXPECT_FAILS(ECB::nextCode("JANXX"), "JANXX is not a valid ECB code");
    EXPECT_FAILS(ECB::nextDates(last), "ECB dates after December 11th, 2013 are unknown");

    ECB::addDate(Date(1, February, 2014));
    EXPECT_EQ(ECB::date("FEB14", reference), Date(1, February, 2014));
    // No date is known in January 2014, so the next code after DEC13 is the February one.
    EXPECT_EQ(ECB::nextCode("DEC13"), "FEB14");

    // The loop runs over a copy, because removeDate edits the known dates while it is running.
    // Taking out the last one brings back the initial list: 108 dates ending on 11 December 2013,
    // without the one added above.
    for (const Date date : std::set(ECB::knownDates()))
        ECB::removeDate(date);
    EXPECT_EQ(ECB::knownDates().size(), 108u);
    EXPECT_EQ(*ECB::knownDates().rbegin(), last);
}

TEST(TimeGrid, FindsNodesUpToRounding) {
    // The nodes are 0, 0.25, 0.5, 0.75 and 1. A tie goes to the lower node, so 0.125 gives index
    // 0, and a time beyond the end gives the last index.
    const TimeGrid grid(1.0, 4);
    EXPECT_EQ(grid.closestIndex(0.125), 0u);
    EXPECT_EQ(grid.closestIndex(0.126), 1u);
    EXPECT_EQ(grid.closestIndex(7.0), 4u);
    // 49 * (1.0 / 49) falls just short of 1.0 in double arithmetic, so index has to accept a node
    // that differs by rounding alone.
    EXPECT_EQ(TimeGrid(1.0, 49).index(1.0), 49u);
    EXPECT_FAILS(grid.index(0.7), "are t1 = 0.5 and t2 = 0.75");
    EXPECT_FAILS(grid.index(1.5), "all nodes are earlier");
    EXPECT_FAILS(grid.index(std::nan("")), "inadequate time grid");
    EXPECT_FAILS(TimeGrid(0.0, 4), "negative times not allowed");
    EXPECT_FAILS(TimeGrid(1.0, 0), "at least one time step");
}

TEST(Closeness, IsRelativeExceptAgainstZero) {
    constexpr Real infinity = std::numeric_limits<Real>::infinity();
    EXPECT_TRUE(close(1.0, 1.0 + machineEpsilon));
    EXPECT_FALSE(close(1.0, 1.0 + 1e-13));
    // Relative to zero any difference would be too large, so an absolute bound takes over; it lies
    // between 1e-30 and 1e-28.
    EXPECT_TRUE(close(0.0, 1e-30));
    EXPECT_FALSE(close(0.0, 1e-28));
    EXPECT_FALSE(close(1e-100, 2e-100));
    EXPECT_FALSE(close(infinity, 1.0));
    // The difference is infinite: a tolerance scaled by infinity admits it, one scaled by 1.0 does
    // not. It is enough here that one of them holds, while close needs both.
    EXPECT_TRUE(closeToEither(infinity, 1.0));
    EXPECT_FALSE(closeToEither(1.0, std::nan("")));
}

} // namespace
} // namespace Zantor
