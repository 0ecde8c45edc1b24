/*
 * Checks the worksheet functions for market model simulation (curve states, discount ratio
 * conversions, swap mappings, drifts, evolutions and products) against figures worked out by hand
 * on one small curve. The fixture fills a sheet with that curve before a test runs; the test adds
 * its own objects by formula, reads results back, and compares them with numbers or with part of a
 * refusal message. Formulas given to eval refer to objects by their sheet names, while call passes
 * the object's id as a string. Order matters in two places: a curve state must be given rates
 * before its forwards can be read, and a composite must be finalized before its cash flow times
 * can.
 */
#include "tests/support/worksheet.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

using namespace Testing;

namespace {

/// Two rates over periods of 1 and 2 years, with bonds of 1.65, 1.5 and 1: forwards of 10 % and 25 %, and a swap over
/// both with the annuity 3.5.
class MarketSimulationCells : public WorksheetTest {
protected:
    // The first bond less the last, 1.65 - 1, over the annuity 1 · 1.5 + 2 · 1 = 3.5, so about
    // 18.57 %.
    static constexpr double swapRate = 0.65 / 3.5;

    // The state is set from forwards while the bonds stay in a cell of their own, so a test can
    // compare the two routes to one curve. They agree because 1 + 1 · 0.1 = 1.65 / 1.5 and 1 + 2 ·
    // 0.25 = 1.5 / 1. Changing a number here changes the expected values in nearly all the tests
    // below.
    void SetUp() override {
        run(R"(times = {1; 2; 4}
               taus = {1; 2}
               bonds = {1.65; 1.5; 1}
               state = ztLMMCurveState("state", times)
               A1 = ztLMMCurveStateSetOnForwardRates(state, {0.1; 0.25}))");
    }
};

} // namespace

// Three rate times bound two periods, so a state takes two rates but three discount ratios, one
// for each time. Both too short and too long a list are tried, and the message must give the
// argument by its worksheet name together with the length found.
TEST_F(MarketSimulationCells, AStateRefusesAListOfAnotherLengthByItsName) {
    run(R"(B1 = ztCoterminalSwapCurveState("coterminal", times)
           B2 = ztCMSwapCurveState("constant", times, 1))");
    expectRefusals({
        {"ztLMMCurveStateSetOnForwardRates", {"state", column({0.1})}, "Rates has 1 elements: the curve state needs 2"},
        {"ztLMMCurveStateSetOnDiscountRatios",
         {"state", column({1, 0.9})},
         "DiscountRatios has 2 elements: the curve state needs 3"},
        {"ztCoterminalSwapCurveStateSetOnCoterminalSwapRates",
         {"coterminal", column({0.1, 0.1, 0.1})},
         "CoterminalSwaps has 3 elements: the curve state needs 2"},
        {"ztCMSwapCurveStateSetOnCMSwapRates", {"constant", column({0.1})}, "CMSwapRates has 1 elements"},
    });
}

TEST_F(MarketSimulationCells, EveryKindOfStateHoldsTheSameCurve) {
    // The last argument of ztCMSwapCurveState is the number of periods a swap spans. With 1, each
    // constant maturity swap is a single forward, which is why the same {0.1; 0.25} serves as swap
    // rates for B3 below.
    run(R"(B1 = ztLMMCurveState("fromBonds", times)
           B2 = ztCoterminalSwapCurveState("coterminal", times)
           B3 = ztCMSwapCurveState("constant", times, 1))");
    EXPECT_EQ(eval("ztCurveStateRateTimes(B2)"), cell("times"));
    EXPECT_EQ(eval("ztCurveStateRateTaus(B2)"), cell("taus"));
    // Times and taus are known from construction, but forwards exist only after a set, so this
    // check has to stay before the setter calls.
    EXPECT_CELL_FAILS(eval("ztCurveStateForwardRates(B2)"), "curve state not initialized yet");

    EXPECT_EQ(eval("ztLMMCurveStateSetOnDiscountRatios(B1, bonds)"), true);
    // Coterminal swaps all end at the last rate time: the first covers both periods and pays
    // swapRate, the second covers the last period alone and so equals the forward 0.25.
    call("ztCoterminalSwapCurveStateSetOnCoterminalSwapRates", "coterminal", column({swapRate, 0.25}));
    eval("ztCMSwapCurveStateSetOnCMSwapRates(B3, {0.1; 0.25})");
    // Whichever kind of rate a state was set on, it must give all three kinds back. The state set
    // on bonds also shows that the forwards depend on ratios of bonds, as its first bond is 1.65
    // rather than 1.
    for (const char* id : {"state", "fromBonds", "coterminal", "constant"}) {
        EXPECT_CELLS_NEAR(call("ztCurveStateForwardRates", id), {0.1, 0.25}, 1e-15);
        EXPECT_CELLS_NEAR(call("ztCurveStateCoterminalSwapRates", id), {swapRate, 0.25}, 1e-15);
        EXPECT_CELLS_NEAR(call("ztCurveStateCMSwapRates", id, 1), {0.1, 0.25}, 1e-15);
    }
}

TEST_F(MarketSimulationCells, RefusesAnInfiniteRateOrRatioNamingItAndKeepsTheState) {
    const double infinity = std::numeric_limits<double>::infinity();
    // Each message names what it refuses, as a forward rate or one of the Rates, a discount ratio or DiscountRatios.
    const struct {
        const char* setter;
        Value values;
        const char* named;
    } cases[] = {
        {"ztLMMCurveStateSetOnForwardRates", column({0.1, infinity}), "rate"},
        {"ztLMMCurveStateSetOnForwardRates", column({infinity, 0.25}), "rate"},
        {"ztLMMCurveStateSetOnDiscountRatios", column({1.65, infinity, 1}), "ratio"},
        {"ztLMMCurveStateSetOnDiscountRatios", column({infinity, 1.5, 1}), "ratio"},
    };
    // Infinity is tried in the first place and in a later one, because a ratio enters the forwards
    // on both sides of it and a check on one side could miss a case.
    for (const auto& [setter, values, named] : cases) {
        SCOPED_TRACE(::testing::Message() << setter << " " << values);
        const Value answer = call(setter, "state", values);
        EXPECT_TRUE(answer.failed()) << answer;
        std::string message = answer.message();
        // The search ignores case so that "rate" matches both "forward rate" and "Rates", and
        // "ratio" matches "DiscountRatios". The parameter is an unsigned char because std::tolower
        // has undefined behaviour for negative values other than EOF.
        std::ranges::transform(message, message.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_NE(message.find("inf"), std::string::npos) << message;
        EXPECT_NE(message.find(named), std::string::npos) << message;
        // The state is read after every refused call, inside the loop, so that a setter which
        // stored its input before checking it is caught in the case that did so.
        EXPECT_CELLS_NEAR(call("ztCurveStateForwardRates", "state"), {0.1, 0.25}, 1e-15);
    }
}

TEST_F(MarketSimulationCells, RefusesRatesThatNoCurveHasAndLeavesTheStateAsItWas) {
    const double nan = std::nan("");
    run(R"(B2 = ztCoterminalSwapCurveState("coterminal", times)
           B3 = ztCMSwapCurveState("constant", times, 1))");
    // Both states get valid rates first. Without them the refusals below would leave nothing to
    // compare, and reading the forwards at the end would fail as not initialized.
    call("ztCoterminalSwapCurveStateSetOnCoterminalSwapRates", "coterminal", column({swapRate, 0.25}));
    call("ztCMSwapCurveStateSetOnCMSwapRates", "constant", column({0.1, 0.25}));
    // The limits are tested at the limit itself: a forward of -0.5 over 2 years makes 1 + 2 ·
    // (-0.5) = 0, a ratio of zero between two bonds, and is refused like anything below it. A
    // one-year swap rate of -1.1 gives 1 - 1.1 = -0.1. For the index arguments, the end may equal
    // the number of rates, 2, but a forward's index must stay below it, and a numeraire's below
    // the 3 rate times.
    expectRefusals({
        {"ztLMMCurveStateSetOnForwardRates",
         {"state", column({nan, 0.25})},
         "'Rates': not a number in row 1, column 1"},
        // The second period is 2 years long.
        {"ztLMMCurveStateSetOnForwardRates",
         {"state", column({0.1, -0.5})},
         "forward rate 1 (-0.5) must be finite "
         "and above -1/tau (-0.5)"},
        {"ztLMMCurveStateSetOnDiscountRatios",
         {"state", column({1.65, 0, 1})},
         "argument 'DiscountRatios': 0 is not positive in element 2"},
        {"ztLMMCurveStateSetOnDiscountRatios",
         {"state", column({1.65, 1.5, -1})},
         "argument 'DiscountRatios': -1 is not positive in element 3"},
        {"ztLMMCurveStateSetOnDiscountRatios",
         {"state", column({1.65, nan, 1})},
         "'DiscountRatios': not a number in row 2, column 1"},
        {"ztCoterminalSwapCurveStateSetOnCoterminalSwapRates",
         {"coterminal", column({nan, 0.25})},
         "'CoterminalSwaps': not a number in row 1, column 1"},
        // A bond of 1 - 2 · 0.6 at the first rate time.
        {"ztCoterminalSwapCurveStateSetOnCoterminalSwapRates",
         {"coterminal", column({0.1, -0.6})},
         "swap rate 1 (-0.6) must be finite and leave a positive discount bond"},
        {"ztCMSwapCurveStateSetOnCMSwapRates", {"constant", column({-1.1, 0.25})}, "swap rate 0 (-1.1)"},
        {"ztSwapDerivative", {"state", 0, 2, 2}, "argument 'FwdRateIndex': 2 is not below the number of rates, 2"},
        {"ztSwapDerivative", {"state", 0, 3, 1}, "argument 'EndIndex': 3 is above the number of rates, 2"},
        {"ztSwapDerivative", {"state", 2147483647, 2, 1}, "StartIndex (2147483647) must not exceed EndIndex (2)"},
        {"ztSwapDerivative", {"state", 2, 1, 1}, "StartIndex (2) must not exceed EndIndex (1)"},
        {"ztSwapDerivative", {"state", -1, 2, 1}, "'StartIndex': negative value (-1) not allowed"},
        {"ztSwapDerivative", {"state", 0, 2, -1}, "'FwdRateIndex': negative value (-1) not allowed"},
        {"ztAnnuity", {"state", 2, 1}, "StartIndex (2) must not exceed EndIndex (1)"},
        {"ztAnnuity", {"state", 0, 3}, "argument 'EndIndex': 3 is above the number of rates, 2"},
        {"ztAnnuity", {"state", 2, 2, 3}, "argument 'NumeraireIndex': 3 is not below the number of rate times, 3"},
        {"ztAnnuity", {"state", 0, -2}, "'EndIndex': negative value (-2) not allowed"},
    });
    // Checked once for all the refusals above, so a failure here tells which state was altered but
    // not by which call.
    for (const char* id : {"state", "coterminal", "constant"}) {
        EXPECT_CELLS_NEAR(call("ztCurveStateForwardRates", id), {0.1, 0.25}, 1e-15) << id;
        EXPECT_CELLS_NEAR(call("ztCurveStateCoterminalSwapRates", id), {swapRate, 0.25}, 1e-15) << id;
    }
    // A forward outside the swap moves it not at all, and the empty swap is worth nothing.
    EXPECT_EQ(call("ztSwapDerivative", "state", 1, 2, 0), 0);
    // Equal start and end indices are allowed and mean a swap without periods; the order check
    // refuses only a start above the end.
    EXPECT_EQ(call("ztSwapDerivative", "state", 2, 2, 1), 0);
    EXPECT_EQ(call("ztAnnuity", "state", 2, 2, 2), 0);
}

TEST_F(MarketSimulationCells, RefusesDiscountRatiosThatNoCurveHas) {
    // Three rates of half a year each, as set on today's curve.
    run(R"(B1 = ztLMMCurveState("half", {0.5; 1; 1.5; 2})
           B2 = ztLMMCurveStateSetOnDiscountRatios(B1, {1; 0.98; 0.965; 0.95})
           B3 = ztCoterminalSwapCurveState("swaps", {0.5; 1; 1.5; 2})
           B4 = ztCoterminalSwapCurveStateSetOnCoterminalSwapRates(B3, {0.03; 0.03; 0.03}))");
    // One accrual factor for each of the three rates, so that lists of four ratios fit and the
    // cases below fail for the reason each one names.
    const Value halves = column({0.5, 0.5, 0.5});
    // Builds the arguments of a conversion that starts at index 0: first valid index, ratios,
    // taus.
    const auto ratios = [&](const Value& bonds) { return std::vector<Value>{0, bonds, halves}; };
    // Here the inputs are positive and finite, but what follows from them is not. A third bond of
    // 1e308 gives (0.98 / 1e308 - 1) / 0.5, which rounds to -2, exactly the excluded limit -1/tau.
    // A first bond of 1e308 gives 2e308, beyond the largest double of about 1.8e308. With two swap
    // rates of 1e308 the second bond is already near 1e308, so the first overflows itself and the
    // swap rate is named instead of a forward.
    expectRefusals({
        // The second forward would be infinite, the third -1/tau.
        {"ztLMMCurveStateSetOnDiscountRatios",
         {"half", column({1, 0.98, 1e-320, 0.95})},
         "implied forward rate 1 (inf) must be finite and above -1/tau (-2)"},
        {"ztLMMCurveStateSetOnDiscountRatios",
         {"half", column({1, 0.98, 1e308, 0.95})},
         "implied forward rate 1 (-2) must be finite"},
        {"ztLMMCurveStateSetOnDiscountRatios", {"half", column({1e308, 1, 1, 1})}, "implied forward rate 0 (inf)"},
        // A bond of 1.5e308 at the first rate time, 1.03 at the second.
        {"ztCoterminalSwapCurveStateSetOnCoterminalSwapRates",
         {"swaps", column({1e308, 0.03, 0.03})},
         "implied forward rate 0 (inf)"},
        {"ztCoterminalSwapCurveStateSetOnCoterminalSwapRates",
         {"swaps", column({1e308, 1e308, 0.03})},
         "swap rate 0 (1e+308) must be finite and leave a positive discount bond"},
        {"ztForwardsFromDiscountRatios",
         {0, column({1, -0.99, 0.98}), column({0.5, 0.5})},
         "argument 'DiscountRatios': -0.99 is not positive in element 2"},
        {"ztForwardsFromDiscountRatios", ratios(column({1, 0.98, 1e-320, 0.95})), "implied forward rate 1 (inf)"},
        {"ztForwardsFromDiscountRatios",
         {0, column({1, 0.99, 0.98}), column({-0.5, 0.5})},
         "tau 0 (-0.5) must be positive and finite"},
        {"ztForwardsFromDiscountRatios", {0, column({1, 0.99, 0.98}), column({0.5, 0})}, "tau 1 (0) must be positive"},
        {"ztCoterminalSwapAnnuitiesFromDiscountRatios", ratios(column({1, 0.98, 1e308, 0.95})), "forward rate 1 (-2)"},
        {"ztConstantMaturitySwapRatesFromDiscountRatios",
         {1, 3, column({1, 0.98, 0.965, 0.95}), halves},
         "argument 'FirstValidIndex': 3 is not below the number of rates, 3"},
        {"ztConstantMaturitySwapAnnuitiesFromDiscountRatios",
         {2, 9, column({1, 0.98, 0.965, 0.95}), halves},
         "argument 'FirstValidIndex': 9 is not below"},
        {"ztCoterminalSwapRatesFromDiscountRatios",
         {3, column({1, 0.98, 0.965, 0.95}), halves},
         "argument 'FirstValidIndex': 3 is not below"},
        {"ztForwardsFromDiscountRatios",
         {4, column({1, 0.98, 0.965, 0.95}), halves},
         "argument 'FirstValidIndex': 4 is not below"},
        {"ztForwardsFromDiscountRatios",
         {0, column({1, 0.98, 0.965}), halves},
         "DiscountRatios (3) must be one more than the Taus (3)"},
        {"ztCoterminalSwapRatesFromDiscountRatios",
         {0, column({1, 0.98, 0.965, 0.95, 0.94}), halves},
         "DiscountRatios (5) must be one more than the Taus (3)"},
        {"ztConstantMaturitySwapAnnuitiesFromDiscountRatios",
         {2, 0, column({1, 0.98}), halves},
         "DiscountRatios (2) must be one more than the Taus (3)"},
    });
    // Only the bonds from the first valid index on are read.
    EXPECT_CELLS_NEAR(call("ztForwardsFromDiscountRatios", 2, column({-1, 0, 0.965, 0.95}), halves),
                      {0, 0, (0.965 / 0.95 - 1) / 0.5}, 1e-15);
    // The forwards of the ratios set at the start, for example (1 / 0.98 - 1) / 0.5 = 0.04 / 0.98,
    // still hold after the refused calls.
    EXPECT_CELLS_NEAR(call("ztCurveStateForwardRates", "half"), {0.04 / 0.98, 0.03 / 0.965, 0.03 / 0.95}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztCurveStateCoterminalSwapRates", "swaps"), {0.03, 0.03, 0.03}, 1e-15);
}

// The result keeps one entry for each rate whatever the first valid index is, so entry i always
// belongs to rate i. From index 1, the forward is (1.5 / 1 - 1) / 2 = 0.25 after a zero.
TEST_F(MarketSimulationCells, ConversionsLeaveZerosBeforeTheFirstValidIndex) {
    EXPECT_CELLS_NEAR(eval("ztForwardsFromDiscountRatios(1, bonds, taus)"), {0, 0.25}, 1e-15);
    EXPECT_CELLS_NEAR(eval("ztCoterminalSwapRatesFromDiscountRatios(1, bonds, taus)"), {0, 0.25}, 1e-15);
    // Each annuity runs to the last rate time: 1 · 1.5 + 2 · 1 = 3.5, then 2 · 1 = 2.
    EXPECT_CELLS_NEAR(eval("ztCoterminalSwapAnnuitiesFromDiscountRatios(0, bonds, taus)"), {3.5, 2}, 1e-15);
    // A swap of two periods that starts at the second rate would run past the end of the curve; it
    // is cut to the one period left and equals the last forward.
    EXPECT_CELLS_NEAR(eval("ztConstantMaturitySwapRatesFromDiscountRatios(2, 0, bonds, taus)"), {swapRate, 0.25},
                      1e-15);
    // Spanning one period, each annuity is one tau times the bond at that period's end: 1 · 1.5
    // and 2 · 1.
    EXPECT_CELLS_NEAR(eval("ztConstantMaturitySwapAnnuitiesFromDiscountRatios(1, 0, bonds, taus)"), {1.5, 2}, 1e-15);
    // Leaving out the taus altogether gives the error value NA, unlike a list of the wrong length,
    // which is refused with a message.
    EXPECT_EQ(eval("ztCoterminalSwapRatesFromDiscountRatios(0, 1)"), Error::NA);
    EXPECT_CELL_FAILS(eval("ztForwardsFromDiscountRatios(0, taus, taus)"),
                      "DiscountRatios (2) must be one more than the Taus (2)");
}

TEST_F(MarketSimulationCells, SwapForwardMappings) {
    // S = ((1 + F0)(1 + 2 F1) - 1) / (3 + 2 F1), differentiated by hand.
    const double byFirst = 1.5 / 3.5, bySecond = (2.2 - 2 * swapRate) / 3.5;
    // A zed entry scales a derivative by (F + d) / (S + d) with the displacement d = 0.05, turning
    // it into a sensitivity between displaced logarithms. The numerators are 0.1 + 0.05 = 0.15 and
    // 0.25 + 0.05 = 0.3.
    const double zedFirst = byFirst * 0.15 / (swapRate + 0.05), zedSecond = bySecond * 0.3 / (swapRate + 0.05);
    // The annuity is expressed in units of a numeraire bond: the first, 1.65, when no index is
    // given, and 1.5 for index 1 in the next check.
    EXPECT_CELLS_NEAR(eval("ztAnnuity(state, 0, 2)"), {3.5 / 1.65}, 1e-14);
    EXPECT_CELLS_NEAR(eval("ztAnnuity(state, 0, 2, 1)"), {3.5 / 1.5}, 1e-14);
    EXPECT_CELLS_NEAR(eval("ztSwapDerivative(state, 0, 2, 1)"), {bySecond}, 1e-14);
    // Matrices are compared row by row, a row for each swap and a column for each forward. Swaps
    // of one period are the forwards themselves, hence the identity.
    EXPECT_CELLS_NEAR(eval("ztCmSwapForwardJacobian(state, 1)"), {1, 0, 0, 1}, 1e-14);
    EXPECT_CELLS_NEAR(eval("ztCmSwapZedMatrix(state, 2, 0.05)"), {zedFirst, zedSecond, 0, 1}, 1e-14);
    // The last coterminal swap does not depend on the first forward, so the zero lies below the
    // diagonal. Coinitial swaps all start at the first rate time, which puts the zero above it in
    // the two checks further down.
    EXPECT_CELLS_NEAR(eval("ztCoterminalSwapForwardJacobian(state)"), {byFirst, bySecond, 0, 1}, 1e-14);
    EXPECT_CELLS_NEAR(eval("ztCoterminalSwapZedMatrix(state, 0.05)"), {zedFirst, zedSecond, 0, 1}, 1e-14);
    EXPECT_CELLS_NEAR(eval("ztCoinitialSwapForwardJacobian(state)"), {1, 0, byFirst, bySecond}, 1e-14);
    EXPECT_CELLS_NEAR(eval("ztCoinitialSwapZedMatrix(state, 0.05)"), {1, 0, zedFirst, zedSecond}, 1e-14);
}

TEST_F(MarketSimulationCells, Drifts) {
    // The root has one factor, so the covariances are products of its rows: 0.2 · 0.3 = 0.06
    // between the rates and 0.3 · 0.3 = 0.09 for the second. The two integers after taus are the
    // numeraire bond and the first rate still alive.
    run(R"(root = {0.2; 0.3}
           shifts = {0.01; 0.05}
           B1 = ztLMMDriftCalculator("logNormal", root, shifts, taus, 2, 0)
           B2 = ztLMMNormalDriftCalculator("normal", root, taus, 1, 1)
           B3 = ztCMSMMDriftCalculator("constantMaturity", root, shifts, taus, 2, 0, 1)
           B4 = ztSMMDriftCalculator("swaps", root, shifts, taus, 2, 0)
           constant = ztCMSwapCurveState("constant", times, 1)
           C1 = ztCMSwapCurveStateSetOnCMSwapRates(constant, {0.1; 0.25})
           coterminal = ztCoterminalSwapCurveState("coterminal", times)
           C2 = ztCoterminalSwapCurveStateSetOnCoterminalSwapRates(coterminal, {0.2; 0.25}))");
    // The plain and the reduced computation are two routes to one drift and must agree with the
    // general call. With the last bond as numeraire the second rate has no drift, and the first
    // has -0.06 · 2 · (0.25 + 0.05) / 1.5. The normal calculator has no displacement, and its
    // first rate is no longer alive, so that drift is 0.
    for (const std::string form : {"Compute", "ComputePlain", "ComputeReduced"}) {
        EXPECT_CELLS_NEAR(call("ztLMMDriftCalculator" + form, "logNormal", "state"), {-0.06 * 0.6 / 1.5, 0}, 1e-15);
        EXPECT_CELLS_NEAR(call("ztLMMNormalDriftCalculator" + form, "normal", "state"), {0, 0.09 * 2 / 1.5}, 1e-15);
    }
    EXPECT_CELLS_NEAR(eval("ztCMSMMDriftCalculatorCompute(B3, constant)"), {-0.06 * 0.6 / 1.5, 0}, 1e-15);
    // The divisor is the annuity 3.5. It rests on the bonds 1.5 and 1, which the second swap rate
    // fixes, so setting the first to 0.2 instead of swapRate leaves it unchanged.
    EXPECT_CELLS_NEAR(eval("ztSMMDriftCalculatorCompute(B4, coterminal)"), {-0.06 * 0.6 / 3.5, 0}, 1e-15);

    EXPECT_CELL_FAILS(
        eval("ztSMMDriftCalculatorCompute(B4, state)"),
        "argument 'CurveState': 'state' is an object of class LMMCurveState; it must be an object of class "
        "CoterminalSwapCurveState");
    // Two rates have the bonds 0 to 2, so 2 is the largest numeraire and 3 is the first one
    // refused.
    EXPECT_CELL_FAILS(eval(R"(ztLMMNormalDriftCalculator("bad", root, taus, 3, 0))"), "Numeraire larger than dim");

    // An accrual period has a length, even that of a rate that has fixed.
    const Value root = cell("root"), shifts = cell("shifts");
    // The first alive rate is 1 in the calls below, so the tau of -1 belongs to a rate that has
    // already fixed and is refused all the same. The name taus hides the sheet's value inside this
    // loop only.
    for (const auto& [taus, refused] : {std::pair{column({1, 0}), "tau 1 (0) must be positive and finite"},
                                        std::pair{column({-1, 2}), "tau 0 (-1) must be positive and finite"}}) {
        expectRefusals({
            {"ztLMMDriftCalculator", {"bad", root, shifts, taus, 2, 1}, refused},
            {"ztLMMNormalDriftCalculator", {"bad", root, taus, 2, 1}, refused},
            {"ztCMSMMDriftCalculator", {"bad", root, shifts, taus, 2, 1, 1}, refused},
            {"ztSMMDriftCalculator", {"bad", root, shifts, taus, 2, 1}, refused},
        });
    }
    EXPECT_CELL_FAILS(eval(R"(ztLMMNormalDriftCalculator("bad", root, taus, -1, 0))"),
                      "'Numeraire': negative value (-1) not allowed");

    // Lists that do not fit one another are named as the reference pages name them.
    const Value taus = cell("taus");
    // The root needs one row for each rate and at most as many columns, the factors, as there are
    // rates: three rows fail on the length, three columns on the number of factors.
    expectRefusals({
        {"ztLMMDriftCalculator", {"bad", root, shifts, omitted, 2, 1}, "Taus is empty: one is needed for each rate"},
        {"ztSMMDriftCalculator",
         {"bad", root, column({0.01}), taus, 2, 1},
         "Displacements and Taus differ in length (1 and 2): one of each is needed for each rate"},
        {"ztLMMNormalDriftCalculator",
         {"bad", table({{0.2}, {0.3}, {0.1}}), taus, 2, 1},
         "Pseudo_square_root and Taus differ in length (3 rows and 2): one row is needed for each rate"},
        {"ztCMSMMDriftCalculator",
         {"bad", table({{0.2, 0.1, 0.1}, {0.3, 0.1, 0.1}}), shifts, taus, 2, 1, 1},
         "Pseudo_square_root has 3 columns: there must be from 1 factor to one for each of the 2 rates"},
    });
}

TEST_F(MarketSimulationCells, EvolutionsAndMeasures) {
    run(R"(e = ztEvolutionDescription("e", times, {0.5; 1; 2}))");
    // The steps end at 0.5, 1 and 2, and the first rate fixes at 1. It is still alive in the step
    // that ends at 1 and gone in the next, hence {0; 0; 1}. The money market measure takes that
    // index as its numeraire, the plus measure adds an offset of 1 unless told otherwise, and the
    // terminal measure stays with the last bond, 2.
    const std::pair<const char*, Value> cases[] = {
        {"ztEvolutionDescriptionRateTimes(e)", cell("times")},
        {"ztEvolutionDescriptionRateTaus(e)", cell("taus")},
        {"ztEvolutionDescriptionEvolutionTimes(e)", column({0.5, 1, 2})},
        {"ztEvolutionDescriptionFirstAliveRate(e)", column({0, 0, 1})},
        {"ztEvolutionDescriptionNumberOfRates(e)", 2},
        {"ztEvolutionDescriptionNumberOfSteps(e)", 3},
        {"ztTerminalMeasure(e)", column({2, 2, 2})},
        {"ztMoneyMarketMeasure(e)", column({0, 0, 1})},
        {"ztMoneyMarketPlusMeasure(e)", column({1, 1, 2})},
        {"ztIsInTerminalMeasure(e, {2; 2; 2})", true},
        {"ztIsInTerminalMeasure(e, {1; 2; 2})", false},
        {"ztIsInMoneyMarketMeasure(e, {0; 0; 1})", true},
        {"ztIsInMoneyMarketPlusMeasure(e, {1; 1; 2})", true},
        {"ztIsInMoneyMarketPlusMeasure(e, {1; 1; 2}, 2)", false},
    };
    for (const auto& [formula, expected] : cases)
        EXPECT_EQ(eval(formula), expected) << formula;
    // The offset may reach the last bond, index 2, but not pass it.
    EXPECT_CELL_FAILS(eval("ztMoneyMarketPlusMeasure(e, 3)"), "is greater than the max allowed value");
    EXPECT_CELL_FAILS(eval("ztMoneyMarketPlusMeasure(e, -1)"), "'Offset': negative value (-1) not allowed");
    EXPECT_CELL_FAILS(eval("ztIsInMoneyMarketMeasure(e)"), "Size mismatch between numeraires (0)");

    // A numeraire is one of the bonds 0 to 2, at every step that is looked at; beyond the steps nothing is.
    const std::pair<const char*, const char*> refusals[] = {
        {"ztIsInTerminalMeasure(e, {2; 2; 3})", "3rd step: the numeraire (3) must lie between 0 and 2"},
        {"ztIsInTerminalMeasure(e, {2; 2; -1})", "'Numeraires': negative value (-1) not allowed"},
        {"ztIsInMoneyMarketMeasure(e, {0; 7; 1})", "2nd step: the numeraire (7) must lie between 0 and 2"},
        {"ztIsInMoneyMarketPlusMeasure(e, {1000000; 1; 2})", "1st step: the numeraire (1000000) must lie between"},
    };
    for (const auto& [formula, message] : refusals)
        EXPECT_CELL_FAILS(eval(formula), message) << formula;
    // The description has three steps, so the fourth entry, 9, is ignored although no such bond
    // exists.
    EXPECT_EQ(eval("ztIsInMoneyMarketMeasure(e, {0; 0; 1; 9})"), true);
}

TEST_F(MarketSimulationCells, ProductsJoinAComposite) {
    run(R"(B1 = ztStrikedTypePayoff("call", "Vanilla", "Call", 0.1)
           caplet = ztMarketModelOneStepOptionlets("caplet", times, taus, {2.5; 4}, B1)
           fras = ztMarketModelOneStepForwards("fras", times, taus, {2; 4}, {0.1; 0.2})
           ratchet = ztMarketModelMultiStepRatchet("ratchet", times, taus, {2; 5}, 1, 0.9, 0.01, 0.02, 0.03, TRUE)
           all = ztMarketModelMultiProductComposite("all")
           C1 = ztMarketModelMultiProductCompositeAdd(all, caplet)
           C2 = ztMarketModelMultiProductCompositeAdd(all, fras)
           C3 = ztMarketModelMultiProductCompositeAdd(all, ratchet))");
    // A product of one step gives a single number, the last bond, while the ratchet gives one
    // numeraire for each of its two steps.
    EXPECT_EQ(eval("ztMarketModelMultiProductSuggestedNumeraires(fras)"), 2);
    EXPECT_EQ(eval("ztMarketModelMultiProductSuggestedNumeraires(ratchet)"), column({1, 2}));
    // The count follows the contracts, not the products added: one payoff, two strikes and one
    // ratchet make 4. It can be read before the composite is finalized, whereas the cash flow
    // times cannot.
    EXPECT_EQ(eval("ztMarketModelMultiProductNumberOfProducts(all)"), 4);
    EXPECT_EQ(eval("ztMarketModelMultiProductMaxNumberOfCashFlowsPerProductPerStep(all)"), 1);
    EXPECT_CELL_FAILS(eval("ztMarketModelMultiProductPossibleCashFlowTimes(all)"), "composite not finalized");

    EXPECT_EQ(eval("ztMarketModelMultiProductCompositeFinalize(all)"), true);
    // Finalizing merges the payment times of all parts into one ascending list without repeats: 2
    // and 4 occur in more than one product but appear once.
    EXPECT_EQ(eval("ztMarketModelMultiProductPossibleCashFlowTimes(all)"), column({2, 2.5, 4, 5}));
    EXPECT_CELL_FAILS(eval(R"(ztMarketModelOneStepForwards("bad", 1, taus, taus, taus))"),
                      "argument 'RateTimes': 1 given: at least 2 are needed");
    // A product without contracts is none.
    EXPECT_CELL_FAILS(eval(R"(ztMarketModelOneStepForwards("bad", times, taus, {2; 4}))"),
                      "argument 'Strikes': none given: it is omitted or empty");
    EXPECT_CELL_FAILS(eval(R"(ztMarketModelOneStepOptionlets("bad", times, taus, {2.5; 4}))"),
                      "argument 'Payoffs': none given");
    // A contract has a rate, one between two rate times, an accrual factor and a payment time; more are taken.
    EXPECT_CELL_FAILS(eval(R"(ztMarketModelOneStepForwards("bad", {1; 2}, taus, {2; 4}, {0.1; 0.2}))"),
                      "argument 'RateTimes': 2 given, where Strikes has 2: at least 3 are needed");
    // The two payoffs, given by the id of the same object, count as two contracts and so need two
    // payment times.
    EXPECT_CELL_FAILS(eval(R"(ztMarketModelOneStepOptionlets("bad", times, taus, 2.5, {"call"; "call"}))"),
                      "argument 'PaymentTimes': 1 given, where Payoffs has 2: at least 2 are needed");
    // The ratchet has no list of strikes or payoffs, so the number of accruals needed comes from
    // the rate times: three times, two periods.
    EXPECT_CELL_FAILS(eval(R"(ztMarketModelMultiStepRatchet("bad", times, 1, {2; 5}, 1, 0.9, 0.01, 0.02, 0.03, TRUE))"),
                      "argument 'Accruals': 1 given, where RateTimes has 3: at least 2 are needed");
    // A single strike makes one contract, so the surplus accruals and payment times are accepted.
    run(R"(more = ztMarketModelOneStepForwards("more", times, {1; 2; 3}, {2; 4; 5}, 0.1))");
}

TEST_F(MarketSimulationCells, AnEvolutionFollowsItsProduct) {
    // The evolution refers to the cell B1, so entering B1 again under the same id has to reach it
    // without its own formula being entered anew. The single step ends where the last rate fixes,
    // at the next to last rate time: 2 for {1; 2; 4}, then 3 for {1; 3; 4}.
    enter("B1", R"(ztMarketModelOneStepForwards("fras", times, taus, {2; 4}, 0.1))");
    run(R"(e = ztEvolutionDescriptionFromProduct("e", B1))");
    EXPECT_EQ(eval("ztEvolutionDescriptionEvolutionTimes(e)"), 2);
    enter("B1", R"(ztMarketModelOneStepForwards("fras", {1; 3; 4}, taus, {3; 4}, 0.1))");
    EXPECT_EQ(eval("ztEvolutionDescriptionEvolutionTimes(e)"), 3);
}
