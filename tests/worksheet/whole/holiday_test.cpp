// A holiday added to a calendar, or taken off it again, reaches what a book made before it keeps dated from today on
// that calendar as a book made after it would have it.

#include "tests/worksheet/whole/catalogue.hpp"

#include <cmath>
#include <set>
#include <sstream>

namespace Testing {

namespace {

class HolidayEdit : public CatalogueTest {
protected:
    /// A run of the calibration on the CMS market, then the questions put to the market and to what is priced on the
    /// pricers and cube that the calibration writes into. Not the calibration's record of its last run, which a
    /// calibration made afresh has not had.
    std::vector<Value> cmsAnswers() {
        static const std::set<std::string> subjects = {"CmsMarket", "cmsLeg", "digitalCmsLeg", "cmsSwap", "cmsBond"};
        std::vector<Value> found{make(compute_)};
        for (const Call& question : calls(Role::Answer))
            if (subjects.contains(question.subject()))
                found.push_back(make(question));
        return found;
    }

    /// The answers with the CMS market stored again from its cell, as if entered now.
    std::vector<Value> freshCmsAnswers() {
        require(find("CmsMarket"));
        return cmsAnswers();
    }

    const Call compute_ = find("ztCmsMarketCalibrationCompute");
};

/// Whether each answer is the other's, numbers within the accuracy of the curves' fits: a fit after a move starts
/// from its last solution and a fresh one does not.
::testing::AssertionResult sameAnswers(const std::vector<Value>& found, const std::vector<Value>& expected) {
    bool same = found.size() == expected.size();
    for (std::size_t i = 0; same && i < found.size(); ++i)
        same = found[i].isNumber() && expected[i].isNumber()
                   ? std::abs(found[i].number() - expected[i].number()) <= 1e-12
                   : found[i] == expected[i] && found[i].message() == expected[i].message();
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(found) << " for "
                                         << ::testing::PrintToString(expected);
}

/// The market's legs start at spot and fix two TARGET days before. On a holiday today they are dealt tomorrow and fix
/// on it, as they would be if made on the holiday, where they fixed yesterday, for which no fixing is stored; once the
/// day is open again they answer as before it.
TEST_F(HolidayEdit, TheCmsMarketDatesItsLegsOnTheCalendarAsItIsNow) {
    const Value today = call("ztSettingsEvaluationDate");
    const std::vector<Value> open = cmsAnswers();
    ASSERT_FALSE(open.front().failed()) << open.front();

    ASSERT_EQ(call("ztCalendarAddHoliday", "TARGET", today), true);
    const std::vector<Value> onTheHoliday = cmsAnswers();
    ASSERT_FALSE(onTheHoliday.front().failed()) << onTheHoliday.front();
    EXPECT_NE(onTheHoliday, open);
    EXPECT_EQ(onTheHoliday, freshCmsAnswers());

    ASSERT_EQ(call("ztCalendarRemoveHoliday", "TARGET", today), true);
    const std::vector<Value> openAgain = cmsAnswers();
    EXPECT_EQ(openAgain, freshCmsAnswers());
    EXPECT_EQ(openAgain, open);
}

/// Curves counted from today and fitted to helpers counted from spot, on TARGET, and a quote of a forward-starting
/// swap. With today and the spot date closed, the curves start tomorrow, a deposit helper, dealt tomorrow, two open
/// days after that, and the swap a day after spot, as if made then; once both days are open again all is as before.
/// Dated today, the money-market and hazard curves keep their reference dates while their helpers move.
TEST_F(HolidayEdit, CurvesHelpersAndQuotesCountedFromTodayFollowTheCalendar) {
    const std::vector<std::string> lines = {"shortDeposit", "laterFra",       "laterFutures", "moneyCurve",
                                            "oisHelper",    "overnightCurve", "spreadCds",    "upfrontCds",
                                            "fittedHazard", "forwardSwapRate"};
    const Value inOneYear = serial(2015, 3, 13);
    const auto answers = [&] {
        std::vector<Value> found;
        for (const char* curve : {"moneyCurve", "overnightCurve", "fittedHazard"})
            found.push_back(call("ztTermStructureReferenceDate", curve));
        for (const char* curve : {"moneyCurve", "overnightCurve"})
            found.push_back(call("ztYieldTSDiscount", curve, inOneYear));
        found.push_back(call("ztDefaultTSDefaultProbability", "fittedHazard", inOneYear));
        for (const char* helper : {"shortDeposit", "laterFra", "laterFutures", "oisHelper"})
            found.push_back(call("ztRateHelperLatestDate", helper));
        found.push_back(call("ztQuoteValue", "forwardSwapRate"));
        return found;
    };
    const auto fresh = [&] {
        for (const std::string& line : lines)
            require(find(line));
        return answers();
    };
    const Value today = call("ztSettingsEvaluationDate"), spot = serial(2014, 3, 17);
    const std::vector<Value> open = answers();

    for (const Value& day : {today, spot})
        ASSERT_EQ(call("ztCalendarAddHoliday", "TARGET", day), true);
    const std::vector<Value> onTheHolidays = answers();
    EXPECT_EQ(onTheHolidays[1], today.number() + 1);
    // Dealt on Friday 14 March, with Monday the 17th closed: from Wednesday the 19th to 19 June.
    EXPECT_EQ(onTheHolidays[6], serial(2014, 6, 19));
    EXPECT_TRUE(sameAnswers(onTheHolidays, fresh()));

    for (const Value& day : {today, spot})
        ASSERT_EQ(call("ztCalendarRemoveHoliday", "TARGET", day), true);
    const std::vector<Value> openAgain = answers();
    EXPECT_TRUE(sameAnswers(openAgain, fresh()));
    EXPECT_TRUE(sameAnswers(openAgain, open));
}

using CalendarEdit = WorksheetTest;

/// An edit that an object counted from today cannot stand is refused and changes nothing, with that object's reason
/// said once: a deposit of one day from the last Monday of the dates would end past them with the Tuesday closed, and a
/// curve that settles a day after today would start past them; on the Tuesday as today, both would.
TEST_F(CalendarEdit, ThatAnObjectCountedFromTodayCannotStandChangesNothing) {
    const double monday = serial(2199, 12, 30), tuesday = serial(2199, 12, 31);
    struct Case {
        const char* line;
        const char* question;
        std::string reason;
    };
    const Case cases[] = {
        {R"s(d = ztDepositRateHelper2("d", 0.01, "1D", 0, "TARGET", "Following", FALSE, "Actual/360"))s",
         R"s(ztRateHelperLatestDate("d"))s", "the instrument of a helper, laid out from the evaluation date, "},
        {R"s(f = ztFlatForward("f", 1, "TARGET", 0.03, "Actual/365 (Fixed)"))s",
         R"s(ztTermStructureReferenceDate("f"))s", "the reference date, 1 business days after the evaluation date, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        restart();
        ASSERT_FALSE(call("ztSettingsSetEvaluationDate", monday).failed());
        run(c.line);
        ASSERT_EQ(eval(c.question), tuesday);

        const Value edit = call("ztCalendarAddHoliday", "TARGET", tuesday);
        EXPECT_CELL_FAILS(edit, "argument 'Date': December 31st, 2199 is refused, and the calendar stays as it was: " +
                                    c.reason + "December 30th, 2199");
        EXPECT_EQ(edit.message().find("could not notify"), std::string::npos) << edit;
        EXPECT_EQ(call("ztCalendarIsHoliday", "TARGET", tuesday), false);
        EXPECT_EQ(eval(c.question), tuesday);

        EXPECT_CELL_FAILS(call("ztSettingsSetEvaluationDate", tuesday),
                          "argument 'EvalDate': December 31st, 2199 is refused, and the date stays December 30th, "
                          "2199: " +
                              c.reason + "December 31st, 2199");
        EXPECT_EQ(call("ztSettingsEvaluationDate"), monday);
        EXPECT_EQ(eval(c.question), tuesday);

        // Nothing is held back: a day that the object can stand is taken.
        ASSERT_EQ(call("ztCalendarAddHoliday", "TARGET", monday - 3), true);
        EXPECT_EQ(eval(c.question), tuesday);
    }
}

} // namespace

} // namespace Testing
