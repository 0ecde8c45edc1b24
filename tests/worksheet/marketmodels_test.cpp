/*
 * Runs worksheet formulas and compares the market-model objects they make with numbers worked out
 * by hand, from correlations and variances through volatility models and calibrations to evolvers,
 * engines and historical analyses. The fixture sets up one small market of two rates, and the
 * tests build further objects on its names and ids. Formula text goes through run and eval, while
 * call, create and expectRefusals take C++ values and name objects by their id strings. Order
 * matters inside a test because objects are shared and changed: a calibration writes into an alpha
 * form, an engine moves its evolver, and an analysis fills the statistics handed to it. Refusals
 * are recognised by their message, and several tests save objects and load them again to see that
 * their state survives.
 */
#include "tests/support/reload.hpp"
#include "tests/support/scratchfolder.hpp"
#include "tests/support/worksheet.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <utility>

using namespace Testing;
using ::testing::HasSubstr;

namespace {

/// Two rates that fix after 1 and 3 years, with the correlation 0.6.
class MarketModelCells : public WorksheetTest {
protected:
    // The two rates accrue over unequal periods, 0.04 from 1 to 3 and 0.06 from 3 to 4, so a
    // period of 2 mistaken for 1 shows in the expected numbers. The evolution has two steps, 0 to
    // 1 and 1 to 3, each ending where a rate fixes. A name on the left, such as rates, is read
    // later as a cell, whereas a quoted id, such as "rho", is what call and create use to find the
    // object.
    void SetUp() override {
        run(R"(times = {1; 3; 4}
               rates = {0.04; 0.06}
               shifts = {0.01; 0.01}
               steps = ztEvolutionDescription("steps", times)
               state = ztLMMCurveState("state", times)
               A1 = ztLMMCurveStateSetOnForwardRates(state, rates)
               rho = ztTimeHomogeneousForwardCorrelation("rho", {1, 0; 0.6, 1}, times)
               flat = ztFlatVol("flat", {0.2; 0.3}, rho, steps, 2, rates, shifts))");
    }
};

// The expected correlation of two rates is L + (1 - L)·exp(-beta·|T1^gamma - T2^gamma|), with T1
// and T2 the times left until they fix. Both matrices are flattened row by row, so the two middle
// elements are the same correlation.
TEST_F(MarketModelCells, Correlations) {
    // Left blank, the parameters must act as a long-term correlation of 0, a decay of 0.24 and an
    // exponent of 0.333. At time 0.5 the rates that fix at 1 and 3 have 0.5 and 2.5 left.
    const double byDefault = std::exp(-0.24 * (std::pow(2.5, 0.333) - std::pow(0.5, 0.333)));
    // At time 0.25 the times left are 0.75 and 2.75, and the exponent 0.5 turns the powers into
    // square roots. The factor 0.6 is 1 less the long-term correlation 0.4.
    const double given = 0.4 + 0.6 * std::exp(-0.1 * (std::sqrt(2.75) - std::sqrt(0.75)));
    EXPECT_CELLS_NEAR(eval("ztExponentialCorrelations(times, , , , 0.5)"), {1, byDefault, byDefault, 1}, 1e-15);
    EXPECT_CELLS_NEAR(eval("ztExponentialCorrelations(times, 0.4, 0.1, 0.5, 0.25)"), {1, given, given, 1}, 1e-15);

    run(R"(B1 = ztExponentialForwardCorrelation("exponential", times, 0.4, 0.1, 0.5, {0.5; 2})
           B2 = ztCotSwapFromFwdCorrelation("swaps", rho, state, 0.01))");
    // The first matrix holds for the period from 0 to 0.5, and it must equal the correlation at
    // 0.25, the middle of that period, which is why the value computed for time 0.25 serves here
    // too.
    EXPECT_CELLS_NEAR(eval("ztPiecewiseConstantCorrelationCorrelation(B1, 0)"), {1, given, given, 1}, 1e-15);
    EXPECT_EQ(eval("ztPiecewiseConstantCorrelationTimes(B1)"), column({0.5, 2}));
    EXPECT_EQ(eval("ztPiecewiseConstantCorrelationNumberOfRates(B2)"), 2);
    // In the second step the first swap rate has already fixed, so its row and column are zero,
    // its diagonal element included. Code that reads such a matrix can't count on a diagonal of
    // ones.
    EXPECT_EQ(eval("ztPiecewiseConstantCorrelationCorrelation(B2, 1)"), table({{0, 0}, {0, 1}}));
    // Indexes count from 0, so with two matrices 2 is the first one refused. A negative index
    // meets a different message, because it is turned down as a value before it is compared with a
    // count.
    EXPECT_CELL_FAILS(eval("ztPiecewiseConstantCorrelationCorrelation(B2, 2)"),
                      "argument 'TimeIndex': 2 is not below the number of correlation matrices, 2");
    EXPECT_CELL_FAILS(eval("ztPiecewiseConstantCorrelationCorrelation(B2, -1)"),
                      "'TimeIndex': negative value (-1) not allowed");
    EXPECT_CELL_FAILS(eval(R"(ztExponentialForwardCorrelation("bad", , 0.4, 0.1, 1))"),
                      "argument 'RateTimes': none given: it is omitted or empty");
}

TEST_F(MarketModelCells, RefusesCorrelationsOutsideTheirRange) {
    run(R"(curve = ztFlatForward("curve", , , 0.03))");
    // The refusals below pass values instead of formula text, so the rate times are needed as a
    // C++ value. It holds the same numbers as the worksheet name of the fixture.
    const Value times = column({1, 3, 4});
    // Two of the refused calls use the id "rho", which the fixture has already given to a good
    // matrix. The check after the list reads "rho" again and finds 0.6, so a refused call must
    // leave the object that holds its id in place.
    expectRefusals({
        {"ztTimeHomogeneousForwardCorrelation",
         {"rho", table({{1, 0}, {1.23, 1}}), times},
         "correlation (1.23) in row 2, column 1 must lie in [-1, 1]"},
        {"ztTimeHomogeneousForwardCorrelation",
         {"bad", table({{1, 0}, {std::nan(""), 1}}), times},
         "'FwdCorrMatrix': not a number in row 2, column 1"},
        {"ztTimeHomogeneousForwardCorrelation",
         {"bad", table({{1, 0}, {0.6, 0.9}}), times},
         "correlation (0.9) in row 2, column 2 must be 1"},
        {"ztExponentialForwardCorrelation",
         {"bad", times, 1.5, 0.1, 0.5},
         "argument 'LongTermCorr': 1.5 is outside [0;1]"},
        {"ztFlatVolFactory",
         {"bad", -0.5, 0.2, column({0, 5}), column({0.2, 0.3}), "curve"},
         "argument 'LongTermCorr': -0.5 is outside [0;1]"},
        // A negative decay would correlate rates more than perfectly; the models that it makes refuse 0 as well.
        {"ztFlatVolFactory",
         {"bad", 0.5, -0.2, column({0, 5}), column({0.2, 0.3}), "curve"},
         "beta (-0.2) must be greater than zero"},
        {"ztFlatVolFactory", {"bad", 0.5, 0, column({0, 5}), column({0.2, 0.3}), "curve"}, "beta (0) must be greater"},
        {"ztMarketModelLmLinearExponentialCorrelationModel", {"bad", 3, 1.5, 0.2}, "rho (1.5) must lie in [-1, 1]"},
        {"ztMarketModelLmLinearExponentialCorrelationModel", {"bad", 3, 0.5, -0.2}, "beta (-0.2) must be positive"},
        {"ztTimeHomogeneousForwardCorrelation",
         {"rho", table({{1, 0.5}, {0.6, 1}}), times},
         "correlation matrix not symmetric: row 2, column 1 holds 0.6, row 1, column 2 holds 0.5"},
    });
    // A lower triangle under zeros, and a diagonal that rounding has moved, are a correlation matrix.
    EXPECT_EQ(call("ztPiecewiseConstantCorrelationCorrelation", "rho", 0), table({{1, 0.6}, {0.6, 1}}));
    // 1 - 2^-53 is the largest double below 1, the smallest downward error a diagonal can have.
    // The matrix is accepted, and the exact comparison below demands that the element come back as
    // 1 and not as it was passed in.
    create("ztTimeHomogeneousForwardCorrelation", "rounded", table({{1 - std::ldexp(1.0, -53), 0.6}, {0.6, 1}}), times);
    EXPECT_EQ(call("ztPiecewiseConstantCorrelationCorrelation", "rounded", 0), table({{1, 0.6}, {0.6, 1}}));
}

TEST_F(MarketModelCells, ObjectsThatNoFunctionReadsCheckTheirArguments) {
    // The accepted cases mark the edge of the checks: three volatilities over two times, a
    // negative rho inside [-1, 1], and a volatility model whose times are left out. The list below
    // holds close neighbours of these that are refused.
    run(R"(curve = ztFlatForward("curve", , , 0.03)
           B1 = ztFlatVolFactory("factory", 0.5, 0.2, {0; 5}, {0.2; 0.3; 0.4}, curve)
           B2 = ztMarketModelLmLinearExponentialCorrelationModel("lmRho", 3, -0.1, 0.2)
           B3 = ztMarketModelLmExtLinearExponentialVolModel("lmVol", , 0.1, 0.2, 0.3, 0.4))");
    // Nothing reads these objects back, so their creation is the only moment at which a wrong
    // argument can be noticed. The last entry uses B1, which exists but is of another class than
    // the function needs, and the message must name both classes.
    const std::pair<const char*, const char*> failures[] = {
        {R"(ztFlatVolFactory("bad", 0.5, 0.2, 1, 0.2, curve))", "argument 'Times': 1 given: at least 2 are needed"},
        {R"(ztFlatVolFactory("bad", 0.5, 0.2, {0; 5}, 0.2, curve))", "times (2) and volatilities (1)"},
        {R"(ztMarketModelLmLinearExponentialCorrelationModel("bad", 3, 0.5, 0.2, 0))",
         "factors (0) must be at least 1"},
        {R"(ztMarketModelLmLinearExponentialCorrelationModel("bad", 50000, 0.5, 0.2))", "must not be greater"},
        {R"(ztMarketModelLmExtLinearExponentialVolModel("bad", times, 0.1, 0.2, -1, 0))", "C (-1) must be positive"},
        {"ztMarketModelNumberOfRates(B1)",
         "is an object of class FlatVolFactory; it must be an object of class MarketModel"},
    };
    for (const auto& [formula, message] : failures)
        EXPECT_CELL_FAILS(eval(formula), message);
}

// The object describes one rate, chosen by the reset index 1, which fixes at 3 among the times 1,
// 3, 4 and 5. That leaves three steps, ending at 1, 3 and 4, and the last begins when the rate has
// fixed.
TEST_F(MarketModelCells, Variances) {
    // The volatility 0.1·x + 0.2 at the time x before the fixing at 3 has the squared integral (0.1·x + 0.2)³/0.3.
    run(R"(v = ztPiecewiseConstantAbcdVariance("v", 0.05, 0.1, 0, 0.15, 1, {1; 3; 4; 5}))");
    // Time left runs backwards through the steps. From 0 to 1 it falls from 3 to 2, so the
    // volatility goes from 0.5 to 0.4 and the cubes are 0.125 and 0.064; from 1 to 3 it falls from
    // 2 to 0, with the cubes 0.064 and 0.008. The variances are about 0.2033 and 0.1867.
    const double first = (0.125 - 0.064) / 0.3, second = (0.064 - 0.008) / 0.3;
    EXPECT_EQ(eval("ztPiecewiseConstantVarianceRateTimes(v)"), column({1, 3, 4, 5}));
    EXPECT_CELLS_NEAR(eval("ztPiecewiseConstantVarianceVariances(v)"), {first, second, 0}, 1e-14);
    // A volatility is the root of the variance per year of its own step. The second step lasts two
    // years, hence the division by 2, while the first lasts one year and needs none.
    EXPECT_CELLS_NEAR(eval("ztPiecewiseConstantVarianceVolatilities(v)"), {std::sqrt(first), std::sqrt(second / 2), 0},
                      1e-14);
    EXPECT_CELLS_NEAR(eval("ztPiecewiseConstantVarianceVariance(v, 1)"), {second}, 1e-14);
    EXPECT_CELLS_NEAR(eval("ztPiecewiseConstantVarianceVolatility(v, 1)"), {std::sqrt(second / 2)}, 1e-14);
    // The total runs from time 0 to the end of the step asked for: (0.125 - 0.008) / 0.3 = 0.39,
    // the sum of the first two steps.
    EXPECT_CELLS_NEAR(eval("ztPiecewiseConstantVarianceTotalVariance(v, 1)"), {0.39}, 1e-14);
    // The total is spread over the whole time to the end of step 2, which is 4, although the rate
    // stopped moving at 3. The variance is therefore still 0.39 and only the divisor grows.
    EXPECT_CELLS_NEAR(eval("ztPiecewiseConstantVarianceTotalVolatility(v, 2)"), {std::sqrt(0.39 / 4)}, 1e-14);
    EXPECT_CELL_FAILS(eval("ztPiecewiseConstantVarianceTotalVolatility(v, 3)"),
                      "argument 'TimeIndex': 3 is not below the number of steps, 3");
    EXPECT_CELL_FAILS(eval("ztPiecewiseConstantVarianceTotalVolatility(v, -1)"),
                      "'TimeIndex': negative value (-1) not allowed");
    EXPECT_CELL_FAILS(eval(R"(ztPiecewiseConstantAbcdVariance("bad", , , , , 0))"),
                      "argument 'RateTimes': 0 given: at least 2 are needed");
    // Three rate times bound two rates, so the highest reset index is 1. The omitted abcd
    // parameters have defaults, which lets the call reach the check of the index.
    EXPECT_CELL_FAILS(eval(R"(ztPiecewiseConstantAbcdVariance("bad", , , , , 2, times))"),
                      "argument 'ResetIndex': 2 is not below the number of RateTimes less one, 2");
    EXPECT_CELL_FAILS(eval(R"(ztPiecewiseConstantAbcdVariance("bad", , , , , -1, times))"),
                      "'ResetIndex': negative value (-1) not allowed");

    // The second factor of {1; 2} doubles the volatility of the rate that fixes at 3, so its
    // variance over the second step is 2² = 4 times the one computed above. The first rate has
    // fixed by then and contributes zeros.
    run(R"(abcd = ztAbcdVol("abcd", 0.05, 0.1, 0, 0.15, {1; 2}, rho, steps, 1, rates, shifts))");
    EXPECT_CELLS_NEAR(eval("ztMarketModelCovariance(abcd, 1)"), {0, 0, 0, 4 * second}, 1e-14);
    // These three functions take the index of a step. The time-dependent volatility below takes
    // the index of a rate instead, and since both counts are 2 here, only the wording of the
    // message tells the two apart.
    for (const char* function : {"ztMarketModelPseudoRoot", "ztMarketModelCovariance", "ztMarketModelTotalCovariance"})
        EXPECT_CELL_FAILS(call(function, "abcd", 2), "argument 'Index': 2 is not below the number of steps, 2")
            << function;
    EXPECT_CELL_FAILS(call("ztMarketModelTimeDependentVolatility", "abcd", 2),
                      "argument 'Index': 2 is not below the number of rates, 2");
}

TEST_F(MarketModelCells, RefusesNegativeVolatilities) {
    // With a and b both 0 the decaying term vanishes and the volatility is the constant d, so the
    // two swap rates have flat volatilities of 0.2 and 0.25.
    run(R"(V1 = ztPiecewiseConstantAbcdVariance("v1", 0, 0, 1, 0.2, 0, times)
           V2 = ztPiecewiseConstantAbcdVariance("v2", 0, 0, 1, 0.25, 1, times)
           curve = ztFlatForward("curve", 0, "TARGET", 0.03))");
    const Value variances = column({"v1", "v2"});
    // The negative element stands second, so the message has to report the position as well as the
    // value. A sign lost by squaring would otherwise give the same variance as 0.2.
    const Value negative = column({0.2, -0.2});
    // One text serves two functions, since the flat model and the factory both call the argument
    // Volatilities. The calibrations name theirs CapletVols and so have messages of their own.
    const char* refused = "the 2nd of Volatilities (-0.2) must not be negative";
    expectRefusals({
        {"ztFlatVol", {"v", negative, "rho", "steps", 2, cell("rates"), cell("shifts")}, refused},
        {"ztFlatVolFactory", {"f", 0.5, 0.2, column({1, 3, 4}), column({0.2, -0.2, 0.2}), "curve"}, refused},
        {"ztCTSMMCapletOriginalCalibration",
         {"c", "steps", "rho", variances, negative, "state", 0.01, column({0, 0.1}), omitted, true},
         "the 2nd of CapletVols (-0.2) must not be negative"},
        {"ztCTSMMCapletMaxHomogeneityCalibration",
         {"c", "steps", "rho", variances, negative, "state", 0.01},
         "the 2nd of CapletVols (-0.2) must not be negative"},
        // A factor of the abcd volatility of a rate: -1 would turn the sign of each of its covariances.
        {"ztAbcdVol",
         {"a", 0.05, 0.1, 0, 0.15, column({1, -1}), "rho", "steps", 2, cell("rates"), cell("shifts")},
         "the 2nd of Ks (-1) must not be negative"},
    });
    // A rate that does not move is a model, of one factor.
    create("ztFlatVol", "still", column({0.2, 0}), "rho", "steps", 1, cell("rates"), cell("shifts"));
    // The first rate varies at 0.2 for the one year until it fixes: 0.2² · 1 = 0.04. The other
    // three elements hold the second rate, whose volatility is 0, so a single factor is enough.
    EXPECT_CELLS_NEAR(call("ztMarketModelTotalCovariance", "still", 1), {0.04, 0, 0, 0}, 1e-15);
}

// Rates that do not move are a model of as many factors as asked, every one of them zero; a zero among volatilities
// is a rate that does not move beside one that does.
TEST_F(MarketModelCells, ZeroVolatilitiesAreAZeroCovarianceOfTheFactorsAsked) {
    // The comparisons with this table are exact. A root of a zero matrix that left rounding noise,
    // or a NaN from dividing by a zero variance, would fail them.
    const Value zeros = table({{0, 0}, {0, 0}});
    // Two factors are asked for although the covariance has rank 0. The count must stay 2, because
    // callers size their matrices and random draws by the number of factors.
    create("ztFlatVol", "still", column({0, 0}), "rho", "steps", 2, cell("rates"), cell("shifts"));
    create("ztAbcdVol", "stillAbcd", 0.05, 0.1, 0, 0.15, column({0, 0}), "rho", "steps", 2, cell("rates"),
           cell("shifts"));
    for (const char* model : {"still", "stillAbcd"}) {
        EXPECT_EQ(call("ztMarketModelNumberOfFactors", model), 2) << model;
        for (int step : {0, 1}) {
            EXPECT_EQ(call("ztMarketModelPseudoRoot", model, step), zeros) << model << " step " << step;
            EXPECT_EQ(call("ztMarketModelCovariance", model, step), zeros) << model << " step " << step;
        }
    }

    // The first rate moves at 0.2 until it fixes after a year, the second not at all.
    create("ztFlatVol", "half", column({0.2, 0}), "rho", "steps", 2, cell("rates"), cell("shifts"));
    // The covariance has rank 1 under two factors. The second step adds nothing, since the first
    // rate has fixed and the other never moves, so the total checked below equals the first step.
    EXPECT_CELLS_NEAR(call("ztMarketModelCovariance", "half", 0), {0.04, 0, 0, 0}, 1e-15);
    EXPECT_CELLS_NEAR(call("ztMarketModelTotalCovariance", "half", 1), {0.04, 0, 0, 0}, 1e-15);
}

// An element of a step's covariance is the integral over the step of the volatility's shape, times the two rates'
// factors and their correlation. Whatever leaves it, or the step's square root, no finite number is refused by the
// arguments that make it so: the factors where the shape's integral is at most 1, the shape where it is no number.
TEST_F(MarketModelCells, ACovarianceThatIsNoFiniteNumberIsRefusedByWhatMakesItSo) {
    // The second step of this evolution runs from 1 to 1e300, which makes the length of a step,
    // and not just a volatility, able to push a variance past the largest double, about 1.8e308.
    // The correlation is made on the same rate times because the model needs both to agree.
    run(R"(far = ztEvolutionDescription("far", {1; 1e300; 2e300})
           farRho = ztTimeHomogeneousForwardCorrelation("farRho", {1, 0; 0.6, 1}, {1; 1e300; 2e300}))");
    const Value rates = cell("rates"), shifts = cell("shifts");
    // Builds the arguments of a flat model, leaving open what the cases vary: the volatilities and
    // the ids of the evolution and correlation. A unit shape integrates to the step's length, 1 in
    // the first step of "steps", so there the volatilities alone are blamed.
    const auto flat = [&](Value vols, const char* steps, const char* correlation) {
        return std::vector<Value>{"v", std::move(vols), correlation, steps, 2, rates, shifts};
    };
    // With a, c and d at 0 the shape is b·τ, τ being the time left until the rate fixes. Its
    // square integrates over the first step to b²·(27 - 8)/3 for the second rate, so b decides
    // whether the shape or the factor Ks is at fault.
    const auto abcd = [&](double b, Value ks) {
        return std::vector<Value>{"a", 0.0, b, 0.0, 0.0, std::move(ks), "rho", "steps", 2, rates, shifts};
    };
    // The cases differ in where the overflow arises. For b = 0.1 the integral is about 0.063, so a
    // factor of 1e308 is blamed alone. For b = 1e154 the integral is itself infinite, so the shape
    // is blamed. For b = 1e100 it is finite at 6.3e200, but the squared factor of 1e210 takes the
    // product past the range, so both are named.
    expectRefusals({
        // 1e308² over the first year.
        {"ztFlatVol", flat(column({0.2, 1e308}), "steps", "rho"),
         "argument 'Volatilities': 1e+308 in element 2 is too large: the variance of rate 2 over step 1 of the "
         "evolution, from 0 to 1, is not a finite number"},
        // 1e10 over almost 1e300 years.
        {"ztFlatVol", flat(column({0.2, 1e5}), "far", "farRho"),
         "arguments 'Volatilities' and 'EvolutionDescription': 100000 in element 2 is too large for the step: the "
         "variance of rate 2 over step 2 of the evolution, from 1 to 1e+300, is not a finite number"},
        // Variances of 1.44e308 correlated by 0.6: the largest eigenvalue is 1.6 times that.
        {"ztFlatVol", flat(column({1.2e154, 1.2e154}), "steps", "rho"),
         "argument 'Volatilities': 1.2e+154 in element 1 is too large: the variance of rate 1 over step 1 of the "
         "evolution, from 0 to 1, leaves the covariance of the step no square root of finite numbers"},
        {"ztAbcdVol", abcd(0.1, column({1, 1e308})),
         "argument 'Ks': 1e+308 in element 2 is too large: the variance of rate 2 over step 1 of the evolution, "
         "from 0 to 1, is not a finite number"},
        // (1e154·τ)² from τ = 3 to 2 is 1e308·19/3.
        {"ztAbcdVol", abcd(1e154, column({1, 1})),
         "arguments 'A', 'B', 'C', 'D' and 'EvolutionDescription': the variance of rate 2 over step 1 of the "
         "evolution, from 0 to 1, is not a finite number"},
        // b·τ over τ from 3 to 2 integrates to 6.3 b²: above 1, and so too large for the factor with the shape.
        {"ztAbcdVol", abcd(1e100, column({1, 1e105})),
         "arguments 'Ks', 'A', 'B', 'C', 'D' and 'EvolutionDescription': 1e+105 in element 2 is too large for the "
         "step: the variance of rate 2 over step 1 of the evolution, from 0 to 1, is not a finite number"},
    });

    // Near the largest number, a covariance that is finite is the model's: 1e153² over the first year.
    create("ztFlatVol", "large", column({0.2, 1e153}), "rho", "steps", 2, rates, shifts);
    // Dividing by 1e306 first turns the tolerance into a relative one. Neighbouring doubles near
    // 1e306 lie far more than 1e-15 apart, so an absolute bound of that size would demand an exact
    // match.
    EXPECT_NEAR(call("ztMarketModelCovariance", "large", 0).at(1, 1).number() / 1e306, 1, 1e-15);
}

TEST_F(MarketModelCells, ListsThatDoNotFitTheRatesAreNamed) {
    run(R"(V1 = ztPiecewiseConstantAbcdVariance("v1", 0, 0, 1, 0.2, 0, times)
           V2 = ztPiecewiseConstantAbcdVariance("v2", 0, 0, 1, 0.2, 1, times))");
    // These two lists have the right length of two. In each case below one list alone is too
    // short, so the message can be traced to that argument.
    const Value variances = column({"v1", "v2"}), vols = column({0.2, 0.2});
    // The number of elements needed comes from the evolution's two rates, not from its three rate
    // times. That is why a matrix of one row fails against three times, and why lists of one
    // element fail against two rates.
    expectRefusals({
        {"ztTimeHomogeneousForwardCorrelation",
         {"bad", table({{1}}), cell("times")},
         "FwdCorrMatrix has 1 rows and 1 columns, and RateTimes 3 elements: a row and a column are needed for each "
         "rate"},
        {"ztCTSMMCapletMaxHomogeneityCalibration",
         {"c", "steps", "rho", column({"v1"}), vols, "state", 0.01},
         "argument 'SwapPiecewiseConstantVariances': 1 given, where Evolution has 2 rates: they must match"},
        {"ztCTSMMCapletOriginalCalibration",
         {"c", "steps", "rho", variances, column({0.2}), "state", 0.01, column({0, 0.1}), omitted, true},
         "argument 'CapletVols': 1 given, where Evolution has 2 rates: they must match"},
        {"ztCTSMMCapletOriginalCalibration",
         {"c", "steps", "rho", variances, vols, "state", 0.01, column({0}), omitted, true},
         "argument 'Alphas': 1 given, where Evolution has 2 rates: they must match"},
        {"ztFlatVol",
         {"v", column({0.2}), "rho", "steps", 2, cell("rates"), cell("shifts")},
         "argument 'Volatilities': 1 given, where EvolutionDescription has 2 rates: they must match"},
        {"ztFlatVol",
         {"v", vols, "rho", "steps", 2, column({0.04}), cell("shifts")},
         "argument 'InitialRates': 1 given, where EvolutionDescription has 2 rates: they must match"},
        {"ztAbcdVol",
         {"a", 0.05, 0.1, 0, 0.15, column({1}), "rho", "steps", 1, cell("rates"), cell("shifts")},
         "argument 'Ks': 1 given, where EvolutionDescription has 2 rates: they must match"},
    });
}

TEST_F(MarketModelCells, ModelsAndAdapters) {
    EXPECT_EQ(eval("ztMarketModelInitialRates(flat)"), cell("rates"));
    EXPECT_EQ(eval("ztMarketModelDisplacements(flat)"), cell("shifts"));
    // Index 1 sums both steps. The first rate gives 0.2² · 1 = 0.04 and the second 0.3² · 3 =
    // 0.27. The two vary together only until the first fixes, so their covariance is 0.2 · 0.3 ·
    // 0.6 · 1 = 0.036.
    EXPECT_CELLS_NEAR(eval("ztMarketModelTotalCovariance(flat, 1)"), {0.04, 0.036, 0.036, 0.27}, 1e-15);
    // In the second step only the second rate still moves, with the variance 0.3² · 2 = 0.18. Its
    // root stands in the first factor, and the second factor is empty.
    EXPECT_CELLS_NEAR(eval("ztMarketModelPseudoRoot(flat, 1)"), {0, 0, std::sqrt(0.18), 0}, 1e-15);
    EXPECT_CELLS_NEAR(eval("ztMarketModelTimeDependentVolatility(flat, 0)"), {0.2, 0}, 1e-15);

    // The adapters stand on one another: the swap-rate model reads flat, and back reads the
    // swap-rate model. The last model has volatilities below and above those of flat, which the
    // differences further down rely on.
    run(R"(swaps = ztFwdToCotSwapAdapter("swaps", flat)
           back = ztCotSwapToFwdAdapter("back", swaps)
           long = ztFwdPeriodAdapter("long", flat, 2, 0, 0.03)
           other = ztFlatVol("other", {0.12; 0.5}, rho, steps, 1, rates, shifts))");
    // The growth factors are 1 + 2 · 0.04 = 1.08 and 1.06. Relative to the bond that matures at 4,
    // the swap from 1 to 4 is worth 1.08 · 1.06 - 1 and its annuity is 2 · 1.06 + 1. The swap from
    // 3 to 4 is the second forward itself, so its rate is 0.06.
    EXPECT_CELLS_NEAR(eval("ztMarketModelInitialRates(swaps)"), {(1.08 * 1.06 - 1) / (2 * 1.06 + 1), 0.06}, 1e-15);
    // Going to swap rates and back must return the covariance of the forwards. The tolerance is
    // ten times wider than elsewhere because two matrix changes add their rounding.
    EXPECT_CELLS_NEAR(eval("ztMarketModelCovariance(back, 0)"), {0.04, 0.036, 0.036, 0.09}, 1e-14);
    // A period of 2 joins the two forwards into one rate from 1 to 4, compounded over three years:
    // (1.08 · 1.06 - 1) / 3. The model then has one rate but keeps the two factors of the model
    // beneath it.
    EXPECT_CELLS_NEAR(eval("ztMarketModelInitialRates(long)"), {(1.08 * 1.06 - 1) / 3}, 1e-15);
    EXPECT_EQ(eval("ztMarketModelNumberOfRates(long)"), 1);
    EXPECT_EQ(eval("ztMarketModelNumberOfFactors(long)"), 2);
    EXPECT_EQ(eval("ztMarketModelNumberOfSteps(other)"), 2);
    EXPECT_CELL_FAILS(eval(R"(ztFlatVol("bad", rates, rho, steps, 3, rates, shifts))"),
                      "number of factors (3) cannot be greater");
    EXPECT_CELL_FAILS(eval(R"(ztFlatVol("bad", rates, rho, steps, -1, rates, shifts))"),
                      "'Factors': negative value (-1) not allowed");

    const Value differences = eval("ztRateVolDifferences(flat, other)");
    // The difference is taken between variances, not volatilities: √(0.2² - 0.12²) = 0.16.
    EXPECT_NEAR(differences.at(0, 0).number(), 0.16, 1e-15);
    // For the second rate 0.3² - 0.5² is negative and has no real root. That element alone becomes
    // a number error, and the rest of the result stays usable.
    EXPECT_EQ(differences.at(1, 0), Error::Num);
    // With the models swapped the second rate gives √(0.5² - 0.3²) = 0.4, once for each of the two
    // steps in which it moves.
    EXPECT_CELLS_NEAR(eval("ztRateInstVolDifferences(other, flat, 1)"), {0.4, 0.4}, 1e-15);
}

TEST_F(MarketModelCells, AlphaForms) {
    run(R"(B1 = ztAlphaFormInverseLinear("inverse", {0.5; 1; 2}, 0.1)
           B2 = ztAlphaFormLinearHyperbolic("hyperbolic", {0.5; 1; 2}, 0.1))");
    // The operator takes the index of a time, so 2 picks the time 2, and the inverse linear form
    // gives 1 / (1 + 0.1 · 2).
    EXPECT_CELLS_NEAR(eval("ztAlphaFormOperator(B1, 2)"), {1 / 1.2}, 1e-15);
    EXPECT_CELLS_NEAR(eval("ztAlphaFormOperator(B2, 2)"),
                      {std::sqrt(1 + 0.2 * (std::atan(0.2) - std::numbers::pi / 2))}, 1e-15);
    // Setting alpha changes the object in place. At index 1, where the time is 1, the form then
    // gives 1 / (1 + 3) = 0.25, which a double holds exactly, so no tolerance is needed.
    EXPECT_EQ(eval("ztAlphaFormSetAlpha(B1, 3)"), true);
    EXPECT_EQ(eval("ztAlphaFormOperator(B1, 1)"), 0.25);
    EXPECT_CELL_FAILS(eval("ztAlphaFormOperator(B1, 3)"), "argument 'Time': 3 is not below the number of times, 3");
    EXPECT_CELL_FAILS(eval(R"(ztAlphaFormInverseLinear("none", , 0.1))"), "argument 'RateTimes': none given");

    // The constructor was given 0.1, and only the later setter made it 3. A reload that repeated
    // the constructor alone would give 1 / 1.1 instead of 0.25.
    saveAndReload(*this, "inverse");
    EXPECT_EQ(call("ztAlphaFormOperator", "inverse", 1), 0.25);
}

/// The rates come back as last set, whichever setter set them, and a setter that recalculates adds nothing to a file.
TEST_F(MarketModelCells, ACurveStateComesBackWithTheRatesLastSetOnIt) {
    const ScratchFolder folder;
    // Writes the state to the same file at each call and returns the text, so two calls can be
    // compared as strings.
    const auto saved = [&] {
        call("rvObjectSave", "state", folder.file("state.xml"), true).number();
        return folder.contents("state.xml");
    };
    // Two different setters are called in turn, and the second has to win. If the file replayed
    // them in another order, or kept just the first, the forward rates after the reload would be
    // those of the discount ratios.
    call("ztLMMCurveStateSetOnDiscountRatios", "state", column({1, 0.9, 0.8}));
    call("ztLMMCurveStateSetOnForwardRates", "state", column({0.05, 0.07}));
    const std::string file = saved();
    // The same rates are set a second time. Had the file grown by another recorded call, a cell
    // that recalculates often would make it longer with each calculation.
    call("ztLMMCurveStateSetOnForwardRates", "state", column({0.05, 0.07}));
    EXPECT_EQ(saved(), file);

    saveAndReload(*this, "state");
    EXPECT_EQ(call("ztCurveStateForwardRates", "state"), column({0.05, 0.07}));
    // The setters now come in the opposite order, on a state that has itself been loaded, so
    // recording must go on working after a reload and the discount ratios must replace the forward
    // rates.
    call("ztLMMCurveStateSetOnDiscountRatios", "state", column({1, 0.9, 0.8}));
    saveAndReload(*this, "state");
    // Over two years and then one: (1 / 0.9 - 1) / 2 and 0.9 / 0.8 - 1.
    EXPECT_CELLS_NEAR(call("ztCurveStateForwardRates", "state"), {(1 / 0.9 - 1) / 2, 0.9 / 0.8 - 1}, 1e-15);
}

TEST_F(MarketModelCells, Calibrations) {
    // The swaption volatilities are flat, 0.2 and 0.25. The second caplet has 0.25 as well, since
    // the last swap rate is the last forward, which leaves the first caplet's 0.27 as the one
    // figure to fit. The form starts with alpha 0, so a later change of it can be seen.
    run(R"(V1 = ztPiecewiseConstantAbcdVariance("v1", 0, 0, 1, 0.2, 0, times)
           V2 = ztPiecewiseConstantAbcdVariance("v2", 0, 0, 1, 0.25, 1, times)
           caplets = {0.27; 0.25}
           form = ztAlphaFormInverseLinear("form", times, 0)
           B1 = ztCTSMMCapletOriginalCalibration("original", steps, rho, V1:V2, caplets, state, 0.01, {0; 0.1}, , TRUE)
           B2 = ztCTSMMCapletMaxHomogeneityCalibration("homogeneous", steps, rho, V1:V2, caplets, state, 0.01)
           B3 = ztCTSMMCapletAlphaFormCalibration("bent", steps, rho, V1:V2, caplets, state, 0.01, {0.1; 0.2}, {1; 1},
                                                  {-0.3; -0.3}, FALSE, form))");
    // Before a calibration has run the market volatilities read as zeros, while the uncalibrated
    // ones are already known from the variances. The functions that need a result are refused
    // instead.
    EXPECT_EQ(eval("ztCTSMMCapletCalibrationMarketSwaptionVols(B1)"), column({0, 0}));
    EXPECT_CELLS_NEAR(eval("ztCTSMMCapletCalibrationTimeDependentUnCalibratedSwaptionVols(B1, 0)"), {0.2, 0}, 1e-15);
    for (const char* formula : {"ztCTSMMCapletCalibrationTimeDependentCalibratedSwaptionVols(B1, 0)",
                                "ztCTSMMCapletCalibrationFailures(B2)", R"(ztPseudoRootFacade("bad", B3))"})
        EXPECT_CELL_FAILS(eval(formula), "not successfully calibrated yet");

    // With two rates one pass is exact, and all kinds take the same root of the same quadratic.
    double firstStep = 0;
    for (const char* id : {"original", "homogeneous", "bent"}) {
        const auto read = [&](const std::string& figure) { return call("ztCTSMMCapletCalibration" + figure, id); };
        EXPECT_EQ(call("ztCTSMMCapletCalibrationCalibrate", id, 2), true);
        for (const char* zero :
             {"Failures", "CapletRmsError", "CapletMaxError", "SwaptionRmsError", "SwaptionMaxError"})
            EXPECT_CELLS_NEAR(read(zero), {0}, 1e-14);
        EXPECT_EQ(read("MarketCapletVols"), cell("caplets"));
        EXPECT_CELLS_NEAR(read("ModelCapletVols"), {0.27, 0.25}, 1e-14);
        EXPECT_CELLS_NEAR(read("MarketSwaptionVols"), {0.2, 0.25}, 1e-14);
        EXPECT_CELLS_NEAR(read("ModelSwaptionVols"), {0.2, 0.25}, 1e-14);
        firstStep = call("ztCTSMMCapletCalibrationTimeDependentCalibratedSwaptionVols", id, 1).numbers()[0];
    }
    // The second swap rate must keep its whole variance until 3, which is 3 · 0.25² = 0.1875. The
    // first step lasts one year and uses firstStep² of it, and the root of the remainder is the
    // element of the pseudo-root over the two years from 1 to 3, not a yearly volatility.
    const double lastStep = std::sqrt(3 * 0.25 * 0.25 - firstStep * firstStep);
    EXPECT_CELLS_NEAR(eval("ztCTSMMCapletCalibrationSwapPseudoRoot(B1, 1)"), {0, 0, lastStep, 0}, 1e-14);

    // The size of the deformation is the squared distance from a flat 0.25. Over the first year
    // the undeformed root is 0.25, and over the next two years it is 0.25·√2.
    EXPECT_CELLS_NEAR(eval("ztCTSMMCapletCalibrationDeformationSize(B2)"),
                      {std::pow(firstStep - 0.25, 2) + std::pow(lastStep - 0.25 * std::sqrt(2.0), 2)}, 1e-14);
    EXPECT_EQ(eval("ztCTSMMCapletCalibrationDeformationSize(B1)"), 987654321);
    EXPECT_EQ(eval("ztCTSMMCapletAlphaFormCalibrationAlpha(B3)"), column({0.1, 0.2}));
    // The form was made with alpha 0, where the operator would be 1. It gives 1 / (1 + 0.2 · 1)
    // because the calibration of "bent" has written the alpha of the last rate, 0.2, into the form
    // it was given.
    EXPECT_CELLS_NEAR(eval("ztAlphaFormOperator(form, 0)"), {1 / 1.2}, 1e-15);
    // The form's own cell calculated again: the calibration that writes into it is made again at once.
    run(R"(form = ztAlphaFormInverseLinear("form", times, 0))");
    EXPECT_CELLS_NEAR(eval("ztAlphaFormOperator(form, 0)"), {1 / 1.2}, 1e-15);

    // The calibrated root belongs to swap rates, so the facade is turned into forwards before the
    // volatility is read. The first forward then shows 0.27, the caplet volatility that was asked
    // for, in its single step before it fixes.
    run(R"(forwards = ztCotSwapToFwdAdapter("forwards", ztPseudoRootFacade("model", B2)))");
    EXPECT_CELLS_NEAR(eval("ztMarketModelTimeDependentVolatility(forwards, 0)"), {0.27, 0}, 1e-14);

    const std::pair<const char*, const char*> failures[] = {
        // An index past the last step or rate is refused by its name, as the library counts them.
        {"ztCTSMMCapletCalibrationSwapPseudoRoot(B1, 5)", "argument 'Index': 5 is not below the number of steps, 2"},
        {"ztCTSMMCapletCalibrationTimeDependentCalibratedSwaptionVols(B1, 2)",
         "argument 'Index': 2 is not below the number of rates, 2"},
        {"ztCTSMMCapletCalibrationTimeDependentUnCalibratedSwaptionVols(B1, 2)",
         "argument 'Index': 2 is not below the number of rates, 2"},
        {"ztCTSMMCapletCalibrationCalibrate(B1, 0)", "argument 'NumberOfFactors': 0 is not positive"},
        {"ztCTSMMCapletCalibrationCalibrate(B1, -1)", "'NumberOfFactors': negative value (-1) not allowed"},
        {R"(ztCTSMMCapletAlphaFormCalibration("bad", steps, rho, V1:V2, caplets, state, , {0; 0}))", "alphaMax (0)"},
        {R"(ztCTSMMCapletOriginalCalibration("bad", steps, rho, V1:V2, caplets, state))",
         "argument 'Alphas': none given: it is omitted or empty"},
        {R"(ztCTSMMCapletOriginalCalibration("bad", steps, rho, V1:V2, caplets, state, , 0.1))",
         "argument 'Alphas': 1 given, where Evolution has 2 rates: they must match"},
        {R"(ztCTSMMCapletMaxHomogeneityCalibration("bad", steps, rho, V1:V2, caplets, state, , 1.5))",
         "caplet0Swaption1Priority (1.5) must be in [0.0, 1.0]"},
    };
    // Taken before the refused calls, two of which try to calibrate B1 with 0 and with -1 factors.
    // The comparison after the loop is exact, so a refusal must come before any result is cleared.
    const Value error = eval("ztCTSMMCapletCalibrationCapletRmsError(B1)");
    for (const auto& [formula, message] : failures)
        EXPECT_CELL_FAILS(eval(formula), message);
    // The refused calibration keeps the results of the last one.
    EXPECT_EQ(eval("ztCTSMMCapletCalibrationCapletRmsError(B1)"), error);
}

// A setting made again from a file is refused what its cell is refused: here a calibration's tolerance.
TEST_F(MarketModelCells, ACalibrationInAFileIsRefusedWhatItsCellIsRefused) {
    // The calibration is first refused with the tolerance -1 and then run with 0.125, so the file
    // holds a valid value that can be edited. 0.125 is a power of two and is written without
    // rounding, which lets its text be searched for.
    run(R"(V1 = ztPiecewiseConstantAbcdVariance("v1", 0, 0, 1, 0.2, 0, times)
           V2 = ztPiecewiseConstantAbcdVariance("v2", 0, 0, 1, 0.25, 1, times)
           B1 = ztCTSMMCapletOriginalCalibration("original", steps, rho, V1:V2, {0.27; 0.25}, state, 0.01, {0; 0.1}, ,
                                                 TRUE))");
    EXPECT_CELL_FAILS(call("ztCTSMMCapletCalibrationCalibrate", "original", 2, 2, -1),
                      "argument 'Tol': -1 is not positive");
    EXPECT_EQ(call("ztCTSMMCapletCalibrationCalibrate", "original", 2, 2, 0.125), true);
    const ScratchFolder folder;
    call("rvObjectSave", call("rvRepositoryListObjectIDs"), folder.file("book.xml"), true).number();
    std::string xml = folder.contents("book.xml");
    const std::string tolerance = "<value>0.125</value>";
    // Equal first and last positions mean that the text occurs at most once, so the edit can't hit
    // another setting. Both searches also agree when the text is missing, hence the second
    // assertion, without which the replacement would start past the end of the string.
    ASSERT_EQ(xml.find(tolerance), xml.rfind(tolerance)) << xml;
    ASSERT_NE(xml.find(tolerance), std::string::npos) << xml;
    folder.write("book.xml", xml.replace(xml.find(tolerance), tolerance.size(), "<value>-1</value>"));
    // The log has to be directed to the file before the load, because the reason for the refusal
    // is looked up there afterwards.
    call("rvLogSetFile", folder.file("log"));
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "book\\.xml", false, true),
                      "Unable to restore a setting of object 'original'");
    // The cell's text is cut short, the log's is not.
    EXPECT_THAT(folder.contents("log"), HasSubstr("argument 'Tol': -1 is not positive"));
}

TEST_F(MarketModelCells, EvolversStepAlongAPath) {
    run(R"(paths = ztMTBrownianGeneratorFactory("paths", 42))");
    for (const char* evolver : {"ztForwardRatePc", "ztForwardRateIpc", "ztForwardRateNormalPc"}) {
        // The function's name serves as the object's id too, so the three evolvers exist side by
        // side. Numeraire 2 is the bond that matures at the last rate time, 4, and one numeraire
        // is given for each of the two steps.
        create(evolver, evolver, "flat", "paths", column({2, 2}));
        EXPECT_EQ(call("ztMarketModelEvolverNumeraires", evolver), column({2, 2}));
        EXPECT_EQ(call("ztMarketModelEvolverStartNewPath", evolver), 1);
        // The step read before an advance is the one about to be made. After two advances the path
        // is at its end, and a third is refused until a new path is started.
        for (const int step : {0, 1}) {
            EXPECT_EQ(call("ztMarketModelEvolverCurrentStep", evolver), step);
            EXPECT_EQ(call("ztMarketModelEvolverAdvanceStep", evolver), 1);
        }
        EXPECT_CELL_FAILS(call("ztMarketModelEvolverAdvanceStep", evolver), "step");
        // A single numeraire does not stand for all steps: the evolution has two, so a list of one
        // is refused.
        EXPECT_CELL_FAILS(call(evolver, "bad", "flat", "paths", 2), "Size mismatch between numeraires (1)");
    }
}

TEST_F(MarketModelCells, AnEngineRunsAlsoAfterAReload) {
    // The engine refers to the evolver and the product, and the evolver to the model, the
    // generator and the measure. The statistics start with dimension 0, which lets them take the
    // size of the first values added.
    run(R"(B1 = ztMTBrownianGeneratorFactory("paths", 42)
           B2 = ztForwardRatePc("evolver", flat, B1, ztMoneyMarketMeasure(steps))
           B3 = ztMarketModelMultiStepRatchet("ratchet", times, {2; 1}, {3; 4}, 1, 1, 0, 0, 0.03, TRUE)
           B4 = ztAccountingEngine("engine", B2, B3, 0.96)
           B5 = ztSequenceStatisticsInc("values", 0))");
    // The ids now stand for loaded objects, so the checks that follow name them as strings. The
    // covariance shows that the model came back, and running paths shows that the engine is linked
    // to working parts.
    saveAndReload(*this, column({"steps", "rho", "flat", "paths", "evolver", "ratchet", "engine", "values"}));
    EXPECT_CELLS_NEAR(eval(R"(ztMarketModelCovariance("flat", 0))"), {0.04, 0.036, 0.036, 0.09}, 1e-15);
    EXPECT_EQ(call("ztAccountingEngineMultiplePathValues", "engine", "values", 100), true);
    // The engine drives the evolver it was given and not a copy, so after 100 paths the evolver
    // stands at the end of the last one, past both steps.
    EXPECT_EQ(call("ztMarketModelEvolverCurrentStep", "evolver"), 2);

    // This product has a rate time at 2 where the evolver's model has 3. An engine can join only
    // parts that share their rate times.
    run(R"(C1 = ztMarketModelOneStepForwards("elsewhere", {1; 2; 4}, {1; 2}, {2; 4}, 0.05))");
    EXPECT_CELL_FAILS(call("ztAccountingEngine", "bad", "evolver", "elsewhere", 0.96), "rate times");
}

/// The products added to a composite are built before it, so that an engine on it finds it as it was; and a handle
/// linked to a curve built on it, as an index's forwarding curve is, does not get in the way.
TEST_F(MarketModelCells, ACompositeComesBackWithItsProducts) {
    // The same ratchet is added twice and counts as two products. The composite must be finalised
    // before the engine is made on it, and a composite that came back without its products would
    // leave the engine with nothing to price.
    run(R"(D1 = ztRelinkableHandleYieldTermStructure("forwarding")
           D2 = ztForwardSpreadedTermStructure("spreaded", D1, 0.01)
           D3 = ztRelinkableHandleLinkTo(D1, D2)
           B1 = ztMTBrownianGeneratorFactory("paths", 42)
           B2 = ztForwardRatePc("evolver", flat, B1, ztMoneyMarketMeasure(steps))
           B3 = ztMarketModelMultiStepRatchet("ratchet", times, {2; 1}, {3; 4}, 1, 1, 0, 0, 0.03, TRUE)
           B4 = ztMarketModelMultiProductComposite("composite")
           B5 = ztMarketModelMultiProductCompositeAdd(B4, B3)
           B6 = ztMarketModelMultiProductCompositeAdd(B4, B3)
           B7 = ztMarketModelMultiProductCompositeFinalize(B4)
           B8 = ztAccountingEngine("engine", B2, B4, 0.96))");
    // The ratchet is listed last, after the composite and the engine that need it, so the order of
    // the ids can't be what gets the objects built in the right sequence.
    saveAndReload(*this, column({"spreaded", "forwarding", "steps", "rho", "flat", "paths", "evolver", "composite",
                                 "engine", "ratchet"}));
    EXPECT_EQ(call("ztMarketModelMultiProductNumberOfProducts", "composite"), 2);
    // Statistics of another dimension are refused before a path is run.
    const Value step = call("ztMarketModelEvolverCurrentStep", "evolver");
    // The composite yields two values for each path, so statistics of dimension 3 can't take them.
    // The unchanged step afterwards shows that the evolver was not started, whereas dimension 0
    // below accepts the values.
    create("ztSequenceStatisticsInc", "wrong", 3);
    EXPECT_CELL_FAILS(call("ztAccountingEngineMultiplePathValues", "engine", "wrong", 10),
                      "sample size mismatch: 3 required, 2 provided");
    EXPECT_EQ(call("ztMarketModelEvolverCurrentStep", "evolver"), step);
    create("ztSequenceStatisticsInc", "values", 0);
    EXPECT_EQ(call("ztAccountingEngineMultiplePathValues", "engine", "values", 10), true);
}

/// A product added to a loaded composite is tied to its name: replaced, it takes its place once, in a composite built
/// anew with as many products as before.
TEST_F(MarketModelCells, ALoadedCompositeTakesAReplacedProductOnce) {
    // Fills the cells B1 to B4 with a composite of the given id. The products are named by id
    // strings and not by cells, so the same formulas also work when the products are loaded
    // objects. A second call reuses the cells but makes an object of its own.
    const auto composite = [this](const std::string& id) {
        run("B1 = ztMarketModelMultiProductComposite(\"" + id + "\")\n" +
            "B2 = ztMarketModelMultiProductCompositeAdd(B1, \"ratchet\")\n" +
            "B3 = ztMarketModelMultiProductCompositeAdd(B1, \"forwards\")\n" +
            "B4 = ztMarketModelMultiProductCompositeFinalize(B1)");
    };
    run(R"(C1 = ztMarketModelMultiStepRatchet("ratchet", times, {2; 1}, {3; 4}, 1, 1, 0, 0, 0.03, TRUE)
           C2 = ztMarketModelOneStepForwards("forwards", times, {2; 1}, {3; 4}, 0.05))");
    composite("composite");
    saveAndReload(*this, column({"ratchet", "forwards", "composite"}));

    // The replaced product pays at 2 and 4 where the old one paid at 3 and 4. The ratchet pays at
    // 3 and 4, so a 2 among the cash flow times can come only from the new product.
    run(R"(C3 = ztMarketModelOneStepForwards("forwards", times, {2; 1}, {2; 4}, 0.05, , , TRUE))");
    // This composite is made after the replacement and shows what the loaded one should now
    // report. The count of 2 rules out that the new product was added beside the old one.
    composite("fresh");
    EXPECT_EQ(call("ztMarketModelMultiProductPossibleCashFlowTimes", "fresh"), column({2, 3, 4}));
    EXPECT_EQ(call("ztMarketModelMultiProductPossibleCashFlowTimes", "composite"), column({2, 3, 4}));
    EXPECT_EQ(call("ztMarketModelMultiProductNumberOfProducts", "composite"), 2);
}

/// A product that a composite's recorded calls name must be there, as a precedent must; and each recorded call is made
/// on its own, so that one that fails is reported and keeps none of the others from being made.
TEST_F(MarketModelCells, ACompositeLoadsWithAllItsProductsOrFails) {
    const ScratchFolder folder;
    run(R"(B1 = ztMarketModelMultiStepRatchet("ratchet", times, {2; 1}, {3; 4}, 1, 1, 0, 0, 0.03, TRUE)
           B2 = ztMarketModelMultiStepRatchet("other", times, {2; 1}, {3; 4}, 1, 1, 0, 0, 0.04, TRUE)
           B3 = ztMarketModelMultiProductComposite("composite")
           B4 = ztMarketModelMultiProductCompositeAdd(B3, B1)
           B5 = ztMarketModelMultiProductCompositeAdd(B3, B2)
           B6 = ztMarketModelMultiProductCompositeFinalize(B3))");
    // One file is written while both products exist, the other after the ratchet has been deleted.
    // The composite in the second file still records the call that names the ratchet, and the file
    // itself does not hold it.
    call("rvObjectSave", "composite", folder.file("composite.xml"));
    call("rvRepositoryDeleteObject", "ratchet");
    call("rvObjectSave", "composite,other", folder.file("deleted.xml"));

    // Everything is removed, so a product named by a recorded call has to come from the file. The
    // load fails as a whole, and the count of 0 shows that not even "other", which the file does
    // hold, is left behind.
    call("rvRepositoryDeleteAllObjects", true);
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "deleted.xml"),
                      "deleted.xml: Error processing item 0: object 'composite' is set by "
                      "ztMarketModelMultiProductCompositeAdd with 'ratchet', which is neither");
    EXPECT_EQ(call("rvRepositoryObjectCount"), 0);

    // One product is there under its name, but is no product.
    run(R"(C1 = ztMarketModelMultiStepRatchet("other", times, {2; 1}, {3; 4}, 1, 1, 0, 0, 0.04, TRUE)
           C2 = ztSimpleQuote("ratchet", 1))");
    EXPECT_CELL_FAILS(call("rvObjectLoad", folder.path(), "composite.xml"),
                      "composite.xml: Error processing item 0: Unable to restore a setting of object 'composite': the "
                      "recorded call ztMarketModelMultiProductCompositeAdd");
    // The call that names the quote fails and the one that names "other" succeeds, so the
    // composite stays with one product although the load was reported as failed.
    EXPECT_EQ(call("ztMarketModelMultiProductNumberOfProducts", "composite"), 1);
}

TEST_F(MarketModelCells, HistoricalAnalyses) {
    // From Monday 3 February 2014, without Wednesday.
    run(R"(today = ztSettingsSetEvaluationDate(41711)
           index = ztEuribor("index", "6M")
           B1 = ztIndexAddFixings(index, {41673; 41674; 41676}, {0.025; 0.03; 0.033})
           stats = ztSequenceStatistics("stats", 0)
           fixings = ztHistoricalRatesAnalysis("fixings", stats, 41670, 41676, "1D", index))");
    // The mean is that of relative changes between successive fixings: 0.03 / 0.025 - 1 = 0.2 and
    // 0.033 / 0.03 - 1 = 0.1. Wednesday has no fixing, so Thursday is compared with Tuesday.
    EXPECT_CELLS_NEAR(eval("ztSequenceStatisticsMean(stats)"), {0.15}, 1e-14);
    // Only Wednesday is reported. The start date, 41670, is a Friday without a fixing too, yet it
    // is not among the skipped dates.
    EXPECT_EQ(eval("ztHistoricalRatesAnalysisSkippedDates(fixings)"), 41675);
    EXPECT_CELL_FAILS(eval(R"(ztHistoricalRatesAnalysis("bad", stats, 41670, 41676, "0D", index))"), "positive");

    run(R"(near = ztHistoricalForwardRatesAnalysis("near", stats, 41670, 41676, "1D", index, "0D", "1M", index))");
    // The statistics object is the one used before, now filled by this analysis. Its rates are
    // read off a curve built from the fixing and not from the fixing itself, hence the wider
    // tolerance.
    EXPECT_CELLS_NEAR(eval("ztSequenceStatisticsMean(stats)"), {0.15}, 1e-4);
    EXPECT_EQ(eval("ztHistoricalForwardRatesAnalysisSkippedDates(near)"), 41675);
    EXPECT_EQ(eval("ztHistoricalForwardRatesAnalysisSkippedDatesErrorMessage(near)"),
              eval("ztHistoricalRatesAnalysisSkippedDatesErrorMessage(fixings)"));
    EXPECT_EQ(eval("ztHistoricalForwardRatesAnalysisFailedDates(near)"), Error::NA);

    // An analysis that is refused leaves the statistics as they were.
    const Value mean = eval("ztSequenceStatisticsMean(stats)");
    const struct {
        const char *formula, *message;
    } refusals[] = {
        {R"(ztHistoricalForwardRatesAnalysis("bad", stats, 41670, 41676, "1D", index, "1M", "-1Y", index))",
         "Horizon (-1Y) must not be shorter than InitialGap (1M)"},
        {R"(ztHistoricalForwardRatesAnalysis("bad", stats, 41670, 41676, "1D", index, "1M", "0D", index))",
         "Horizon (0D) must not be shorter than InitialGap (1M)"},
        {R"(ztHistoricalForwardRatesAnalysis("bad", stats, 41670, 41676, "1D", index, "-3M", "1Y", index))",
         "argument 'InitialGap': -3M is negative"},
        {R"(ztHistoricalForwardRatesAnalysis("bad", stats, 41670, 41676, "1D", index, "0D", "1M", index, , , , , 1))",
         "argument 'BootstrapAccuracy': 1 is not an accuracy"},
        {R"(ztHistoricalRatesAnalysis("bad", stats, 41676, 41670, "1D", index))",
         "EndDate (January 31st, 2014) must be after StartDate (February 6th, 2014)"},
        // Each index has the dimension of its place: a gap would move every later one onto the next one's.
        {R"(ztHistoricalRatesAnalysis("bad", stats, 41670, 41676, "1D", {"index"; ""; "index"}))",
         "argument 'InterestRateIndexes': blank in row 2, column 1, between given elements: each element goes with "
         "the dimension of its place in 'SequenceStats'"},
    };
    for (const auto& [formula, message] : refusals) {
        EXPECT_CELL_FAILS(eval(formula), message);
        EXPECT_EQ(eval("ztSequenceStatisticsMean(stats)"), mean) << formula;
    }
    // Blanks after the last index are passed over, as in any list of objects.
    run(R"(wide = ztHistoricalRatesAnalysis("wide", stats, 41670, 41676, "1D", {"index"; ""}))");
    EXPECT_CELLS_NEAR(eval("ztSequenceStatisticsMean(stats)"), {0.15}, 1e-14);

    // The forwards start one year ahead, but the curve rests on one six-month deposit and ends
    // before that. The analysis is still made: the date is listed as failed with the reason, and
    // the refusals above do not apply, because the arguments themselves are valid.
    run(R"(far = ztHistoricalForwardRatesAnalysis("far", stats, 41670, 41673, "1W", index, "1Y", "18M", index, , ,
                                                  "zeroyield", "forwardflat"))");
    EXPECT_EQ(eval("ztHistoricalForwardRatesAnalysisFixingPeriods(far)"), column({"1Y", "1Y6M"}));
    EXPECT_EQ(eval("ztHistoricalForwardRatesAnalysisFailedDates(far)"), 41673);
    EXPECT_NE(eval("ztHistoricalForwardRatesAnalysisFailedDatesErrorMessage(far)").text().find("max curve time"),
              std::string::npos);

    // Its help names a cubic spline among its interpolators. On one deposit a day the curve has two nodes, and a
    // spline through two nodes is the line between them.
    const auto meanOn = [&](const std::string& interpolator) {
        run(R"(analysis = ztHistoricalForwardRatesAnalysis("a", stats, 41670, 41676, "1D", index, "0D", "1M", index,)"
            ", , , \"" +
            interpolator + "\")");
        return eval("ztSequenceStatisticsMean(stats)").number();
    };
    const double linear = meanOn("Linear");
    EXPECT_NEAR(linear, 0.15, 1e-3);
    // The two means are compared with each other far more tightly than the linear one is with
    // 0.15, since both interpolators must describe the same line here.
    EXPECT_NEAR(meanOn("CubicSpline"), linear, 1e-12);
}

} // namespace
