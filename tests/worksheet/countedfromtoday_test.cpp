// What an object keeps dated from today on the calendars as they are, a swap, the legs of a market, the instrument of a
// helper, a reference date, follows a holiday edit and a move of the evaluation date as the object made afresh after
// either would have it.

#include "tests/support/worksheet.hpp"

#include <string>
#include <vector>

namespace Testing {

namespace {

/// A book on 13 March 2014: a flat curve two TARGET days from today with a 5-year swap index on it, and one from today
/// to discount what pays from today.
constexpr const char* market = R"s(
f = ztFlatForward("f", 2, "TARGET", 3%, "Actual/365 (Fixed)")
d0 = ztFlatForward("d0", 0, "TARGET", 3%, "Actual/365 (Fixed)")
si = ztEuriborSwapIsdaFixA("si", "5Y", "f", "f")
)s";
constexpr int today = 41711;

/// What keeps dates, the lines that make it on `market`, the questions that read them, and a holiday that moves them.
struct Keeper {
    const char* what;
    const char* lines;
    std::vector<std::string> questions;
    int holiday;
};

// Each fixes or starts on a day that the holiday leaves as it is, so that only the dates kept behind it move: the swap
// that fixes on 13 March 2015 starts on the 17th, a holiday.
const Keeper keepers[] = {
    {"the swap index's swap, and the forward swap quote's",
     R"s(q = ztForwardSwapQuote("q", "si", 0, "1Y"))s",
     {R"s(ztQuoteValue("q"))s", R"s(ztIndexFixing("si", 42076))s"},
     42080},
    {"a CMS coupon's swap",
     R"s(
dates = ztSchedule("dates", 41899, 42630, "6M", "TARGET", "Unadjusted", "Unadjusted")
vol = ztConstantSwaptionVolatility("vol", 0, "TARGET", "Following", 0.2, "Actual/365 (Fixed)")
p = ztCmsCouponPricer("p", "vol", "ConundrumByBlack", "Standard", 0)
leg = ztCmsLeg("leg", "Unadjusted", 100, "dates", 2, FALSE, "Actual/360", , 1, "si")
set = ztLegSetCouponPricers("leg", "p")
)s",
     {R"s(ztLegNPV("leg", "d0"))s"},
     42080},
    {"a CMS market's legs",
     R"s(
e = ztEuribor("e", "3M", "f")
vol = ztConstantSwaptionVolatility("vol", 0, "TARGET", "Following", 0.2, "Actual/365 (Fixed)")
p = ztCmsCouponPricer("p", "vol", "ConundrumByBlack", "Standard", 0)
m = ztCmsMarket("m", {"1Y"; "2Y"}, "si", "e", {0.10%, 0.12%; 0.14%, 0.17%}, "p", "d0")
)s",
     {R"s(ztBrowseCmsMarket("m"))s"},
     42080},
    {"a rate helper's deposit",
     R"s(dh = ztDepositRateHelper2("dh", 3%, "1Y", 2, "TARGET", "Following", FALSE, "Actual/360"))s",
     {R"s(ztRateHelperLatestDate("dh"))s"},
     42080},
    {"a curve's reference date",
     "",
     {R"s(ztTermStructureReferenceDate("f"))s", R"s(ztYieldTSDiscount("f", 42076))s"},
     41715},
};

class CountedFromToday : public WorksheetTest {
protected:
    std::vector<Value> answers(const Keeper& keeper) {
        std::vector<Value> found;
        for (const std::string& question : keeper.questions)
            found.push_back(eval(question));
        return found;
    }

    /// The keeper's answers in a book made afresh after `change`.
    std::vector<Value> fresh(const Keeper& keeper, const std::string& change, int evaluationDate) {
        restart();
        if (!change.empty())
            run(change);
        call("ztSettingsSetEvaluationDate", evaluationDate);
        run(std::string(market) + keeper.lines);
        return answers(keeper);
    }
};

TEST_F(CountedFromToday, EveryKeeperOfDatesFollowsAHolidayEditAndADateMove) {
    for (const Keeper& keeper : keepers) {
        SCOPED_TRACE(keeper.what);
        const std::string holiday = "h = ztCalendarAddHoliday(\"TARGET\", " + std::to_string(keeper.holiday) + ")";
        const std::vector<Value> onTheHoliday = fresh(keeper, holiday, today);
        const std::vector<Value> open = fresh(keeper, "", today);
        for (const Value& answer : open)
            ASSERT_FALSE(answer.failed()) << answer;
        ASSERT_NE(onTheHoliday, open) << "the holiday moves nothing that is kept";

        // Asked before the edit, so that the dates are kept, and again after it.
        run(holiday);
        EXPECT_EQ(answers(keeper), onTheHoliday);
        run("h = ztCalendarRemoveHoliday(\"TARGET\", " + std::to_string(keeper.holiday) + ")");
        EXPECT_EQ(answers(keeper), open);

        const int aWeekEarlier = today - 7;
        call("ztSettingsSetEvaluationDate", aWeekEarlier);
        const std::vector<Value> moved = answers(keeper);
        EXPECT_EQ(moved, fresh(keeper, "", aWeekEarlier));
    }
}

// The figures of a swap index and a quote on it, read before and after a holiday on the day that the swap starts.
TEST_F(CountedFromToday, ASwapIndexFixesOnTheSwapThatTheCalendarGivesNow) {
    const Keeper& swapIndex = keepers[0];
    call("ztSettingsSetEvaluationDate", today);
    run(std::string(market) + swapIndex.lines);
    const std::vector<Value> open = answers(swapIndex);
    EXPECT_EQ(open[0], open[1]) << "the quote starts a year after spot, where the fixing's swap does";
    EXPECT_NEAR(open[1].number(), 0.0304884475314, 1e-13);

    ASSERT_EQ(call("ztCalendarAddHoliday", "TARGET", 42080), true);
    const std::vector<Value> onTheHoliday = answers(swapIndex);
    EXPECT_NEAR(onTheHoliday[1].number(), 0.0304884490195, 1e-13);
    EXPECT_EQ(onTheHoliday[0], onTheHoliday[1]);
}

} // namespace

} // namespace Testing
