/*
 * Checks the year fractions and day counts of the day-count conventions against sums worked out
 * from the calendar, and against each other where two routes must give the same number. The routes
 * are yearFraction for a pair of dates, YearFractionsFrom for many ends from one start, and a
 * day-by-day count for Business252. Holiday edits made through one calendar object must reach a
 * counter that was built earlier.
 */
#include "tests/support/expectations.hpp"
#include "zt/time/calendars/jointcalendar.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualactual.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/time/daycounters/business252.hpp"
#include "zt/time/daycounters/onedaycounter.hpp"
#include "zt/time/daycounters/thirty360.hpp"

namespace Zantor {
namespace {

TEST(DayCounter, YearFractionsMatchSumsByHand) {
    const ActualActual isda(ActualActual::ISDA), afb(ActualActual::AFB), isma(ActualActual::ISMA);
    // The expected values show the sums. ISDA splits 1 November 2003 to 1 May 2004 by calendar
    // year: 61 days over 365 and 121 over 366. AFB takes whole years back from the end, so 30 June
    // 1997 leaves three years and the 149 days from 1 February to 30 June 1994.
    const struct {
        DayCounter dayCounter;
        Date start, end;
        Time expected;
        // Null unless a row gives them. For ISMA they set the regular period: with 15 January to
        // 15 July 2003, the 153 days before it are measured against the 184-day half-year that
        // ends where it starts, 153 / (2 * 184).
        Date refStart = {}, refEnd = {};
    } cases[] = {
        {Actual360(), {1, January, 2014}, {1, January, 2015}, 365.0 / 360},
        {Actual365Fixed(), {1, January, 2012}, {1, January, 2013}, 366.0 / 365},
        {Actual365NoLeap(), {28, February, 2012}, {1, March, 2012}, 1.0 / 365},
        {Actual365NoLeap(), {29, February, 2012}, {28, February, 2013}, 1.0},
        {OneDayCounter(), {1, May, 2012}, {2, June, 2020}, 1.0},
        {SimpleDayCounter(), {31, January, 2013}, {28, February, 2013}, 1.0 / 12},
        {SimpleDayCounter(), {10, January, 2013}, {25, January, 2013}, 15.0 / 360},
        {isda, {1, November, 2003}, {1, May, 2004}, 61.0 / 365 + 121.0 / 366},
        {isda, {1, January, 2199}, {31, December, 2199}, 364.0 / 365},
        {afb, {1, February, 1994}, {30, June, 1997}, 3 + 149.0 / 365},
        {afb, {1, November, 2003}, {1, May, 2004}, 182.0 / 366},
        {afb, {29, February, 2004}, {28, February, 2005}, 1.0},
        {afb, {28, February, 2004}, {28, February, 2005}, 1 + 1.0 / 365},
        {isma, {1, November, 2003}, {1, May, 2004}, 0.5},
        {isma, {1, May, 2003}, {11, May, 2003}, 10.0 / 366},
        {isma, {1, August, 1999}, {1, July, 2000}, 335.0 / 366, {1, July, 1999}, {1, July, 2000}},
        {isma, {15, August, 2002}, {15, July, 2003}, 0.5 + 153.0 / 368, {15, January, 2003}, {15, July, 2003}},
        {isma, {30, November, 1999}, {30, April, 2000}, 0.25 + 61.0 / 360, {30, November, 1999}, {29, February, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dayCounter << " from " << c.start);
        EXPECT_NEAR(c.dayCounter.yearFraction(c.start, c.end, c.refStart, c.refEnd), c.expected, 1e-15);
        // Swapping the dates must change the sign alone, with the reference period left in its own
        // order.
        EXPECT_NEAR(c.dayCounter.yearFraction(c.end, c.start, c.refStart, c.refEnd), -c.expected, 1e-15);
    }
}

TEST(DayCounter, YearFractionsFromOneDateAreThoseOfEachPair) {
    // Bit for bit, before and after the start and across 29 February, which a convention that skips it must not count
    // as actual days.
    const DayCounter conventions[] = {Actual360(),
                                      Actual365Fixed(),
                                      Actual365NoLeap(),
                                      ActualActual(ActualActual::ISDA),
                                      ActualActual(ActualActual::AFB),
                                      ActualActual(ActualActual::ISMA),
                                      Thirty360(Thirty360::BondBasis),
                                      Thirty360(Thirty360::EurobondBasis),
                                      Business252(TARGET()),
                                      OneDayCounter(),
                                      SimpleDayCounter()};
    const Date start(10, February, 2012);
    for (const DayCounter& dayCounter : conventions) {
        const DayCounter::YearFractionsFrom fractions(dayCounter, start);
        // Steps of nine days make the ends fall on different days of the month. The comparison is
        // exact, so the shortcut may not differ even by rounding.
        for (Date end = start - 400; end < start + 800; end += 9)
            EXPECT_EQ(fractions(end), dayCounter.yearFraction(start, end)) << dayCounter << " to " << end;
    }
    EXPECT_FAILS(DayCounter::YearFractionsFrom(DayCounter(), start), "no implementation provided");
}

TEST(DayCounter, ThirtyDayMonthsDifferAtMonthEnds) {
    const struct {
        Date start, end;
        // The conventions differ in when a day becomes the 30th. From 29 January to 31 March, US
        // keeps the 31st because the start is before the 30th, 60 + 2 = 62; the others cut it to
        // 30, giving 61. Italian also counts 28 February as a 30th, hence 30 days from 31 January.
        Integer us, european, italian;
    } cases[] = {{{31, January, 2013}, {28, February, 2013}, 28, 28, 30},
                 {{30, January, 2013}, {31, March, 2013}, 60, 60, 60},
                 {{29, January, 2013}, {31, March, 2013}, 62, 61, 61},
                 {{28, February, 2013}, {31, March, 2013}, 33, 32, 30},
                 {{15, March, 2013}, {31, December, 2014}, 646, 645, 645}};
    for (const auto& c : cases) {
        EXPECT_EQ(Thirty360(Thirty360::BondBasis).dayCount(c.start, c.end), c.us);
        EXPECT_EQ(Thirty360(Thirty360::EurobondBasis).dayCount(c.start, c.end), c.european);
        EXPECT_EQ(Thirty360(Thirty360::Italian).dayCount(c.start, c.end), c.italian);
    }
}

TEST(DayCounter, Business252FollowsHolidayEditsOfAJointsMember) {
    Brazil member;
    const JointCalendar calendar(member, TARGET());
    const Business252 dayCounter(calendar);
    const Date start(15, March, 2010), end(20, October, 2014), edited(11, July, 2012);
    Integer byDay = 0;
    for (Date date = start; date < end; ++date)
        byDay += calendar.isBusinessDay(date);

    EXPECT_EQ(dayCounter.yearFraction(start, end), byDay / 252.0);
    // The counter has already answered for these dates, so a count it might have kept must not
    // outlive the edit. The day is taken out again below, and the count has to return to its first
    // value.
    member.addHoliday(edited);
    EXPECT_EQ(dayCounter.dayCount(start, end), byDay - 1);
    member.removeHoliday(edited);
    EXPECT_EQ(dayCounter.dayCount(start, end), byDay);
}

TEST(DayCounter, ComparesByNameAndRefusesWhatItCannotCount) {
    EXPECT_EQ(Business252(Brazil()), Business252(Brazil()));
    EXPECT_NE(Actual360(), Actual365Fixed());
    EXPECT_FALSE(DayCounter() == Actual360());

    const Date date(1, May, 2004);
    const ActualActual isma(ActualActual::ISMA);
    EXPECT_FAILS(DayCounter().dayCount(date, date), "no implementation provided");
    EXPECT_FAILS(Thirty360().dayCount(Date(), date), "null date");
    // The reference period ends on the very date where the counted period starts, so it cannot
    // serve as its measure.
    EXPECT_FAILS(isma.yearFraction(date, date + 9, date - 90, date), "invalid reference period: date 1: May 1st, 2004");
    EXPECT_FAILS(isma.yearFraction(date, date + 400, date + 10, date + 190), "invalid dates: d1 < refPeriodStart");
}

} // namespace
} // namespace Zantor
