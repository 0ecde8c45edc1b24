// A holiday added to a calendar, or taken off it again, reaches what a book made before it keeps dated from today on
// that calendar as a book made after it would have it.

#include "tests/worksheet/whole/catalogue.hpp"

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

/// The market's Ibor legs start at spot and fix two TARGET days before. On a holiday today its first fixing falls on
/// yesterday, for which no fixing is stored, so the market and its calibration are refused as they would be if made
/// on the holiday; once the day is open again they answer as before it.
TEST_F(HolidayEdit, TheCmsMarketDatesItsLegsOnTheCalendarAsItIsNow) {
    const Value today = call("ztSettingsEvaluationDate");
    const std::vector<Value> open = cmsAnswers();
    ASSERT_FALSE(open.front().failed()) << open.front();

    ASSERT_EQ(call("ztCalendarAddHoliday", "TARGET", today), true);
    const std::vector<Value> onTheHoliday = cmsAnswers();
    EXPECT_CELL_FAILS(onTheHoliday.front(), "Missing Euribor3M Actual/360 fixing for March 12th, 2014");
    EXPECT_EQ(onTheHoliday, freshCmsAnswers());

    ASSERT_EQ(call("ztCalendarRemoveHoliday", "TARGET", today), true);
    const std::vector<Value> openAgain = cmsAnswers();
    EXPECT_EQ(openAgain, freshCmsAnswers());
    EXPECT_EQ(openAgain, open);
}

} // namespace

} // namespace Testing
