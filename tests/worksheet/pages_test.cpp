// The examples that the function pages give, as a user would enter them from the page.

#include "tests/support/closedforms.hpp"
#include "tests/support/worksheet.hpp"

#include <cmath>
#include <fstream>
#include <regex>

using namespace Testing;

namespace {

const int today = serial(2014, 3, 13);

/// The sheets in the notes of `function` on its page: each block between lines of three backquotes.
std::vector<std::string> examplesOf(const std::string& page, const std::string& function) {
    std::ifstream file(sourcePath("docs/functions/" + page), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const std::size_t start = text.find("\n## " + function + "\n");
    const std::string section = text.substr(start, text.find("\n## ", start + 1) - start);
    std::vector<std::string> sheets;
    const std::regex block("```\n([^`]*)```");
    for (std::sregex_iterator at(section.begin(), section.end(), block), end; at != end; ++at)
        sheets.push_back((*at)[1]);
    return sheets;
}

class PageExamples : public WorksheetTest {
protected:
    PageExamples() { call("ztSettingsSetEvaluationDate", today); }

    /// Enters each of the function's examples, after those before it.
    void enterExamples(const std::string& page, const std::string& function, std::size_t expected) {
        const std::vector<std::string> sheets = examplesOf(page, function);
        ASSERT_EQ(sheets.size(), expected) << function;
        for (const std::string& sheet : sheets)
            run(sheet);
    }
};

// Strikes and volatilities given as they are, or as spreads over the forward and the at-the-money volatility, fit one
// smile.
TEST_F(PageExamples, ASabrSectionTakesVolatilitiesOrSpreadsOverTheAtTheMoneyOne) {
    enterExamples("smilesection.md", "ztSabrInterpolatedSmileSection", 2);
    EXPECT_CELLS_NEAR(cell("A2"), {0.30006}, 5e-6);
    EXPECT_CELLS_NEAR(cell("B2"), {cell("A2").number()}, 1e-9);
    // Under fixed strikes the at-the-money volatility is not read.
    EXPECT_EQ(eval(R"(ztSmileSectionVolatility(ztSabrInterpolatedSmileSection("other", "1Y", 0.03,
                      {0.02, 0.025, 0.03, 0.035, 0.04}, FALSE, 0.9, {0.30, 0.27, 0.25, 0.24, 0.235}), 0.02))"),
              cell("A2"));
}

// On a smile the trees and the European and Bermudan grids price at the volatility of the spot, the analytic engine
// and the American grid, corrected by the analytic value, at the strike's.
TEST_F(PageExamples, TreesAndTheEuropeanAndBermudanGridsReadTheSmileAtTheSpot) {
    enterExamples("pricingengines.md", "ztBinomialPricingEngine", 1);
    const double atTheStrike = blackScholesMerton(-1, 100, 80, 0.05, 0.0, 0.208, 1.0);
    EXPECT_CELLS_NEAR(cell("aeValue"), {atTheStrike}, 1e-12);
    EXPECT_CELLS_NEAR(cell("fdaValue"), {atTheStrike}, 1e-12);
    const double atTheSpot = blackScholesMerton(-1, 100, 80, 0.05, 0.0, 0.2, 1.0);
    for (const auto& [label, value] : {std::pair("aeValue", 0.80019),
                                       {"fdaValue", 0.80019},
                                       {"crrValue", 0.68747},
                                       {"lrValue", 0.68719},
                                       {"fdeValue", 0.68722},
                                       {"fdbValue", 0.68722}}) {
        EXPECT_CELLS_NEAR(cell(label), {value}, 5e-6) << label;
        if (value < 0.7) {
            EXPECT_CELLS_NEAR(cell(label), {atTheSpot}, 3e-4) << label;
        }
    }
    // The American grid's worth of exercising early is the same on the smile as at a flat 20 %.
    run(R"(flat = ztBlackConstantVol("flat", 41000, "TARGET", 20%)
           flatProcess = ztGeneralizedBlackScholesProcess("flatProcess", flat, 100, , 41000, 5%, 0)
           american = ztVanillaOption("american", "put", ztAmericanExercise("window", 41000, 41365))
           onTheSmile = ztInstrumentSetPricingEngine(american, "fda")
           smileValue = ztInstrumentNPV(american)
           onTheFlat = ztInstrumentSetPricingEngine(american, ztBinomialPricingEngine("flatFda", "FDA", flatProcess, 801))
           flatValue = ztInstrumentNPV(american))");
    EXPECT_CELLS_NEAR(cell("smileValue"), {cell("flatValue").number() - atTheSpot + atTheStrike}, 1e-12);
}

// At a simple yield the duration and the convexity discount over the whole time to each payment, and so are not the
// derivatives of the price at that yield, which discounts period by period; compounded, they are.
TEST_F(PageExamples, AtASimpleYieldDurationAndConvexityAreNotThoseOfThePrice) {
    enterExamples("bonds.md", "ztBondDurationFromYield", 1);
    EXPECT_EQ(examplesOf("bonds.md", "ztBondConvexityFromYield"), examplesOf("bonds.md", "ztBondDurationFromYield"));
    const double accrued = call("ztBondAccruedAmount", "bond").number();
    // The dirty price at a yield, and its first two derivatives by central differences.
    const auto price = [&](double yield, const char* rule) {
        return call("ztBondCleanPriceFromYield", "bond", yield, "Actual/365 (Fixed)", rule, "Annual").number() +
               accrued;
    };
    const auto fromPrice = [&](const char* rule) {
        const double h = 1e-4, at = price(0.04, rule), up = price(0.04 + h, rule), down = price(0.04 - h, rule);
        return std::pair{(down - up) / (2 * h) / at, (up + down - 2 * at) / (h * h) / at};
    };
    EXPECT_CELLS_NEAR(cell("duration"), {3.6519}, 5e-5);
    EXPECT_CELLS_NEAR(cell("convexity"), {27.888}, 5e-4);
    const auto [duration, convexity] = fromPrice("Simple");
    EXPECT_NEAR(duration, 4.1515, 5e-5);
    EXPECT_NEAR(convexity, 21.903, 5e-3);
    const double compounded =
        call("ztBondDurationFromYield", "bond", 0.04, "Actual/365 (Fixed)", "Compounded", "Annual", "Modified")
            .number();
    EXPECT_NEAR(compounded, 4.1431, 5e-5);
    EXPECT_NEAR(fromPrice("Compounded").first, compounded, 1e-6);
}

// The basis-point value at a yield is that on the flat curve of the yield from the settlement date.
TEST_F(PageExamples, TheBasisPointValueAtAYieldIsThatOnItsFlatCurve) {
    enterExamples("bonds.md", "ztBondDurationFromYield", 1);
    for (const char* dayCounter : {"Actual/Actual (ISMA)", "Actual/365 (Fixed)"}) {
        const std::string flat = create("ztFlatForward", "", 2, "TARGET", 0.04, dayCounter, "Compounded", "Annual");
        EXPECT_CELLS_NEAR(call("ztBondBpsFromYield", "bond", 0.04, dayCounter, "Compounded", "Annual"),
                          {call("ztBondBpsFromYieldTermStructure", "bond", flat).number()}, 1e-15)
            << dayCounter;
    }
}

// A bond is its leg as given: on coupons alone its last coupon is its redemption, and with its repayments it is worth
// par at its coupon rate.
TEST_F(PageExamples, ABondOnAnAmortisingLegNeedsTheRepaymentsInTheLeg) {
    enterExamples("bonds.md", "ztBond", 1);
    const auto figures = [&](const char* bond) {
        return std::pair{
            call("ztBondRedemptionAmount", bond).number(),
            call("ztBondCleanPriceFromYield", bond, 0.04, "30/360 (Bond Basis)", "Compounded", "Annual").number()};
    };
    // Coupons of 4, 3, 2 and 1 over four years, and 25 repaid at each.
    const auto [couponRedemption, couponPrice] = figures("couponsOnly");
    EXPECT_NEAR(couponRedemption, 1.0, 1e-14);
    EXPECT_NEAR(couponPrice, 9.2147, 5e-5);
    const auto [redemption, price] = figures("complete");
    EXPECT_NEAR(redemption, 25.0, 1e-14);
    EXPECT_NEAR(price, 99.9991, 5e-5);
    EXPECT_NEAR(price, 100.0, 1e-3);
}

// Four spreads, one of them 0, fit exactly before the first tenor only.
TEST_F(PageExamples, ASabrSurfaceAnswersTheCurvesVolatilityUpToItsFirstTenor) {
    enterExamples("volatilities.md", "ztSabrVolSurface", 1);
    const auto gap = [&](const char* tenor) {
        return call("ztBlackAtmVolCurveAtmVol2", "sabr", tenor).number() -
               call("ztBlackAtmVolCurveAtmVol2", "abcd", tenor).number();
    };
    EXPECT_NEAR(gap("6M"), 0.0, 1e-14);
    EXPECT_NEAR(gap("1Y"), 0.0, 1e-14);
    EXPECT_NEAR(gap("2Y"), -2.1e-4, 5e-6);
    EXPECT_NEAR(gap("5Y"), -9.2e-4, 5e-6);
    EXPECT_NEAR(gap("6Y"), -1.1e-3, 5e-5);
    EXPECT_NEAR(cell("atSixYears").number() - cell("onTheCurve").number(), gap("6Y"), 1e-15);
}

// What the pages say that a function answers, by hand: positions of primes from 0; the least observation whose weight
// reaches a percentile; a loss counted positive, and a shortfall only where an observation lies below the value at
// risk; the mean square below zero, measured from zero; a zero curve linear in its rates; a frequency's own name.
TEST_F(PageExamples, TheAnswersThatThePagesStateHold) {
    run(R"s(four = ztStatistics("four", {1, 2, 3, 4})
           ten = ztStatistics("ten", {-5, -3, -1, 1, 2, 3, 4, 5, 6, 7})
           twenty = ztStatistics("twenty", {-10, -9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
           downside = ztSequenceStatistics2("downside", 1, {-2; -1; 1; 3})
           zero = ztZeroCurve("zero", {41711, 42076, 42441}, {0.01, 0.02, 0.03}, "Actual/365 (Fixed)"))s");
    const struct {
        const char* formula;
        Value expected;
    } answers[] = {
        {"ztPrimeNumber(0)", 2},
        {"ztPrimeNumber(1)", 3},
        {"ztPrimeNumber(2)", 5},
        {"ztPrimeNumber(10)", 31},
        {"ztStatisticsPercentile(four, 0.5)", 2},
        {"ztStatisticsPercentile(four, 0.95)", 4},
        {"ztStatisticsTopPercentile(four, 0.5)", 3},
        {"ztStatisticsValueAtRisk(ten, 0.9)", 5},
        {"ztStatisticsValueAtRisk(four, 0.9)", 0},
        {"ztStatisticsExpectedShortfall(twenty, 0.9)", 10},
        {"ztSequenceStatisticsDownsideVariance(downside)", column({5})},
        {"ztGaussianDownsideVariance(0, 1)", 1},
        {R"(ztFrequencyFromPeriod("0D"))", "No-Frequency"},
        {R"(ztFrequencyFromPeriod("4M"))", "Every-Fourth-Month"},
    };
    for (const auto& [formula, expected] : answers)
        EXPECT_EQ(eval(formula), expected) << formula;
    EXPECT_CELL_FAILS(eval("ztStatisticsExpectedShortfall(ten, 0.9)"), "no data below the target");
    // 182 days past the node of 2 % at a year, a 3 % node a year later: the rate 2 % + 1 % × 182/365 over 547 days.
    EXPECT_NEAR(eval("ztYieldTSDiscount(zero, 42258)").number(), std::exp(-(0.02 + 0.01 * 182 / 365) * 547 / 365),
                1e-15);
}

} // namespace
