/*
 * Builds schedules from compact sets of terms and compares their dates and regular periods with a
 * line of text. A test fills in Terms, make turns it into a Schedule on the TARGET calendar, and
 * show writes the dates with a tilde before the end of an irregular period. Tests without an
 * effective date also depend on the evaluation date in Settings, which is shared state, so they
 * create a SavedSettings before changing it.
 */
#include "tests/support/expectations.hpp"
#include "zt/settings.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/schedule.hpp"

#include <sstream>

namespace Zantor {
namespace {

using enum DateGeneration::Rule;

// An aggregate, so that rows can leave out the trailing fields; a null first or nextToLast date
// means that no such stub date is asked for.
struct Terms {
    Date from, to;
    Period tenor;
    DateGeneration::Rule rule;
    bool endOfMonth = false;
    BusinessDayConvention convention = Following, lastConvention = Following;
    Date first = {}, nextToLast = {};
};

Schedule make(const Terms& t) {
    return {t.from,           t.to,   t.tenor,      TARGET(), t.convention,
            t.lastConvention, t.rule, t.endOfMonth, t.first,  t.nextToLast};
}

/// The dates, with " ~ " for an irregular period.
std::string show(const Schedule& schedule) {
    std::ostringstream out;
    out << asIsoDate(schedule.startDate());
    // Regularity belongs to periods, not dates: period i ends at date i, so the count starts from
    // 1.
    for (Size i = 1; i < schedule.size(); ++i)
        out << (schedule.isRegular(i) ? " " : " ~ ") << asIsoDate(schedule[i]);
    return out.str();
}

const Date start(1, February, 2010);
const Date end(15, March, 2011);

TEST(Schedule, FollowsEachRule) {
    // In the first row, six-month steps back from 15 March 2011 reach 15 March 2010, and what
    // remains to 1 February is a short first period; Forward leaves the remainder at the end. 1
    // August 2010 is a Sunday, hence 2 August. In the daily row, TARGET is closed from 2 to 5
    // April 2010 for Easter, so those dates move to 6 April, which appears once.
    const std::pair<Terms, const char*> cases[] = {
        {{start, end, 6 * Months, Backward}, "2010-02-01 ~ 2010-03-15 2010-09-15 2011-03-15"},
        {{start, end, 6 * Months, Forward}, "2010-02-01 2010-08-02 2011-02-01 ~ 2011-03-15"},
        {{start, end, 0 * Days, Forward, true}, "2010-02-01 2011-03-15"},
        {{start, end, 6 * Months, ThirdWednesday}, "2010-02-01 2010-08-18 2011-02-16 ~ 2011-03-15"},
        {{start, end, 6 * Months, Twentieth}, "2010-02-01 ~ 2010-02-22 2010-08-20 2011-02-21 2011-03-21"},
        {{start, end, 6 * Months, TwentiethIMM}, "2010-02-01 ~ 2010-03-22 2010-09-20 2011-03-21"},
        {{{13, March, 2010}, {1, September, 2010}, 3 * Months, OldCDS}, "2010-03-13 ~ 2010-06-21 2010-09-20"},
        {{{15, January, 2010}, {1, June, 2010}, 3 * Months, CDS}, "2009-12-21 ~ 2010-03-22 2010-06-21"},
        // Stubs.
        {{start, end, 6 * Months, Backward, false, Following, Following, {1, July, 2010}, {16, February, 2011}},
         "2010-02-01 ~ 2010-07-01 ~ 2010-08-16 2011-02-16 ~ 2011-03-15"},
        {{start, end, 6 * Months, Forward, false, Following, Following, {1, August, 2010}},
         "2010-02-01 2010-08-02 2011-02-01 ~ 2011-03-15"},
        // Month ends.
        {{{31, May, 2010}, {28, February, 2011}, 3 * Months, Backward, true},
         "2010-05-31 2010-08-31 2010-11-30 2011-02-28"},
        {{{31, May, 2010}, {28, February, 2011}, 3 * Months, Backward},
         "2010-05-31 ~ 2010-08-30 2010-11-29 2011-02-28"},
        {{{29, January, 2010}, {15, April, 2010}, 1 * Months, Forward, true, Unadjusted, Unadjusted},
         "2010-01-31 2010-02-28 2010-03-31 ~ 2010-04-15"},
        // Dates that adjustment brings together.
        {{{1, April, 2010}, {7, April, 2010}, 1 * Days, Forward}, "2010-04-01 2010-04-06 2010-04-07"},
        {{start, {2, May, 2010}, 3 * Months, Forward, false, Following, Unadjusted}, "2010-02-01 ~ 2010-05-02"},
    };
    for (const auto& [terms, expected] : cases)
        EXPECT_EQ(show(make(terms)), expected);
}

TEST(Schedule, KeepsTheRegularityOfEachPeriodWhenThereAreMoreThanAWordHoldsAndWhenCopied) {
    // 163 weeks and two days: the stub is the first period going backward and the last going forward.
    for (const auto rule : {Backward, Forward}) {
        // Weeks from 1 February 2010 reach 18 March 2013 after 163 steps; the two days left make
        // the 164th period, so there are 165 dates.
        const Schedule schedule = make({start, {20, March, 2013}, 1 * Weeks, rule});
        ASSERT_EQ(schedule.size(), 165);
        const Size stub = rule == Backward ? 1 : 164;
        const Schedule copy = schedule;
        for (Size i = 1; i <= 164; ++i) {
            EXPECT_EQ(schedule.isRegular(i), i != stub) << rule << " " << i;
            EXPECT_EQ(copy.isRegular(i), i != stub) << rule << " " << i;
        }
        // The cut falls one day before the end of period 100, which makes that period irregular.
        // The backward stub in period 1 survives the cut, and the forward one in period 164 is
        // gone.
        const Schedule truncated = schedule.until(schedule[100] - 1);
        ASSERT_EQ(truncated.size(), 101);
        for (Size i = 1; i <= 100; ++i)
            EXPECT_EQ(truncated.isRegular(i), i != stub && i != 100) << rule << " " << i;
    }
}

TEST(Schedule, RefusesInconsistentTerms) {
    const Period tenor = 6 * Months;
    const std::pair<Terms, const char*> cases[] = {
        {{start, {}, tenor, Backward}, "null termination date"},
        {{{}, end, tenor, Forward}, "null effective date"},
        {{end, end, tenor, Forward}, "later than or equal to termination date (March 15th, 2011)"},
        {{start, end, -tenor, Forward}, "non positive tenor (-6M) not allowed"},
        {{start, end, tenor, CDS, true}, "endOfMonth convention incompatible with CDS date generation rule"},
        {{.from = start, .to = end, .tenor = tenor, .rule = Forward, .first = end}, "out of effective-termination"},
        {{.from = start, .to = end, .tenor = {}, .rule = Forward, .first = end}, "first date incompatible with Zero"},
        {{.from = start, .to = end, .tenor = tenor, .rule = ThirdWednesday, .nextToLast = start}, "is not an IMM date"},
    };
    for (const auto& c : cases)
        EXPECT_FAILS(make(c.first), c.second);
}

TEST(Schedule, ReachesBackToTheEvaluationDateWithoutAnEffectiveDate) {
    const SavedSettings saved;
    // This is 8 February 2010, so the schedule must start at the yearly date before it: 15 March
    // 2009, a Sunday, moved to the 16th.
    Settings::instance().evaluationDate() = end - 400;
    const Schedule schedule = make({{}, end, 1 * Years, Backward});
    EXPECT_EQ(show(schedule), "2009-03-16 2010-03-15 2011-03-15");
    EXPECT_EQ(schedule.previousDate(), schedule[0]);
    EXPECT_EQ(schedule.nextDate(), schedule[1]);
    // nextDate may return the date asked for, previousDate looks strictly before it, and a null
    // date says that there is none.
    EXPECT_EQ(schedule.nextDate(end), end);
    EXPECT_TRUE(schedule.nextDate(end + 1).isNull());
    EXPECT_TRUE(schedule.previousDate(schedule[0]).isNull());
}

// A long last stub may hold the evaluation date: counted back from the next-to-last date, the start is a year before
// it however far the evaluation date lies past it, and not that date or a later one, which no schedule could take.
TEST(Schedule, StartsAYearBeforeANextToLastDateThatPrecedesTheEvaluationDate) {
    const SavedSettings saved;
    const Date nextToLast(15, June, 2027);
    // The first three dates surround 15 June 2028, one year after the next-to-last date, where a
    // start one year before the evaluation date would reach that date or pass it. 15 June 2030 is
    // a Saturday, hence 17 June in the result.
    for (const Date today : {Date(14, June, 2028), Date(15, June, 2028), Date(16, June, 2028), Date(1, January, 2029),
                             Date(1, June, 2030)}) {
        Settings::instance().evaluationDate() = today;
        const Schedule schedule = make(
            {.from = {}, .to = Date(15, June, 2030), .tenor = 1 * Years, .rule = Backward, .nextToLast = nextToLast});
        EXPECT_EQ(show(schedule), "2026-06-15 2027-06-15 ~ 2030-06-17") << today;
    }
}

TEST(Schedule, IsTruncatedAtOrBetweenDates) {
    const Schedule schedule = MakeSchedule().from(start).to(end).withFrequency(Semiannual).withCalendar(TARGET());
    EXPECT_EQ(show(schedule.until(end + 9)), show(schedule));
    // A cut on a schedule date keeps the period before it as it was; a cut between dates makes an
    // irregular last period that ends on the given day, and that day is not adjusted.
    EXPECT_EQ(show(schedule.until(schedule[2])), "2010-02-01 ~ 2010-03-15 2010-09-15");
    EXPECT_EQ(show(schedule.until(schedule[2] - 1)), "2010-02-01 ~ 2010-03-15 ~ 2010-09-14");
    EXPECT_EQ(schedule.until(schedule[2]).terminationDateBusinessDayConvention(), Following);
    EXPECT_EQ(schedule.until(schedule[2] - 1).terminationDateBusinessDayConvention(), Unadjusted);
    EXPECT_FAILS(schedule.until(start), "must be later than schedule first date February 1st, 2010");
    EXPECT_FAILS(schedule.isRegular(4), "index (4) must be in [1, 3]");

    // A schedule made from dates alone has no tenor to report, yet it can still be truncated.
    const Schedule listed(schedule.dates());
    EXPECT_EQ(listed.until(end - 1).endDate(), end - 1);
    EXPECT_FAILS(listed.tenor(), "full interface not available");
    EXPECT_FAILS(Schedule().until(end), "empty schedule");
}

} // namespace
} // namespace Zantor
