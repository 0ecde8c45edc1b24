/*
 * Exercises volatility objects the way a worksheet uses them: a call stores an object under an id,
 * and later calls name that id to build on it or read it. The tests cover a parametric shape of
 * volatility over time, smile sections, swaption matrices and cubes, and the swaptions priced on
 * them. Many inputs are quotes, so a recurring pattern is to read a figure, move the quote, expect
 * a new value or a named error, then restore the quote and expect the first figure again. The
 * evaluation date is set first, because tenors and times are counted from it.
 */
#include "tests/support/reload.hpp"
#include "tests/support/sabr.hpp"
#include "tests/support/worksheet.hpp"

#include <cmath>

using namespace Testing;

namespace {

using AbcdCells = WorksheetTest;
using SwapIndexCells = WorksheetTest;

TEST_F(AbcdCells, AShapeTellsItsFigures) {
    create("ztAbcdFunction", "g", 0.1, 0.2, 0.5, 0.05);
    const std::pair<std::string, double> figures[] = {{"A", 0.1},
                                                      {"B", 0.2},
                                                      {"C", 0.5},
                                                      {"D", 0.05},
                                                      {"ShortTermVolatility", 0.15},
                                                      {"LongTermVolatility", 0.05},
                                                      {"MaximumLocation", 1.5},
                                                      {"MaximumVolatility", 0.4 * std::exp(-0.75) + 0.05}};
    // The first member of each pair is also the end of the function's name, so "A" calls
    // ztAbcdFunctionA; changing a key changes the function that is tested.
    for (const auto& [name, expected] : figures)
        EXPECT_NEAR(call("ztAbcdFunction" + name, "g").number(), expected, 1e-15) << name;
    // No parameter is given here, so the answer is the default of D.
    EXPECT_EQ(call("ztAbcdDFunction", create("ztAbcdFunction", "usual")), 0.17);

    // Without decay and level the shape is the time left itself.
    create("ztAbcdFunction", "line", 0, 1, 0, 0);
    // With f(t) = t, a time left of −1 would give −1 by the formula; the expected 0 shows that the
    // shape is nothing once its time has run out.
    EXPECT_CELLS_NEAR(call("ztAbcdFunctionInstantaneousValue", "line", row({-1, 2})), {0, 2}, 1e-15);
    // Seen at time 1, a maturity of 4 has 3 left, so the volatility is 3 and the variance below is
    // 3² = 9. The covariance adds a second maturity, 6, with 5 left: 3 · 5 = 15.
    EXPECT_CELLS_NEAR(call("ztAbcdFunctionInstantaneousVolatility", "line", 1, 4), {3}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztAbcdFunctionInstantaneousVariance", "line", 1, 4), {9}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztAbcdFunctionInstantaneousCovariance", "line", 1, 4, 6), {15}, 1e-15);
    // The variance is the integral of (4 − t)² from 1. Up to 2 it is (27 − 8)/3 = 19/3. The end at
    // 9 lies past the maturity, so the integral stops at 4 and gives 27/3 = 9.
    EXPECT_CELLS_NEAR(call("ztAbcdFunctionVariance", "line", 1, row({2, 9}), 4), {19.0 / 3, 9}, 1e-14);
    // The integral of (4 − t)(6 − t) also stops at the earlier maturity, 4, although 9 is asked
    // for: with u = 4 − t it is u³/3 + u² at u = 3, which is 9 + 9.
    EXPECT_CELLS_NEAR(call("ztAbcdFunctionCovariance", "line", 1, 9, 4, 6), {18}, 1e-14);
    // The volatility is the root of the mean variance over the period: the integral from 1 to 4 is
    // 9, spread over 3 years.
    EXPECT_CELLS_NEAR(call("ztAbcdFunctionVolatility", "line", 1, 4, 4), {std::sqrt(3.0)}, 1e-14);
}

TEST_F(AbcdCells, CalibrationAndInterpolationFindTheShape) {
    create("ztAbcdFunction", "g", -0.02, 0.12, 0.7, 0.11);
    const Value times = column({0.5, 1, 2, 5, 10, 20});
    // The mean volatility from 0 to t of a rate that matures at t. Both fits below take these as
    // their quotes, so an exact solution exists, and the parameters of "g" are what they have to
    // find.
    const auto vol = [&](double t) { return call("ztAbcdFunctionVolatility", "g", 0, t, t); };
    const Value vols = column({vol(0.5), vol(1), vol(2), vol(5), vol(10), vol(20)});

    // Of the four parameters only C is given a value, and the last TRUE holds it there; A, B and D
    // start from their defaults and are free.
    create("ztAbcdCalibration", "Calibration", times, vols, omitted, omitted, 0.7, omitted, false, false, true);
    // Creating the calibration does not fit it: until Compute is called it reports no end
    // criterion and still shows the starting value of A.
    EXPECT_EQ(call("ztAbcdCalibrationEndCriteria", "Calibration"), "None");
    EXPECT_EQ(call("ztAbcdCalibrationA", "Calibration"), -0.06);
    call("ztAbcdCalibrationCompute", "Calibration");
    // The flags at the end are TRUE for the omitted parameters as well, yet the loop below expects
    // A, B and D to be found: a parameter without a given value is fitted whatever its flag says.
    create("ztAbcdInterpolation", "Interpolation", times, vols, omitted, omitted, 0.7, omitted, true, true, true, true);
    // The kind serves both as part of the function's name and as the id of the object, which is
    // why the two objects are called "Calibration" and "Interpolation".
    for (const std::string kind : {"Calibration", "Interpolation"}) {
        EXPECT_NEAR(call("ztAbcd" + kind + "A", kind).number(), -0.02, 1e-6);
        EXPECT_NEAR(call("ztAbcd" + kind + "B", kind).number(), 0.12, 1e-6);
        // Exact equality, unlike the other three parameters: a value that is held must come back
        // untouched by the optimiser.
        EXPECT_EQ(call("ztAbcd" + kind + "C", kind), 0.7);
        EXPECT_NEAR(call("ztAbcd" + kind + "D", kind).number(), 0.11, 1e-6);
        EXPECT_LT(call("ztAbcd" + kind + "MaxError", kind).number(), 1e-7);
    }
    // K is the quoted volatility over the fitted one, so a quote of twice the model's volatility
    // gives 2. Time 3 is not among the fitted times, so the fitted shape itself is being read.
    EXPECT_CELLS_NEAR(call("ztAbcdCalibrationK", "Calibration", 3, 2 * vol(3).number()), {2}, 1e-6);
    const char* refused = "the 2nd of BlackVols (-0.2) must not be negative";
    expectRefusals({{"ztAbcdCalibration", {"negative", column({1, 2}), column({0.2, -0.2})}, refused},
                    {"ztAbcdCalibrationK", {"Calibration", column({1, 2}), column({0.2, -0.2})}, refused}});
    // A decay or a long-term level below 0 is refused where the cell gives it, also over a computed calibration, as
    // the interpolation refuses them.
    expectRefusals({
        {"ztAbcdCalibration", {"Calibration", times, vols, omitted, omitted, -1}, "argument 'C': -1 is negative"},
        {"ztAbcdCalibration",
         {"Calibration", times, vols, omitted, omitted, omitted, -1},
         "argument 'D': -1 is negative"},
        {"ztAbcdInterpolation", {"Interpolation", times, vols, omitted, omitted, -1}, "argument 'C': -1 is negative"},
    });
    // The same fit is reached through the general interpolation, which takes its scheme as text; a
    // later test writes it "Abcd", so the case of the letters does not matter. No start is given
    // and no parameter is held here.
    create("ztInterpolation", "byName", "abcd", times, vols);
    EXPECT_CELLS_NEAR(call("ztInterpolationInterpolate", "byName", 3), {vol(3).number()}, 1e-6);
}

// The error of a fit is the root mean square of its errors times sqrt(n/(n - 1)), as its page says: on six vols away
// from a shape that is not fitted, sqrt(sum of the squared errors / 5).
TEST_F(AbcdCells, TheErrorOfAFitDividesByOneLessThanItsVols) {
    create("ztAbcdFunction", "g", -0.06, 0.17, 0.54, 0.17);
    const std::vector<double> times = {0.5, 1, 2, 5, 10, 20}, vols = {0.20, 0.21, 0.22, 0.215, 0.20, 0.19};
    // The calibration starts from the parameters of "g" and is not computed, so its error measures
    // that shape against the quotes, and the sum below can be rebuilt from "g". The expected
    // figure gives the six errors equal weight.
    create("ztAbcdCalibration", "unfitted", column(times), column(vols), -0.06, 0.17, 0.54, 0.17, omitted, omitted,
           omitted, omitted, false);
    double squares = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double error = call("ztAbcdFunctionVolatility", "g", 0, times[i], times[i]).number() - vols[i];
        squares += error * error;
    }
    EXPECT_CELLS_NEAR(call("ztAbcdCalibrationError", "unfitted"), {std::sqrt(squares / 5)}, 1e-15);
    // With a single point, n − 1 would be 0. The calibration is still created, and the failure
    // comes only from asking for its error.
    EXPECT_CELL_FAILS(call("ztAbcdCalibrationError", create("ztAbcdCalibration", "one", column({1}), column({0.2}))),
                      "at least 2 points required, 1 provided");
}

// Fixture for smiles seen from one date. The quote "forward" starts at 0.04, the third of the five
// strikes, so the third volatility is the one at the money; tests that move the quote change which
// point that is.
class SmileCells : public WorksheetTest {
protected:
    // The constants below are declared after this constructor but are initialised before its body
    // runs, so the body may use them. A new constant that depends on another one has to follow it
    // in the declarations.
    SmileCells() {
        call("ztSettingsSetEvaluationDate", today);
        create("ztSimpleQuote", "forward", 0.04, 0);
    }

    // Checks a fit against the parameters that the volatilities were made from. Beta is compared
    // exactly because the callers hold it at 0.6, while the other three are found by the optimiser
    // and need a tolerance. An end criterion other than "None" shows that a fit did run.
    void expectFittedSmile(const std::string& prefix, const std::string& id) {
        EXPECT_NEAR(call(prefix + "Alpha", id).number(), 0.05, 1e-5);
        EXPECT_EQ(call(prefix + "Beta", id), 0.6);
        EXPECT_NEAR(call(prefix + "Nu", id).number(), 0.45, 1e-4);
        EXPECT_NEAR(call(prefix + "Rho", id).number(), -0.3, 1e-4);
        EXPECT_LT(call(prefix + "MaxError", id).number(), 1e-6);
        EXPECT_NE(call(prefix + "EndCriteria", id).text(), "None");
    }

    const int today = serial(2014, 3, 13);
    const Value strikes = column({0.02, 0.03, 0.04, 0.05, 0.06});
    /// Those of α = 0.05, β = 0.6, ν = 0.45, ρ = −0.3 at one year.
    const Value vols = column({0.290508482, 0.222824152, 0.183214615, 0.169628953, 0.172979262});
};

TEST_F(SmileCells, AnySectionTellsItsTermsAndAnswersAtTheMoneyByDefault) {
    // The section counts from its own reference date, ten days after today, so 720 days remain:
    // 720/360 = 2 years on Actual/360, and 0.2² · 2 = 0.08. The variance is asked without a
    // strike, which means at the money.
    create("ztFlatSmileSection", "flat", today + 730, 0.2, "Actual/360", today + 10, 0.03);
    EXPECT_NEAR(call("ztSmileSectionVariance", "flat").number(), 0.08, 1e-15);
    EXPECT_EQ(call("ztSmileSectionAtmLevel", "flat"), 0.03);
    EXPECT_EQ(call("ztSmileSectionDayCounter", "flat"), "Actual/360");
    EXPECT_EQ(call("ztSmileSectionExerciseDate", "flat"), today + 730);

    // The values given are standard deviations, not volatilities. Over 1460/365 = 4 years they are
    // divided by 2, which gives 0.2 and 0.4 at the ends, 0.25 at 3 % and, where no strike is
    // given, 0.3 at the forward of 4 %.
    create("ztInterpolatedSmileSection", "line", today + 1460, row({0.02, 0.06}), row({0.4, 0.8}), "forward");
    EXPECT_NEAR(call("ztSmileSectionVolatility", "line", 0.03).number(), 0.25, 1e-15);
    EXPECT_NEAR(call("ztSmileSectionVolatility", "line").number(), 0.3, 1e-15);
}

TEST_F(SmileCells, EverySabrSectionFitsTheSmile) {
    const std::string prefix = "ztSabrInterpolatedSmileSection";
    // The strikes are fixed ones, so the column that follows holds whole volatilities and the 9.0
    // at the money must play no part; if it were added to them, the fit would land nowhere near
    // the expected parameters.
    create(prefix, "numbers", today + 365, 0.04, strikes, false, 9.0, vols, omitted, 0.6, omitted, omitted, false,
           true);
    // The same smile with floating strikes: the offsets are added to the forward of 0.04, and the
    // spreads to a volatility of 0 at the money. Both forms must therefore lead to the same
    // parameters.
    create(prefix + "1", "quotes", today + 365, "forward", row({-0.02, -0.01, 0, 0.01, 0.02}), true, 0.0, vols, omitted,
           0.6, omitted, omitted, false, true);
    expectFittedSmile(prefix, "numbers");
    expectFittedSmile(prefix, "quotes");

    create("ztSabrSmileSection", "byTime", 1.0, strikes, vols, "forward", omitted, 0.6, omitted, omitted, false, true);
    // The floating strikes move along with the forward, so the middle quote is still the one at
    // the money and "quotes" must answer close to it at the new forward of 5 %.
    call("ztSimpleQuoteSetValue", "forward", 0.05);
    EXPECT_NEAR(call("ztSmileSectionVolatility", "quotes").number(), vols.at(2, 0).number(), 1e-3);
    // A section built from an option time has no exercise date to tell, and answers 0 instead of
    // failing.
    EXPECT_EQ(call("ztSmileSectionExerciseDate", "byTime"), 0);
    EXPECT_CELL_FAILS(call(prefix + "Error", "byTime"), "it must be an object of class SabrInterpolatedSmileSection");
    EXPECT_CELL_FAILS(call("ztSabrSmileSection", "bad", 0, strikes, vols, 0.04),
                      "argument 'OptionTime': 0 is not positive");

    // A start that no SABR smile has is refused when the section is built, not when it is first read.
    const Value fixedRho = 1.5;
    // The correlation of 1.5 is given together with the flag that holds it, while the negative
    // alpha is refused although it would be only a starting value.
    expectRefusals({
        {"ztSabrSmileSection",
         {"bad", 1.0, strikes, vols, "forward", omitted, 0.6, omitted, fixedRho, false, true, false, true},
         "argument 'Rho': 1.5 is not a correlation: it must be above -1 and below 1"},
        {"ztSabrSmileSection", {"bad", 1.0, strikes, vols, "forward", -0.1}, "argument 'Alpha': -0.1 is not positive"},
        {prefix + "1",
         {"bad", today + 365, "forward", strikes, false, 0.0, vols, omitted, 0.6, omitted, fixedRho, false, true, false,
          true},
         "argument 'Rho': 1.5 is not a correlation: it must be above -1 and below 1"},
    });
}

TEST_F(SmileCells, ASabrSectionByTimeIsFittedAgainWhenItsForwardMoves) {
    call("ztSimpleQuoteSetValue", "forward", 0.035);
    const auto build = [&](const char* id) {
        create("ztSabrSmileSection", id, 1.0, strikes, vols, "forward", omitted, 0.6, omitted, omitted, false, true);
    };
    build("moved");
    // A section is fitted when it is read, so this call is what makes "moved" hold a fit at the
    // old forward before the quote changes. Without it the section would be fitted for the first
    // time at 0.04, and the test would show nothing about fitting again.
    const double atOldForward = call("ztSmileSectionVolatility", "moved", 0.08).number();
    call("ztSimpleQuoteSetValue", "forward", 0.04);
    build("fresh");
    EXPECT_EQ(call("ztSmileSectionAtmLevel", "moved"), 0.04);
    for (const double strike : {0.01, 0.025, 0.045, 0.08}) {
        const Value volatility = call("ztSmileSectionVolatility", "moved", strike);
        // The volatilities were made at a forward of 0.04, so only at that forward can the fit
        // return to these parameters and agree with the closed formula.
        EXPECT_NEAR(volatility.number(), haganAsPrinted(strike, 0.04, 1.0, 0.05, 0.6, 0.45, -0.3), 1e-5) << strike;
        // Equal to the bit, not merely close: the second fit may carry nothing over from the
        // first, such as starting from its result.
        EXPECT_EQ(volatility, call("ztSmileSectionVolatility", "fresh", strike)) << strike;
    }
    call("ztSimpleQuoteSetValue", "forward", 0.035);
    // Moving the forward back must also give the first answer exactly, so the result depends on
    // the inputs alone and not on the path they took.
    EXPECT_EQ(call("ztSmileSectionVolatility", "moved", 0.08), atOldForward);
}

TEST_F(SmileCells, AnExpiredSectionLetsTheDateMoveAndFailsItsQueries) {
    // Measured from the evaluation date, as the section has no reference date of its own.
    create("ztInterpolatedSmileSection", "line", today + 730, row({0.02, 0.06}), row({0.4, 0.8}), "forward");
    // Moving the date past the expiry must itself succeed: a section that can no longer answer may
    // fail its own queries, but not the cell that sets the date. The second move, further below,
    // checks the same when starting from an expired state.
    EXPECT_FALSE(call("ztSettingsSetEvaluationDate", today + 731).failed());
    EXPECT_EQ(call("ztSettingsEvaluationDate"), today + 731);
    const char* expired = "expiry date (March 12th, 2016) must be greater than reference date (March 13th, 2016)";
    EXPECT_CELL_FAILS(call("ztSmileSectionVolatility", "line", 0.03), expired);
    EXPECT_CELL_FAILS(call("ztSmileSectionVariance", "line", 0.03), expired);
    // The exercise date needs no time to expiry, so it is still answered while the volatility and
    // the variance fail.
    EXPECT_EQ(call("ztSmileSectionExerciseDate", "line"), today + 730);
    EXPECT_FALSE(call("ztSettingsSetEvaluationDate", today + 732).failed());

    // The volatility of construction, 0.5 over √2, for the year left.
    call("ztSettingsSetEvaluationDate", today + 365);
    EXPECT_NEAR(call("ztSmileSectionVolatility", "line", 0.03).number(), 0.5 / std::sqrt(2.0), 1e-15);
    // The deviation at 3 % is 0.5, set when two years were left, so the variance per year is
    // 0.25/2 = 0.125. With one year left that is the whole variance; if the section had kept the
    // deviation instead of the volatility, it would still be 0.25.
    EXPECT_NEAR(call("ztSmileSectionVariance", "line", 0.03).number(), 0.125, 1e-15);
}

TEST_F(SmileCells, ANegativeVolatilityOrDeviationIsRefusedAndSoIsALineExtrapolatedBelowZero) {
    EXPECT_CELL_FAILS(call("ztFlatSmileSection", "flat", today + 730, -0.2, "Actual/365 (Fixed)", today, 0.03),
                      "Volatility (-0.2) must not be negative");
    // Typed numbers are checked when the section is made. A quote in the same place, as below, is
    // checked when it is read, since it can change later.
    EXPECT_CELL_FAILS(
        call("ztInterpolatedSmileSection", "typed", today + 1460, row({0.02, 0.04}), row({0.4, -0.1}), "forward"),
        "argument 'StdDevs': -0.1 is negative in element 2");
    EXPECT_CELL_FAILS(
        call("ztSabrSmileSection", "typed", 1.0, strikes, column({0.29, -0.22, 0.18, 0.17, 0.17}), "forward"),
        "argument 'StdDevs': -0.22 is negative in element 2");

    create("ztSimpleQuote", "deviation", 0.1, 0);
    create("ztInterpolatedSmileSection", "line", today + 1460, row({0.02, 0.04}), row({0.4, "deviation"}), "forward");
    // Volatilities 0.2 and 0.05 over four years: the line goes on, to 0.05 − 7.5 · 0.005 at 4.5 %, and to
    // 0.05 − 7.5 · 0.04 at 8 %, which is no volatility, nor is its square a variance.
    EXPECT_NEAR(call("ztSmileSectionVolatility", "line", 0.045).number(), 0.05 - 7.5 * 0.005, 1e-15);
    for (const char* function : {"ztSmileSectionVolatility", "ztSmileSectionVariance"})
        EXPECT_CELL_FAILS(call(function, "line", 0.08), "no volatility at time 4 and strike 0.08: the structure gives "
                                                        "-0.25 there")
            << function;
    // Setting a quote returns the change, from 0.1 to −0.1, and succeeds although a section reads
    // the quote; the refusal comes from the section, and names the quote and its place.
    EXPECT_EQ(call("ztSimpleQuoteSetValue", "deviation", -0.1), -0.2);
    EXPECT_CELL_FAILS(call("ztSmileSectionVolatility", "line", 0.03),
                      "argument 'StdDevs', read from quote 'deviation' in element 2: -0.1 is negative");
    call("ztSimpleQuoteSetValue", "deviation", 0.2);
    // A deviation of 0.2 over four years is a volatility of 0.1, and halfway between 0.2 and 0.1
    // is 0.15. The section recovers by itself once the quote can be used again.
    EXPECT_NEAR(call("ztSmileSectionVolatility", "line", 0.03).number(), 0.15, 1e-15);
}

// The points of the Abcd and SABR fits are volatilities; each is named in the order in which it was given.
TEST_F(SmileCells, AFitRefusesANegativeVolatilityNamingItsPoint) {
    // The times are out of order on purpose. Sorted, the first point would be −0.17 at 0.5; the
    // refusals must instead name element 1, −0.21 at time 2, which is where the user finds it in
    // the sheet.
    const Value times = column({2, 0.5, 1, 5, 10});
    const Value negative = column({-0.21, -0.17, -0.2, -0.19, -0.18});
    expectRefusals({
        {"ztSABRInterpolation",
         {"sabr", strikes, column({0.29, 0.22, -0.18, 0.17, 0.17}), 1.0, "forward"},
         "argument 'YArray': -0.18 is negative in element 3"},
        {"ztAbcdInterpolation", {"abcd", times, negative}, "argument 'YArray': -0.21 is negative in element 1"},
        {"ztAbcdInterpolation",
         {"abcd", times, column({0.21, 0.17, 0.2, 0.19, -0.18})},
         "argument 'YArray': -0.18 is negative in element 5"},
        {"ztInterpolation", {"generic", "Abcd", times, negative}, "argument 'YArray': -0.21 is negative in element 1"},
    });
    // Other schemes interpolate whatever they are given.
    create("ztInterpolation", "linear", "Linear", times, negative);
    // Time 1.5 lies between −0.2 at 1 and −0.21 at 2, which are neighbours only once the points
    // are sorted, so this also checks that each value stays with its time.
    EXPECT_NEAR(call("ztInterpolationInterpolate", "linear", 1.5).number(), -0.205, 1e-15);

    // A quoted volatility that moves below zero fails where the fit reads it, and fits as before once it is back.
    create("ztSimpleQuote", "atTheMoney", vols.at(2, 0).number(), 0);
    // Numbers and the id of a quote may stand in one column; only the middle point follows
    // "atTheMoney", and the later message has to name both the quote and element 3.
    const Value quoted = column({vols.at(0, 0), vols.at(1, 0), "atTheMoney", vols.at(3, 0), vols.at(4, 0)});
    create("ztSABRInterpolation", "sabr", strikes, quoted, 1.0, "forward", omitted, 0.6, omitted, omitted, false, true);
    const double before = call("ztInterpolationInterpolate", "sabr", 0.035).number();
    call("ztSimpleQuoteSetValue", "atTheMoney", -0.18);
    EXPECT_CELL_FAILS(call("ztInterpolationInterpolate", "sabr", 0.035),
                      "argument 'YArray', read from quote 'atTheMoney' in element 3: -0.18 is negative");
    call("ztSimpleQuoteSetValue", "atTheMoney", vols.at(2, 0).number());
    EXPECT_NEAR(call("ztInterpolationInterpolate", "sabr", 0.035).number(), before, 1e-6);
}

TEST_F(SmileCells, ASabrInterpolationFollowsItsForward) {
    create("ztSABRInterpolation", "sabr", strikes, vols, 1.0, "forward", omitted, 0.6, omitted, omitted, false, true);
    EXPECT_EQ(call("ztSABRInterpolationForward", "sabr"), 0.04);
    expectFittedSmile("ztSABRInterpolation", "sabr");
    // Five equal weights that sum to one would be 0.2 each, so a weight above 0.4 shows that the
    // point at the money counts for more in the fit.
    EXPECT_GT(call("ztSABRInterpolationWeights", "sabr").at(2, 0).number(), 0.4);

    call("ztSimpleQuoteSetValue", "forward", 0.0);
    EXPECT_CELL_FAILS(call("ztInterpolationInterpolate", "sabr", 0.03),
                      "argument 'Forward', read from quote 'forward': 0 is not positive");
    // The expiry was given as a number and needs no fit, so it is still answered while the forward
    // makes the smile itself unusable.
    EXPECT_EQ(call("ztSABRInterpolationExpiry", "sabr"), 1.0);
}

// A lognormal smile has no strike and no forward at zero or below: both SABR smiles refuse them in the same words when
// they are made, and a quoted forward that reads one when it is read, answering again once it moves back.
TEST_F(SmileCells, ASabrSmileRefusesAStrikeOrAForwardNotAboveZeroWhenItIsMade) {
    const Value atZero = column({0.0, 0.02, 0.03}), belowZero = column({-0.01, 0.02, 0.03}),
                above = column({0.01, 0.02, 0.03}), flat = column({0.2, 0.2, 0.2});
    // Here the strikes and forwards are typed as numbers, so each refusal has to come from the
    // call that creates the object. Strikes are named by element, and zero is refused just as a
    // negative number is.
    expectRefusals({
        {"ztSABRInterpolation", {"bad", atZero, flat, 1.0, 0.03}, "argument 'XArray': 0 is not positive in element 1"},
        {"ztSABRInterpolation", {"bad", above, flat, 1.0, 0.0}, "argument 'Forward': 0 is not positive"},
        {"ztSabrSmileSection",
         {"bad", 1.0, atZero, flat, 0.03, 0.02, 0.5, 0.3, 0.0, true},
         "argument 'Strikes': 0 is not positive in element 1"},
        {"ztSabrSmileSection",
         {"bad", 1.0, belowZero, flat, 0.03},
         "argument 'Strikes': -0.01 is not positive in element 1"},
        {"ztSabrSmileSection", {"bad", 1.0, above, flat, 0.0}, "argument 'Forward': 0 is not positive"},
        {"ztSabrSmileSection", {"bad", 1.0, above, flat, -0.01}, "argument 'Forward': -0.01 is not positive"},
    });

    create("ztSabrSmileSection", "byTime", 1.0, strikes, vols, "forward", omitted, 0.6, omitted, omitted, false, true);
    const double before = call("ztSmileSectionVolatility", "byTime", 0.035).number();
    call("ztSimpleQuoteSetValue", "forward", 0.0);
    // Creating a section while its quoted forward reads 0 is allowed, whereas a typed 0.0 was
    // refused above. The quote may recover, so the check waits until the section is read.
    create("ztSabrSmileSection", "atZero", 1.0, strikes, vols, "forward", omitted, 0.6, omitted, omitted, false, true);
    for (const char* id : {"byTime", "atZero"})
        EXPECT_CELL_FAILS(call("ztSmileSectionVolatility", id, 0.035),
                          "argument 'Forward', read from quote 'forward': 0 is not positive")
            << id;
    call("ztSimpleQuoteSetValue", "forward", 0.04);
    // The section made while the forward was 0 must end up identical to the one made before:
    // nothing of the failed state may remain in its fit.
    for (const char* id : {"byTime", "atZero"})
        EXPECT_EQ(call("ztSmileSectionVolatility", id, 0.035), before) << id;
}

// Fixture with a flat curve, two swap indexes, a volatility matrix and two cubes on top of it. The
// cubes read the matrix through the handle "atm", and the first point of the matrix is the quote
// "vol", so one change of that quote runs through the matrix, the cubes, the smiles cut from them
// and the prices.
class SwaptionCells : public WorksheetTest {
protected:
    // The order of the cells matters: "vol" exists before the matrix that names it, and the handle
    // is linked before the cubes read through it. The rows of the spreads run over swap tenors
    // within each option tenor, those of the guesses over option tenors within each swap tenor; so
    // 5Y into 2Y is the third row of the spreads but the second of the guesses.
    SwaptionCells() {
        run(R"(
            A1 = ztSettingsSetEvaluationDate(41711)
            A2 = ztFlatForward("curve", 0, "TARGET", 0.04)
            A3 = ztEuriborSwapIsdaFixA("long", "2Y", "curve", "curve")
            A4 = ztEuriborSwapIsdaFixA("short", "1Y", "curve", "curve")
            A5 = ztSimpleQuote("vol", 0.2, 0)
            A6 = ztRelinkableHandleSwaptionVolatilityStructure("atm")
            A7 = ztSwaptionVTSMatrix("matrix", "TARGET", "Modified Following", {"1Y","5Y"}, {"2Y","5Y","10Y"},
                                     {"vol",0.21,0.22; 0.23,0.24,0.25})
            A8 = ztRelinkableHandleLinkTo("atm", "matrix")
            spreads = {0.02,0,0.01; 0.021,0,0.011; 0.022,0,0.012; 0.023,0,0.013}
            A9 = ztSwaptionVolCube2("linear", "atm", {"1Y","5Y"}, {"2Y","10Y"}, {-0.01,0,0.02}, spreads, "long", "short")
            guesses = {0.04,0.5,0.4,0; 0.04,0.6,0.4,0; 0.04,0.7,0.4,0; 0.04,0.8,0.4,0}
            A10 = ztSwaptionVolCube1("sabr", "atm", {"1Y","5Y"}, {"2Y","10Y"}, {-0.01,0,0.02}, spreads, "long", "short", ,
                                     guesses, {FALSE,TRUE,FALSE,FALSE}, TRUE)
        )");
    }

    // These dates are one and five years after the evaluation date, 13 March 2014, and so fall
    // exactly on the option tenors of the matrix. Tests use them where they need a grid point
    // without interpolation.
    const int oneYear = serial(2015, 3, 13);
    const int fiveYears = serial(2019, 3, 13);
};

TEST_F(SwaptionCells, AStructureAnswersThroughItsHandle) {
    // The matrix has no smile: strikes as far apart as 1 % and 200 % must give the same 0.24.
    EXPECT_EQ(call("ztSwaptionVTSVolatility", "atm", fiveYears, "5Y", row({0.01, 2})), row({0.24, 0.24}));
    EXPECT_CELL_FAILS(call("ztSwaptionVTSVolatility2", "linear", "1Y", "15Y", 0.04),
                      "argument 'SwapTenor': 15Y is past the structure's longest swap tenor, 10Y");
    EXPECT_CELL_FAILS(call("ztSwaptionVTSVolatility2", "linear", "0D", "5Y", 0.04),
                      "argument 'OptionTenor': no answer at 0D: ");
    // The last argument allows extrapolation for this call. The line from 0.21 at 5Y to 0.22 at
    // 10Y goes on by the same 0.01 and reaches 0.23 at 15Y.
    EXPECT_CELLS_NEAR(call("ztSwaptionVTSVolatility2", "atm", "1Y", "15Y", 0.04, true), {0.23}, 1e-15);
    // A swap's length is read in months or years, so that a tenor in days or weeks is refused, past the lengths or not.
    const std::vector<Refusal> unitless = {
        {"ztSwaptionVTSVolatility2", {"matrix", "1Y", "5480D", 0.04}, "argument 'SwapTenor': 782W6D is not in months"},
        {"ztSwaptionVTSVolatility", {"atm", fiveYears, "100W", 0.04}, "argument 'SwapTenor': 100W is not in months"},
        {"ztSwaptionVTSBlackVariance2", {"matrix", "1Y", "1000D", 0.04, true}, "argument 'SwapTenor': 142W6D"},
        {"ztSwaptionVTSSwapLength",
         {"atm", "30D"},
         "argument 'SwapTenor': 4W2D is not in months or years, in which a "
         "swap's length is read"},
        {"ztSwaptionVTSMatrixLocate", {"matrix", fiveYears, "400W"}, "argument 'SwapTenor': 400W"},
        {"ztSmileSectionByCube2", {"", "linear", "1Y", "700D"}, "argument 'SwapTenor': 100W is not in months"},
    };
    // The messages show the tenor with its days gathered into weeks, not as it was typed: 5480D is
    // 782 weeks and 6 days, and 700D is 100W.
    expectRefusals(unitless);
    // On a grid point, 0.2² over one year is 0.04. The next line has 0.25² over 1826 days, as the
    // five years contain one leap day.
    EXPECT_CELLS_NEAR(call("ztSwaptionVTSBlackVariance", "atm", oneYear, "2Y", 0.04), {0.04}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztSwaptionVTSBlackVariance2", "atm", "5Y", "10Y", 0.04), {0.0625 * 1826 / 365}, 1e-15);
    EXPECT_EQ(call("ztSwaptionVTSMaxSwapTenor", "atm"), "10Y");
    EXPECT_EQ(call("ztSwaptionVTSBusinessDayConvention", "atm"), "Modified Following");
    EXPECT_EQ(call("ztSwaptionVTSOptionDateFromTenor", "atm", "5Y"), fiveYears);
    EXPECT_EQ(call("ztSwaptionVTSSwapLength", "atm", "18M"), 1.5);
    // The length is counted between two dates here, from March 2015 to March 2019, and not from a
    // tenor.
    EXPECT_EQ(call("ztSwaptionVTSSwapLength2", "atm", oneYear, fiveYears), 4);
    EXPECT_EQ(call("ztSwaptionVTSMatrixOptionDates", "atm"), column({oneYear, fiveYears}));
    EXPECT_EQ(call("ztSwaptionVTSMatrixOptionTenors", "atm"), column({"1Y", "5Y"}));
    EXPECT_EQ(call("ztSwaptionVTSMatrixSwapTenors", "linear"), column({"2Y", "10Y"}));
    // The answer gives the lower ends of the grid intervals, option first. With two option tenors
    // the only interval is 0, even for the last date itself; 7Y lies between 5Y and 10Y, which is
    // interval 1.
    EXPECT_EQ(call("ztSwaptionVTSMatrixLocate", "atm", fiveYears, "7Y"), column({0, 1}));
    EXPECT_CELL_FAILS(call("ztSwaptionVTSatmStrike2", "atm", "1Y", "2Y"),
                      "it must be an object of class SwaptionVolatilityCube");

    create("ztConstantSwaptionVolatility", "constant", 2, "TARGET", "Following", "vol", "Actual/360");
    // The spread is added to the volatility, 0.2 + 0.1 = 0.3. Two business days after Thursday 13
    // March is Monday 17 March, and 720 days from there are 2 years on Actual/360: 0.09 · 2 =
    // 0.18.
    create("ztSpreadedSwaptionVolatility", "spreaded", "constant", 0.1);
    EXPECT_CELLS_NEAR(call("ztSwaptionVTSBlackVariance", "spreaded", serial(2014, 3, 17) + 720, "50Y", 0), {0.18},
                      1e-15);
}

// The cubes read the matrix past its range for their own answers, and leave the matrix to refuse its own readers.
TEST_F(SwaptionCells, ACubeLeavesTheExtrapolationOfItsMatrixAlone) {
    // Both cubes exist by now, and the matrix is asked directly and through its handle. If
    // building or reading a cube switched on extrapolation in the matrix they share, these two
    // calls would answer instead of failing.
    for (const char* matrix : {"matrix", "atm"}) {
        EXPECT_CELL_FAILS(call("ztSwaptionVTSVolatility2", matrix, "7Y", "2Y", 0.04),
                          "argument 'OptionTenor': March 15th, 2021 is after the last date of the structure, March "
                          "13th, 2019, and extrapolation is not allowed");
        EXPECT_CELL_FAILS(call("ztSwaptionVTSVolatility2", matrix, "3Y", "15Y", 0.04),
                          "argument 'SwapTenor': 15Y is past the structure's longest swap tenor, 10Y, and "
                          "extrapolation is not allowed");
    }
    // At the money the linear cube adds no spread to what the matrix extrapolates.
    const double forward = call("ztSwaptionVTSatmStrike2", "linear", "7Y", "2Y").number();
    // Both sides are read at the forward, where the spread is 0, so any difference would come from
    // the way the cube extends the matrix.
    EXPECT_NEAR(call("ztSwaptionVTSVolatility2", "linear", "7Y", "2Y", forward, true).number(),
                call("ztSwaptionVTSVolatility2", "matrix", "7Y", "2Y", forward, true).number(), 1e-15);
}

TEST_F(SwaptionCells, ASmileCutFromACubeAnswersAsOneCutAfresh) {
    // At the money the linear cube adds no spread: the smile reads the matrix's quote "vol" at one year by two.
    const double forward = call("ztSwaptionVTSatmStrike", "linear", oneYear, "2Y").number();
    // The smile keeps its link to the cube: once it has been read, a move of "vol" must still show
    // in the same smile, without cutting it again.
    create("ztSmileSectionByCube", "cut", "linear", oneYear, "2Y");
    EXPECT_NEAR(call("ztSmileSectionVolatility", "cut", forward).number(), 0.2, 1e-12);
    call("ztSimpleQuoteSetValue", "vol", 0.3);
    EXPECT_NEAR(call("ztSmileSectionVolatility", "cut", forward).number(), 0.3, 1e-12);
    // Cut while the quote reads a value that the matrix refuses, it is stored and answers once the quote is back.
    call("ztSimpleQuoteSetValue", "vol", -0.2);
    create("ztSmileSectionByCube", "early", "linear", oneYear, "2Y");
    EXPECT_CELL_FAILS(call("ztSmileSectionVolatility", "early", forward), "argument 'Volatilities'");
    call("ztSimpleQuoteSetValue", "vol", 0.25);
    EXPECT_NEAR(call("ztSmileSectionVolatility", "early", forward).number(), 0.25, 1e-12);
}

// A smile is cut when it is first read: a point past the cube, which no reader could take, is refused where it is
// given, unless the cube extrapolates; so is the cube's own date, where a linear smile gives no volatility.
TEST_F(SwaptionCells, ASmilePastItsCubeIsRefusedInItsOwnCell) {
    // The same day as the evaluation date that the fixture sets as a serial number, so no time is
    // left to an option that expires on it.
    const int today = serial(2014, 3, 13);
    const int sixYears = serial(2020, 3, 13);
    expectRefusals({
        {"ztSmileSectionByCube2",
         {"past", "sabr", "5Y", "15Y"},
         "argument 'SwapTenor': 15Y is past the structure's longest swap tenor, 10Y, and extrapolation is not allowed"},
        {"ztSmileSectionByCube", {"past", "linear", oneYear, "15Y"}, "argument 'SwapTenor': 15Y is past"},
        {"ztSmileSectionByCube2",
         {"past", "linear", "6Y", "2Y"},
         "argument 'OptionDate': March 13th, 2020 is after the last date of the structure, March 13th, 2019, and "
         "extrapolation is not allowed"},
        {"ztSmileSectionByCube", {"past", "sabr", sixYears, "2Y"}, "argument 'OptionDate': March 13th, 2020 is after"},
        // On the cube's own date a linear smile is a single point, which gives no volatility.
        {"ztSmileSectionByCube2",
         {"now", "linear", "0D", "2Y"},
         "argument 'OptionDate': 0D is the cube's own date, where the smile of a linear cube is a single point without "
         "a volatility"},
        {"ztSmileSectionByCube",
         {"now", "linear", today, "2Y"},
         "argument 'OptionDate': March 13th, 2014 is the cube's own date, where the smile of a linear cube"},
    });
    EXPECT_CELL_FAILS(call("ztSwaptionVTSVolatility", "linear", today, "2Y", 0.04),
                      "argument 'OptionDate': no answer at March 13th, 2014: smile volatility not available");
    // A SABR smile answers there, as the cube does.
    create("ztSmileSectionByCube2", "now", "sabr", "0D", "2Y");
    // Compared exactly, since the smile is meant to be the cube's own smile on that date and not
    // an approximation of it.
    EXPECT_EQ(call("ztSmileSectionVolatility", "now", 0.04),
              call("ztSwaptionVTSVolatility2", "sabr", "0D", "2Y", 0.04));
    // A cube that extrapolates answers past its grid, so a smile may be cut there.
    call("ztExtrapolatorEnableExtrapolation", "linear", true);
    // Extrapolation is enabled on the cube itself, so from here on the calls pass no flag for it,
    // and a smile at six years by 15Y can be cut.
    const double forward = call("ztSwaptionVTSatmStrike", "linear", sixYears, "15Y").number();
    create("ztSmileSectionByCube", "far", "linear", sixYears, "15Y");
    EXPECT_NEAR(call("ztSmileSectionVolatility", "far", forward).number(),
                call("ztSwaptionVTSVolatility", "linear", sixYears, "15Y", forward).number(), 1e-15);
}

// A CMS pricer that integrates a smile far beyond its strikes meets the line of a linear cube below zero, where it used
// to square it into a volatility that grows again: the coupon is refused, while a SABR smile stays positive.
TEST_F(SwaptionCells, ACmsCouponThatIntegratesALinearSmileBelowZeroIsRefused) {
    create("ztSchedule", "dates", serial(2015, 3, 13), serial(2018, 3, 13), "1Y", "TARGET", "Unadjusted", "Unadjusted");
    create("ztCmsLeg", "leg", "Preceding", 100, "dates", 2, false, "Actual/360", omitted, 1, "long", 0);
    // The smile falls by 3 % over the last 2 % of strike, to nothing some 11 % further on.
    const Value falling = table({{0.02, 0, -0.03}, {0.02, 0, -0.03}, {0.02, 0, -0.03}, {0.02, 0, -0.03}});
    // Under this cube the 0.2 at the money of the first point has dropped to 0.17 two percent
    // above the forward, and keeps falling by 1.5 % per percent of strike, so the line crosses
    // zero about 11 % further on.
    create("ztSwaptionVolCube2", "falling", "atm", column({"1Y", "5Y"}), column({"2Y", "10Y"}), row({-0.01, 0, 0.02}),
           falling, "long", "short");
    create("ztConundrumPricerByNumericalIntegration", "onLine", "falling", "NonParallelShifts", 0.01);
    create("ztConundrumPricerByNumericalIntegration", "onSabr", "sabr", "NonParallelShifts", 0.01);
    call("ztLegSetCouponPricers", "leg", "onLine");
    EXPECT_CELL_FAILS(call("ztLegNPV", "leg", "curve"), "no volatility at time ");
    // The same leg is given the second pricer, which replaces the first. The two pricers differ
    // only in their cube, so the change from a failure to a number is due to the smile.
    call("ztLegSetCouponPricers", "leg", "onSabr");
    EXPECT_TRUE(call("ztLegNPV", "leg", "curve").isNumber());
}

TEST_F(SwaptionCells, CubesShowTheirSmilesAndTables) {
    const double forward = call("ztIndexFixing", "long", fiveYears).number();
    EXPECT_EQ(call("ztSwaptionVTSatmStrike", "linear", fiveYears, "2Y"), forward);
    EXPECT_EQ(call("ztSwaptionVTSatmStrike2", "sabr", "5Y", "2Y"), forward);
    create("ztSmileSectionByCube", "byDate", "linear", fiveYears, "2Y");
    create("ztSmileSectionByCube2", "byTenor", "sabr", "5Y", "2Y");
    // The point at five years by 2Y is 0.23 in the matrix, and its spread at −1 % is 0.022. The
    // linear cube meets it by construction; the SABR cube fits three strikes with the three
    // parameters left free, as beta is held.
    for (const char* smile : {"byDate", "byTenor"})
        EXPECT_NEAR(call("ztSmileSectionVolatility", smile, forward - 0.01).number(), 0.252, 1e-8) << smile;

    // The table has a header row and the swap length and expiry in its first two columns, and nine
    // columns of strikes, padded with "N/A" where the cube has fewer. Row 2 is the 2Y swap at five
    // years: 0.23 + 0.012 = 0.242.
    const Value quoted = call("ztMarketVolCube", "sabr");
    EXPECT_EQ(quoted.at(0, 4), 0.02);
    EXPECT_NEAR(quoted.at(2, 4).number(), 0.242, 1e-15);
    EXPECT_EQ(quoted.at(0, 5), "N/A");
    EXPECT_EQ(quoted.at(4, 10), "N/A");
    // The calibration at the money also covers the 5Y swaps, which are a column of the matrix but
    // not of the cube; after the header and two rows for 2Y they begin in row 3.
    EXPECT_EQ(call("ztVolCubeAtmCalibrated", "sabr").at(3, 0), 5);

    create("ztRelinkableHandleSwaptionVolatilityStructure", "cube", "sabr");
    const Value sparse = call("ztSparseSabrParameters", "cube");
    EXPECT_EQ(sparse.at(0, 3), "Beta");
    // Beta is held, so it comes back exactly as guessed. This row has the forward of the 2Y swap
    // at five years, as the next line checks, and its 0.6 is the second row of the guesses.
    EXPECT_EQ(sparse.at(2, 3), 0.6);
    EXPECT_EQ(sparse.at(2, 6), forward);
    EXPECT_TRUE(sparse.at(4, 9).text().starts_with("Stationary"));
    // Beta for one year by 5Y is interpolated between the 0.5 at 2Y and the 0.7 at 10Y: 0.5 + 0.2
    // · 3/8 = 0.575.
    EXPECT_NEAR(call("ztDenseSabrParameters", "cube").at(3, 3).number(), 0.575, 1e-15);

    create("ztRelinkableHandleSwaptionVolatilityStructure", "empty");
    const Value strikes = row({-0.01, 0, 0.02}), spreads = cell("spreads"), two = column({"2Y", "10Y"});
    EXPECT_CELL_FAILS(call("ztSwaptionVolCube1", "bad", "empty", two, two, strikes, spreads, "long", "short", omitted,
                           cell("guesses"), column({false, true, false, false}), true),
                      "AtmVolStructure is a relinkable handle linked to nothing");

    // The spreads still have their four rows, which do not match a single tenor either; the
    // refusal has to name the tenors that are too few. The two cubes spell the argument
    // differently, "OptionTenor" and "OptionTenors".
    expectRefusals({
        {"ztSwaptionVolCube2",
         {"bad", "atm", column({"1Y"}), two, strikes, spreads, "long", "short"},
         "argument 'OptionTenor': 1 given: at least 2 are needed"},
        {"ztSwaptionVolCube2",
         {"bad", "atm", two, column({"2Y"}), strikes, spreads, "long", "short"},
         "argument 'SwapTenor': 1 given: at least 2 are needed"},
        {"ztSwaptionVolCube1",
         {"bad", "atm", column({"1Y"}), two, strikes, spreads, "long", "short", omitted, cell("guesses"),
          column({false, true, false, false}), true},
         "argument 'OptionTenors': 1 given: at least 2 are needed"},
    });
}

TEST_F(SwaptionCells, ATableWidensForMoreThanNineStrikes) {
    run(R"(
        flat = {0,0,0,0,0,0,0,0,0,0; 0,0,0,0,0,0,0,0,0,0; 0,0,0,0,0,0,0,0,0,0; 0,0,0,0,0,0,0,0,0,0}
        B1 = ztSwaptionVolCube1("wide", "atm", {"1Y","5Y"}, {"2Y","10Y"},
                                {-0.05,-0.02,-0.01,0,0.01,0.02,0.03,0.04,0.05,0.06}, flat, "long", "short", ,
                                guesses, {FALSE,TRUE,FALSE,FALSE}, FALSE)
    )");
    // Ten strikes need one column more than the usual nine, so the tenth stands in column 11. The
    // spreads are all zero, so the last row shows 0.25, the matrix's own value at five years by
    // 10Y.
    EXPECT_EQ(call("ztMarketVolCube", "wide").at(0, 11), 0.06);
    EXPECT_EQ(call("ztMarketVolCube", "wide").at(4, 11), 0.25);
    // The last argument of this cube is FALSE where the fixture's is TRUE: without the calibration
    // at the money the dense table has its headings and no rows.
    EXPECT_EQ(call("ztDenseSabrParameters", "wide"), row({"Swap Length", "Expiry", "Alpha", "Beta", "Nu", "Rho",
                                                          "Forward", "Error", "Max Error", "End Criteria"}));
}

// An index discounted on a curve of its own forecasts the same fixing whatever is done to the swaps that it hands out,
// and a swaption built without a strike is struck at that fixing.
TEST_F(SwapIndexCells, TheForecastAndTheAtTheMoneyStrikeAreTheIndexsOwnOnTwoCurves) {
    // This suite runs on the plain fixture, which is why the test sets its own date and builds its
    // own curves instead of using those of the swaption fixture.
    WorksheetTest& sheet = *this;
    const int today = serial(2014, 6, 4);
    sheet.call("ztSettingsSetEvaluationDate", today);
    sheet.create("ztFlatForward", "disc", 0, "TARGET", 0.01, "Actual/365 (Fixed)");
    sheet.create("ztFlatForward", "fwd", 0, "TARGET", 0.02, "Actual/365 (Fixed)");
    // The index forecasts on the first curve, at 2 %, and discounts on the second, at 1 %. The two
    // differ so that using the wrong one for discounting shows up in the fair rate.
    sheet.create("ztEuriborSwapIsdaFixA", "si", "5Y", "fwd", "disc");
    const int fixingDate = serial(2015, 6, 4);
    const double fixing = sheet.call("ztIndexFixing", "si", fixingDate).number();

    // The fair rate of the index's swap, priced on the index's own discounting, is its fixing.
    sheet.create("ztVanillaSwapFromSwapIndex", "swap", "si", fixingDate);
    sheet.create("ztDiscountingSwapEngine", "onDisc", "disc");
    sheet.create("ztDiscountingSwapEngine", "onFwd", "fwd");
    sheet.call("ztInstrumentSetPricingEngine", "swap", "onDisc");
    EXPECT_NEAR(sheet.call("ztVanillaSwapFairRate", "swap").number(), fixing, 1e-15);
    sheet.call("ztInstrumentSetPricingEngine", "swap", "onFwd");
    const double onForwarding = sheet.call("ztVanillaSwapFairRate", "swap").number();
    // Discounting on the other curve has to move the swap's fair rate noticeably; otherwise the
    // unchanged fixing on the next line would prove nothing about keeping the swap and the index
    // apart.
    EXPECT_GT(std::abs(onForwarding - fixing), 1e-5);
    EXPECT_EQ(sheet.call("ztIndexFixing", "si", fixingDate), fixing);

    sheet.create("ztBlackSwaptionEngine2", "engine", "disc", 0.2, 0.0, "Actual/365 (Fixed)");
    // Without a strike the swaption is struck at the money. Its one-year expiry falls on 4 June
    // 2015, the fixing date used above, so the strike can be compared with that fixing.
    sheet.create("ztMakeSwaption", "atm", "si", "1Y", omitted, "engine");
    EXPECT_NEAR(sheet.call("ztInstrumentResults", "atm", "strike").number(), fixing, 1e-15);
    EXPECT_NEAR(sheet.call("ztInstrumentResults", "atm", "atmForward").number(), fixing, 1e-15);
    EXPECT_EQ(sheet.call("ztIndexFixing", "si", fixingDate), fixing);
}

TEST_F(SwaptionCells, SwaptionsArePricedByEitherEngine) {
    create("ztBlackSwaptionEngine", "engine", "curve", "atm");
    create("ztMakeSwaption", "payer", "long", "1Y", omitted, "engine");
    EXPECT_EQ(call("ztSwaptionType", "payer"), "Payer");
    EXPECT_EQ(call("ztSwaptionSettlementType", "payer"), "Delivery");
    // A round trip: the price made with the matrix's volatility at one year by 2Y, turned back
    // into a volatility, must return that 0.2.
    EXPECT_NEAR(call("ztSwaptionImpliedVolatility", "payer", call("ztInstrumentNPV", "payer"), "curve").number(), 0.2,
                1e-8);
    // A swap longer than the matrix's swaps is refused as the swaption's, until the matrix extrapolates.
    create("ztEuriborSwapIsdaFixA", "fifteen", "15Y", "curve", "curve");
    create("ztMakeSwaption", "long payer", "fifteen", "1Y", omitted, "engine");
    EXPECT_CELL_FAILS(call("ztInstrumentNPV", "long payer"),
                      "ztInstrumentNPV - the swaption's swap is 15 years long, past the longest swap tenor of the "
                      "engine's volatility structure, 10Y, which does not extrapolate");
    // The setting belongs to the matrix, which the engine reads through the handle, so the
    // swaption that was just refused is now priced without a new engine. It is switched off again
    // so that the rest of the test has the usual matrix.
    call("ztExtrapolatorEnableExtrapolation", "matrix");
    EXPECT_GT(call("ztInstrumentNPV", "long payer").number(), 0.0);
    call("ztExtrapolatorEnableExtrapolation", "matrix", false);

    create("ztVanillaSwapFromSwapIndex", "swap", "long", oneYear);
    create("ztEuropeanExercise", "expiry", oneYear);
    create("ztSwaption", "cash", "swap", "expiry", "CASH");
    create("ztBlackSwaptionEngine2", "flat", "curve", 0.3, 0.01, "Actual/360");
    call("ztInstrumentSetPricingEngine", "cash", "flat");
    EXPECT_EQ(call("ztSwaptionSettlementType", "cash"), "Cash");
    // The engine counts time on its own day counter: 365 days are 365/360 years. The third
    // argument, 0.01, leaves this deviation unchanged.
    EXPECT_NEAR(call("ztInstrumentResults", "cash", "stdDev").number(), 0.3 * std::sqrt(365 / 360.0), 1e-15);

    // As the help of the settlement names it.
    create("ztSwaption", "named", "swap", "expiry", "CashSettlement");
    EXPECT_EQ(call("ztSwaptionSettlementType", "named"), "Cash");
    EXPECT_CELL_FAILS(call("ztSwaption", "bad", "swap", "expiry", "Cash settlement"),
                      "argument 'SettlementType': 'Cash settlement' is not among the texts of Settlement Type");
    // Even with a single date a Bermudan exercise is refused: the class of the object decides, not
    // the number of its dates.
    create("ztBermudanExercise", "bermudan", oneYear);
    EXPECT_CELL_FAILS(call("ztSwaption", "bad", "swap", "bermudan", "Cash"),
                      "argument 'Exercise': 'bermudan' is an object of class BermudanExercise");
}

// One Black engine, of either constructor, values swaptions settled physically or in cash, on swaps of other lengths
// and strikes, exercised on other dates, each as on an engine of its own, in either order.
TEST_F(SwaptionCells, AnEngineSharedBySwaptionsOfEachKindValuesEachAsAlone) {
    create("ztEuropeanExercise", "expiry", oneYear);
    create("ztEuropeanExercise", "later", serial(2016, 3, 14));
    create("ztVanillaSwapFromSwapIndex", "swap", "long", oneYear);
    create("ztVanillaSwapFromSwapIndex", "shorter", "short", serial(2016, 3, 14));
    // The kinds differ in settlement, swap length, expiry and strike, so a result left in a shared
    // engine by one of them would show in another. "struck" comes with an engine of its own from
    // its builder.
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"physical", create("ztSwaption", "", "swap", "expiry", "Physical")},
        {"cash", create("ztSwaption", "", "swap", "expiry", "Cash")},
        {"shorter in cash", create("ztSwaption", "", "shorter", "later", "Cash")},
        {"struck",
         create("ztMakeSwaption", "", "long", "2Y", 0.03, create("ztBlackSwaptionEngine", "", "curve", "atm"))},
    };
    // The results of the valuation are compared along with the price, because a stale strike or
    // annuity could be hidden behind a price that happens to agree.
    const auto figures = [&](const std::string& swaption) {
        std::vector<Value> answers{call("ztInstrumentNPV", swaption)};
        for (const char* figure : {"strike", "atmForward", "annuity", "swapLength", "stdDev", "vega"})
            answers.push_back(call("ztInstrumentResults", swaption, figure));
        return answers;
    };
    // The engine is passed as a function that creates one, and not as an id, so that the
    // comparison can have several separate engines as well as a shared one.
    expectEachAsAloneOnOneEngine(
        kinds, [&] { return create("ztBlackSwaptionEngine", "", "curve", "atm"); }, figures);
    expectEachAsAloneOnOneEngine(
        kinds, [&] { return create("ztBlackSwaptionEngine2", "", "curve", 0.3, 0.01, "Actual/360"); }, figures);
}

TEST_F(SwaptionCells, EveryTypedVolatilityIsRefusedWhileNegativeNamingItsPlace) {
    const Value strikes = row({0.03, 0.04, 0.05});
    // In the matrix the place is given by row and column, in a list by element, both counted from
    // 1. Each argument here is a typed number, so the refusal comes when the object is made.
    expectRefusals({
        {"ztSwaptionVTSMatrix",
         {"m", "TARGET", "Following", row({"1Y", "5Y"}), row({"2Y", "5Y"}), table({{0.2, 0.2}, {-0.28, 0.2}})},
         "argument 'Volatilities': -0.28 is negative in row 2, column 1"},
        {"ztBlackSwaptionEngine2", {"e", "curve", -0.2}, "argument 'Vol': -0.2 is negative"},
        {"ztSabrInterpolatedSmileSection",
         {"s", fiveYears, 0.04, strikes, false, -0.2, column({0.2, 0.2, 0.2})},
         "argument 'AtmVolatility': -0.2 is negative"},
        {"ztSabrInterpolatedSmileSection1",
         {"s", fiveYears, 0.04, strikes, true, -0.2, column({0.01, 0, -0.01})},
         "argument 'AtmVolatility': -0.2 is negative"},
        // On fixed strikes the spreads are the volatilities.
        {"ztSabrInterpolatedSmileSection",
         {"s", fiveYears, 0.04, strikes, false, 0.2, column({0.2, -0.2, 0.2})},
         "argument 'VolatilitySpreads': -0.2 is negative in element 2"},
    });

    // The quote moves below zero: every reader fails, the cubes on the matrix too, until it is back. A smile does
    // not fit its other points in silence.
    create("ztSabrInterpolatedSmileSection1", "smile", fiveYears, 0.04, row({0.02, 0.03, 0.04, 0.05, 0.06}), false, 0.2,
           column({0.3, "vol", 0.2, 0.19, 0.19}), omitted, 0.5, omitted, omitted, false, true);
    // The smile is read once while its inputs are good. Its second point is the same quote "vol"
    // that heads the matrix, so a single move below breaks both, and each has to name the quote by
    // its own argument and place.
    EXPECT_TRUE(call("ztSmileSectionVolatility", "smile", 0.04).isNumber());
    const auto variance = [this] { return call("ztSwaptionVTSBlackVariance", "atm", oneYear, "2Y", 0.04); };
    const Value before = variance();
    call("ztSimpleQuoteSetValue", "vol", -0.2);
    const char* refused = "argument 'Volatilities', read from quote 'vol' in row 1, column 1: -0.2 is negative";
    EXPECT_CELL_FAILS(variance(), refused);
    EXPECT_CELL_FAILS(call("ztSwaptionVTSVolatility2", "linear", "1Y", "2Y", 0.04), refused);
    EXPECT_CELL_FAILS(call("ztSmileSectionVolatility", "smile", 0.04),
                      "argument 'VolatilitySpreads', read from quote 'vol' in element 2: -0.2 is negative");
    // Zero is the limit and is allowed: it gives a variance of exactly 0, while anything below it
    // is refused.
    call("ztSimpleQuoteSetValue", "vol", 0);
    EXPECT_EQ(variance(), 0);
    call("ztSimpleQuoteSetValue", "vol", 0.2);
    EXPECT_EQ(variance(), before);

    // On floating strikes a spread may be negative, but not below the volatility at the money: typed as numbers it
    // is refused by its arguments.
    EXPECT_CELL_FAILS(call("ztSabrInterpolatedSmileSection", "floating", fiveYears, 0.04,
                           row({-0.02, -0.01, 0, 0.01, 0.02}), true, 0.2, column({0.1, 0.05, 0, -0.01, -0.3}), omitted,
                           0.5, omitted, omitted, false, true),
                      "AtmVolatility (0.2) with the 5th of VolatilitySpreads (-0.3) leaves a negative volatility");
}

TEST_F(SwaptionCells, ACubeFailsWhileASpreadLeavesAQuotedPointNegative) {
    // The second row is the 1-year option on the 10-year swap, at 22 % at the money.
    run(R"(spread = ztSimpleQuote("spread", 0, 0)
           moved = {0.02,0,0.01; "spread",0,0.011; 0.022,0,0.012; 0.023,0,0.013}
           B1 = ztSwaptionVolCube2("linear2", "atm", {"1Y","5Y"}, {"2Y","10Y"}, {-0.01,0,0.02}, moved, "long", "short")
           B2 = ztSwaptionVolCube1("sabr2", "atm", {"1Y","5Y"}, {"2Y","10Y"}, {-0.01,0,0.02}, moved, "long", "short", ,
                                   guesses, {FALSE,TRUE,FALSE,FALSE}, TRUE))");
    // Reads one point from each cube, on the option and swap whose spread is quoted, so that the
    // same change can be checked in the linear and in the fitted cube.
    const auto smiles = [this] {
        return std::pair(call("ztSwaptionVTSVolatility2", "linear2", "1Y", "10Y", 0.03),
                         call("ztSwaptionVTSVolatility2", "sabr2", "1Y", "10Y", 0.03));
    };
    const auto before = smiles();
    // The quote belongs to the strike 1 % below the forward, where 0.22 − 0.3 leaves −0.08. A
    // spread may be negative by itself; it is the sum with the volatility at the money that must
    // not be.
    call("ztSimpleQuoteSetValue", "spread", -0.3);
    const char* refused = "vol spread (-0.3) in row 2, column 1 leaves a negative volatility";
    EXPECT_CELL_FAILS(smiles().first, refused);
    EXPECT_CELL_FAILS(smiles().second, refused);
    call("ztSimpleQuoteSetValue", "spread", 0);
    // Both cubes return to their earlier figures exactly, so the fitted one is calibrated again
    // from the same start and not from what the failed attempt left behind.
    EXPECT_EQ(smiles(), before);
}

TEST_F(SwaptionCells, ASavedBookWhoseCubesReadThroughHandlesLoadsAgain) {
    create("ztRelinkableHandleSwaptionVolatilityStructure", "cube", "sabr");
    create("ztSmileSectionByCube2", "smile", "cube", "1Y", "2Y");
    create("ztBlackSwaptionEngine", "engine", "curve", "cube");
    create("ztMakeSwaption", "swaption", "long", "3Y", 0.05, "engine");
    // This changes the stored cube after it was made. The figure at 7Y by 20Y below is read
    // without a flag, so it can be matched after the reload only if this setting was saved too.
    call("ztExtrapolatorEnableExtrapolation", "sabr");
    // The figures take different ways through the book: the price and the smile through the handle
    // "cube", the third from the SABR cube past its grid, and the last from the linear cube
    // between its swap tenors.
    const auto figures = [&] {
        return std::vector{call("ztInstrumentNPV", "swaption").number(),
                           call("ztSmileSectionVolatility", "smile").number(),
                           call("ztSwaptionVTSVolatility2", "sabr", "7Y", "20Y", 0.03).number(),
                           call("ztSwaptionVTSVolatility2", "linear", "1Y", "3Y", 0.03).number()};
    };
    const std::vector before = figures();

    // A handle may stand before or after its target.
    saveAndReload(*this, column({"curve", "long", "short", "vol", "atm", "matrix", "linear", "sabr", "cube", "smile",
                                 "engine", "swaption"}));
    EXPECT_EQ(figures(), before);
    call("ztSimpleQuoteSetValue", "vol", 0.22);
    // Equal figures alone could come from stored results. A higher quote has to raise the price,
    // which shows that the reloaded swaption is linked again to the quote through engine, handle,
    // cube and matrix.
    EXPECT_GT(figures().front(), before.front());
}

} // namespace

// After a move of the at-the-money volatility the calibration's inspectors answer the new fit, without a volatility
// being asked first.
TEST_F(SwaptionCells, CalibrationInspectorsFollowAMoveOfTheirQuotes) {
    // This first read makes the cube calibrate, so the read after the move has an old fit that it
    // must not return.
    const Value before = call("ztSparseSabrParameters", "sabr");
    call("ztSimpleQuoteSetValue", "vol", 0.3);
    const Value moved = call("ztSparseSabrParameters", "sabr");
    EXPECT_NE(moved, before);
    // Asking for a volatility brings the cube up to date. If the table changed after this call,
    // the table read before it would not have been the new fit.
    call("ztSwaptionVTSVolatility2", "sabr", "1Y", "2Y", 0.04);
    EXPECT_EQ(call("ztSparseSabrParameters", "sabr"), moved);
}
