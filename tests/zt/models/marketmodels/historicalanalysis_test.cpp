/*
 * Feeds a few hand-picked fixings of Euribor and swap indexes into the historical analyses and
 * checks the mean relative changes they leave in a statistics accumulator. The fixture owns the
 * indexes, the curve recipe and the accumulator, which an analysis fills while it is being
 * constructed, so the means are read after that. Expected means are ratios of successive usable
 * fixings less one. Other tests check that refused input leaves the accumulator and the global
 * settings as they were.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/indexes/namedswapindex.hpp"
#include "zt/math/interpolations/interpolator.hpp"
#include "zt/models/marketmodels/historicalanalysis.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

using namespace Zantor;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pointwise;

namespace {

/// A week of fixings, in which Wednesday lacks that of the six-month index.
class HistoricalAnalysisTest : public Testing::MarketTest {
protected:
    HistoricalAnalysisTest() {
        // Friday, the start of the week, holds 0.5 in both series to expose its use: the change to
        // Monday would be 0.020 / 0.5 - 1 = -0.96. The three-month 0.5 on Wednesday does the same
        // for a date on which one index alone has fixed.
        threeMonths->addFixings(std::vector{monday - 3, monday, monday + 1, monday + 2, monday + 3},
                                std::vector{0.5, 0.020, 0.022, 0.5, 0.0209});
        sixMonths->addFixings(std::vector{monday - 3, monday, monday + 1, monday + 3},
                              std::vector{0.5, 0.025, 0.030, 0.033});
        // A successful analysis must discard this sample and a refused one must keep it, so a mean
        // of 7 shows that nothing was touched.
        statistics.add(std::vector{7.0});
    }

    HistoricalForwardRatesAnalysis analyseForwards(Period horizon, const HistoricalDates& dates) {
        return {statistics, dates, *sixMonths, 0 * Days, horizon, curve};
    }

    // Members are initialised in order of declaration: week reads monday, and curve reads
    // sixMonths, so neither may move above what it reads.
    const Date monday{3, February, 2014};
    const HistoricalDates week{monday - 3, monday + 3, 1 * Days};
    const boost::shared_ptr<IborIndex> threeMonths = boost::make_shared<Euribor>(3 * Months);
    const boost::shared_ptr<IborIndex> sixMonths = boost::make_shared<Euribor>(6 * Months);
    HistoricalCurve curve{{sixMonths}, {}, Actual365Fixed(), YieldCurveTraits::Discount, LogLinear()};
    SequenceStatistics statistics;
};

TEST_F(HistoricalAnalysisTest, ChangesOfFixingsBridgeASkippedDate) {
    const HistoricalRatesAnalysis analysis(statistics, week, {threeMonths, sixMonths});
    EXPECT_THAT(analysis.skippedDates(), ElementsAre(monday + 2));
    EXPECT_THAT(analysis.skippedDatesErrorMessage(), ElementsAre(HasSubstr("Missing Euribor6M")));
    EXPECT_EQ(statistics.samples(), 2u);
    // The three-month changes are 0.022 / 0.020 - 1 = 0.1 and, from Tuesday straight to Thursday,
    // 0.0209 / 0.022 - 1 = -0.05.
    EXPECT_THAT(statistics.mean(), Pointwise(DoubleNear(1e-14), {(0.1 - 0.05) / 2, (0.2 + 0.1) / 2}));
}

TEST_F(HistoricalAnalysisTest, ForwardsComeFromEachDatesOwnCurve) {
    // One deposit makes a flat curve, whose first six months hold as many days as the deposit.
    const auto analysis = analyseForwards(1 * Months, week);
    EXPECT_THAT(analysis.skippedDates(), ElementsAre(monday + 2));
    EXPECT_THAT(analysis.failedDatesErrorMessage(), ElementsAre());
    EXPECT_THAT(statistics.mean(), ElementsAre(DoubleNear((0.2 + 0.1) / 2, 1e-4)));
    EXPECT_EQ(evaluationDate(), today);
}

TEST_F(HistoricalAnalysisTest, SwapsExtendTheCurveAndADateWithoutOneFails) {
    const auto twoYears = makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, 2 * Years, {}, {});
    // Tuesday's swap rate of 5000 % admits no curve, so the one change left runs from Monday to
    // Thursday. The deposit rises by 0.033 / 0.025 = 1.32 over it, and the swap fixing is given
    // the same factor.
    twoYears->addFixings(std::vector{monday, monday + 1, monday + 3}, std::vector{0.03, 50.0, 0.03 * 1.32});
    curve.swapIndexes = {twoYears};

    const auto analysis = analyseForwards(1 * Years, week);
    EXPECT_THAT(analysis.fixingPeriods(), ElementsAre(0 * Days, 6 * Months, 12 * Months));
    EXPECT_THAT(analysis.failedDates(), ElementsAre(monday + 1));
    EXPECT_EQ(statistics.samples(), 1u);
    EXPECT_THAT(statistics.mean(), Pointwise(DoubleNear(0.01), {0.32, 0.32, 0.32})); // As both fixings rose.
}

TEST_F(HistoricalAnalysisTest, WhatWouldNeverEndIsRefusedBeforeAnythingChanges) {
    for (const Period step : {0 * Days, -1 * Weeks}) {
        EXPECT_FAILS(HistoricalRatesAnalysis(statistics, {week.start, week.end, step}, {sixMonths}),
                     "must be positive");
        EXPECT_FAILS(analyseForwards(1 * Years, {week.start, week.end, step}), "must be positive");
    }
    EXPECT_FAILS(IborIndex("Instant", 0 * Days, 0, sixMonths->currency(), sixMonths->fixingCalendar(), Following, false,
                           Actual360()),
                 "tenor (0D) must be positive");
    // Periods advance by the index's six months, so this horizon would ask for 200 million of
    // them.
    EXPECT_FAILS(analyseForwards(100'000'000 * Years, week), "more than 16384 fixing periods");
    EXPECT_FAILS(HistoricalRatesAnalysis(statistics, week, {}), "no index given");
    for (const Date end : {week.start, week.start - 1})
        EXPECT_FAILS(HistoricalRatesAnalysis(statistics, {week.start, end, week.step}, {sixMonths}),
                     "must be after StartDate");
    EXPECT_FAILS(analyseForwards(-1 * Years, week), "Horizon (-1Y) must not be shorter than InitialGap (0D)");
    EXPECT_THAT(statistics.mean(), ElementsAre(7.0));
}

TEST_F(HistoricalAnalysisTest, TheSettingsComeBackAfterAnError) {
    EXPECT_FAILS(analyseForwards(-1 * Months, week), "Horizon (-1M) must not be shorter than InitialGap (0D)");
    EXPECT_EQ(evaluationDate(), today);
    EXPECT_FALSE(Settings::instance().enforcesTodaysHistoricFixings());
}

} // namespace
