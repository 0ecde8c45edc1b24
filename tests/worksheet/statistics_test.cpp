/*
 * Builds expected figures by hand and compares them with what worksheet functions answer for
 * samples, normal distributions and random sequences. One table holds the figures of a fixed
 * weighted sample, and one function derives the normal ones from a mean and a deviation. The first
 * test joins both lists and the second reuses the function with other parameters, so a changed
 * entry can affect two tests. The remaining tests enter small sheets and check values, refusals by
 * argument name, and the state that generators keep between calls.
 */
#include "host/excel.hpp"
#include "tests/support/worksheet.hpp"

#include <cmath>
#include <optional>

using namespace Testing;

using StatisticsCells = WorksheetTest;
using RandomCells = WorksheetTest;

namespace {

// One expected answer. The name is the tail of a worksheet function's name, to which the tests add
// a prefix such as "zt" or "ztStatistics".
struct Figure {
    std::string name;
    // Empty for a figure that takes no level, such as the mean; otherwise the percentile,
    // confidence or target to pass.
    std::optional<double> level;
    double expected;
    bool perDimension = true; ///< Whether sequence statistics offer it too.
};

// Weighted by 1, 3, 16, 10 and 20, the values -8, -5, -3, 0 and 4 have these central moments about their mean 0.18.
double centralMoment(int order) {
    // The order is a whole number, so the power is defined for the negative deviations too. The
    // mean is (-8 - 15 - 48 + 0 + 80) / 50 = 0.18.
    const auto power = [order](double x) { return std::pow(x - 0.18, order); };
    return (power(-8) + 3 * power(-5) + 16 * power(-3) + 10 * power(0) + 20 * power(4)) / 50;
}
// The factor 5/4 is N/(N - 1) for N = 5 observations; the weights do not count towards N. These
// constants are initialised at run time in the order they stand, so each must stay above those
// that use it, down to the table.
const double variance = centralMoment(2) * 5 / 4;
const double sigma = std::sqrt(variance);
// Only the four values below the mean enter, with weights 1 + 3 + 16 + 10 = 30, and the correction
// is therefore 4/3.
const double semiVariance = (8.18 * 8.18 + 3 * 5.18 * 5.18 + 16 * 3.18 * 3.18 + 10 * 0.18 * 0.18) / 30 * 4 / 3;

// With N = 5, skewness is scaled by N²/((N - 1)(N - 2)) = 25/12, and kurtosis by 25/4 less 8.
// Cumulative weights from below are 1, 4, 20, 30 and 50: half of 50 is 25, first reached at 0, and
// 5 % is 2.5, reached at -5, hence the value at risk of 5. The regret below -3 is (25 + 3 × 4)/4 =
// 9.25, doubled because two observations lie there; the downside variance is 283/20 × 3/2 for
// three.
const Figure empiricalFigures[] = {
    {"Mean", {}, 0.18},
    {"Variance", {}, variance},
    {"StandardDeviation", {}, sigma},
    {"ErrorEstimate", {}, std::sqrt(variance / 5)},
    {"Skewness", {}, centralMoment(3) / std::pow(sigma, 3) * 25 / 12},
    {"Kurtosis", {}, centralMoment(4) / (variance * variance) * 25 / 4 - 8},
    {"Min", {}, -8},
    {"Max", {}, 4},
    {"Percentile", 0.5, 0},
    {"TopPercentile", 0.7, -3, false},
    {"PotentialUpside", 0.95, 4},
    {"ValueAtRisk", 0.95, 5},
    {"ExpectedShortfall", 0.9, 5.75, false},
    {"Shortfall", 0, 0.4},
    {"AverageShortfall", -3, 2.75},
    {"Regret", -3, 18.5},
    {"SemiVariance", {}, semiVariance},
    {"SemiDeviation", {}, std::sqrt(semiVariance)},
    {"DownsideVariance", {}, 21.225},
    {"DownsideDeviation", {}, std::sqrt(21.225)},
};

/// From the standard normal's tabulated values at the mean, one deviation below it, and its 95 % quantile.
std::vector<Figure> gaussianFigures(double m, double s) {
    // The 95 % quantile, the mean beyond it, and the mean distance from the centre, √(2/π). They
    // carry about ten digits, which limits how tight the callers' tolerance can be.
    const double quantile = 1.644853627, tailMean = 2.062712808, halfMean = 0.7978845608;
    const double z = m / s;
    // The mean square of the values below zero, measured from zero. The density over the tail
    // probability reduces to halfMean · exp(-z²/2) / erfc(z/√2), as the halves cancel. For m = 0
    // it gives s².
    const double downside = s * s * (1 + z * z - z * halfMean * std::exp(-z * z / 2) / std::erfc(z / std::sqrt(2.0)));
    return {
        {"GaussianPercentile", 0.05, m - quantile * s},
        {"GaussianTopPercentile", 0.05, m + quantile * s, false},
        {"GaussianPotentialUpside", 0.95, m + quantile * s},
        {"GaussianValueAtRisk", 0.95, quantile * s - m},
        {"GaussianExpectedShortfall", 0.95, tailMean * s - m, false},
        {"GaussianShortfall", m - s, 0.1586552539},
        {"GaussianAverageShortfall", m, halfMean * s},
        {"GaussianRegret", m, s * s, false},
        {"GaussianDownsideVariance", {}, downside, false},
        {"GaussianDownsideDeviation", {}, std::sqrt(downside), false},
    };
}

} // namespace

TEST_F(StatisticsCells, EveryFigureOfAWeightedSample) {
    run(R"(weights = {1; 3; 16; 10; 20}
           A1 = ztStatistics("scalars", {-8; -5; -3; 0; 4}, weights)
           A2 = ztSequenceStatistics2("vectors", , {-8,-8; -5,-5; -3,-3; 0,0; 4,4}, weights))");
    // The normal figures are expected at the sample's own mean and at its corrected deviation, not
    // the uncorrected one.
    std::vector<Figure> figures = gaussianFigures(0.18, sigma);
    figures.insert(figures.end(), std::begin(empiricalFigures), std::end(empiricalFigures));

    for (const auto& [name, level, expected, perDimension] : figures) {
        SCOPED_TRACE(name);
        const Value argument = level ? Value(*level) : omitted;
        EXPECT_CELLS_NEAR(call("ztStatistics" + name, "scalars", argument), {expected}, 1e-7);
        // Both columns of "vectors" hold the scalar sample, so each dimension must repeat the
        // scalar answer.
        if (perDimension) {
            EXPECT_CELLS_NEAR(call("ztSequenceStatistics" + name, "vectors", argument), {expected, expected}, 1e-7);
        }
    }
    // The number of samples counts observations, 5, and not their weights, which add up to 50.
    EXPECT_EQ(eval("ztStatisticsSamples(A1)"), 5);
    EXPECT_EQ(eval("ztStatisticsWeightSum(A1)"), 50);
    EXPECT_EQ(eval("ztSequenceStatisticsSamples(A2)"), 5);
    EXPECT_EQ(eval("ztSequenceStatisticsWeightSum(A2)"), 50);
    EXPECT_EQ(eval("ztSequenceStatisticsSize(A2)"), 2);
}

TEST_F(StatisticsCells, EveryMeasureOfAGivenNormalDistribution) {
    for (const Figure& figure : gaussianFigures(0.5, 2.0)) {
        const std::string function = "zt" + figure.name;
        // The level comes first, ahead of mean and deviation; a figure without one starts with the
        // mean.
        EXPECT_CELLS_NEAR(figure.level ? call(function, *figure.level, 0.5, 2.0) : call(function, 0.5, 2.0),
                          {figure.expected}, 1e-7)
            << function;
    }
    // With mean and deviation left out, the answer is that of the standard normal.
    EXPECT_CELLS_NEAR(eval("ztGaussianShortfall(-1)"), {0.1586552539}, 1e-10);
    // σ·(φ(z)/Φ(z) − z) at z = −1, where σ² is the largest double.
    EXPECT_CELLS_NEAR(eval("ztGaussianAverageShortfall(-1E154, 0, 1E154)"), {0.5251352761609811e154}, 1e140);
}

// The scales are chosen for their fourth powers: at 1E-81 these sink to about 1E-324, at the edge
// of what a double can hold, and at 1E150 they overflow. A product of two variances, as in a
// correlation, does the same.
TEST_F(StatisticsCells, ScaleFreeFiguresAreTheSameAtAnyScale) {
    // Kurtosis and skewness of {1, 2, 3, 4, 6, −1.5}, in exact fractions.
    for (const char* scale : {"", "E-81", "E150"}) {
        SCOPED_TRACE(scale);
        // Appends the exponent to each number's text, so "-1.5" at "E150" is entered as -1.5E150,
        // and joins them as a column.
        const auto values = [&](std::initializer_list<const char*> xs) {
            std::string list;
            for (const char* x : xs)
                list += (list.empty() ? "" : "; ") + std::string(x) + scale;
            return "{" + list + "}";
        };
        const std::string samples = values({"1", "2", "3", "4", "6", "-1.5"});
        run("s = ztStatistics(\"s\", " + samples + ")");
        EXPECT_CELLS_NEAR(eval("ztStatisticsKurtosis(s)"), {0.26660516459936806}, 1e-14);
        EXPECT_CELLS_NEAR(eval("ztStatisticsSkewness(s)"), {-0.22468539653386396}, 1e-14);
        // Four samples of two dimensions: (1, 2), (2, 1), (3, 5) and (4, 3), each number with the
        // scale appended.
        run("q = ztSequenceStatistics2(\"q\", 2, {1" + std::string(scale) + ", 2" + scale + "; 2" + scale + ", 1" +
            scale + "; 3" + scale + ", 5" + scale + "; 4" + scale + ", 3" + scale + "})");
        // The covariance 7/6 over the root of the variances 5/3 and 35/12.
        EXPECT_CELLS_NEAR(eval("ztSequenceStatisticsCorrelation(q)"), {1, std::sqrt(0.28), std::sqrt(0.28), 1}, 1e-15);
    }
}

// A level or a deviation that the measure cannot take is refused by its argument, at the bound where the measure
// itself would stop; the last level inside each bound is still answered.
TEST_F(StatisticsCells, ALevelOrADeviationOutOfItsRangeIsRefusedByItsName) {
    run(R"(A1 = ztStatistics("sample", {-3; 1.5; -1; 4; 0.5; -2; 2.5; 3}))");
    // Cases come in pairs around a bound where possible. The level 1e-20 lies between 0 and 1, yet
    // 1 - 1e-20 is exactly 1 in a double.
    const struct {
        const char* formula;
        const char* refusal; ///< Empty where the call answers.
    } cases[] = {
        {"ztGaussianValueAtRisk(0.9, 0.5, 2)", ""},
        {"ztGaussianValueAtRisk(0.89, 0.5, 2)", "argument 'Target': 0.89 is not a confidence level"},
        {"ztGaussianExpectedShortfall(1, 0.5, 2)", "argument 'Target': 1 is not a confidence level"},
        {"ztStatisticsPotentialUpside(A1, 1)", "argument 'Centile': 1 is not a confidence level"},
        {"ztStatisticsPercentile(A1, 1)", ""},
        {"ztStatisticsPercentile(A1, 0)", "argument 'X': 0 is not a percentile: it must be above 0 and at most 1"},
        {"ztStatisticsGaussianPercentile(A1, 1)",
         "argument 'X': 1 is not a percentile: it must be above 0 and below 1"},
        {"ztGaussianPercentile(0.999, 0.5, 2)", ""},
        {"ztGaussianTopPercentile(1e-20, 0.5, 2)",
         "argument 'X': 1e-20 is not a percentile: it must be above 0 and below 1, and so far from 0"},
        {"ztGaussianShortfall(0.5, 0.5, 0)", "argument 'StdDev': 0 is not positive"},
        {"ztGaussianRegret(0.5, 0.5, -1)", "argument 'StdDev': -1 is not positive"},
    };
    for (const auto& [formula, refusal] : cases) {
        if (*refusal)
            EXPECT_CELL_FAILS(eval(formula), refusal) << formula;
        else
            EXPECT_TRUE(eval(formula).isNumber()) << formula;
    }
}

TEST_F(StatisticsCells, CovarianceAndCorrelation) {
    run(R"(A1 = ztSequenceStatistics2("s", 2, {1,6; 3,2}))");
    // The means are 2 and 4 and the deviations (-1, 2) and (1, -2); dividing by N - 1 = 1 gives 2,
    // 8 and -4. All are small whole numbers, so exact comparison holds.
    EXPECT_EQ(eval("ztSequenceStatisticsCovariance(A1)"), table({{2, -4}, {-4, 8}}));
    EXPECT_EQ(eval("ztSequenceStatisticsCorrelation(A1)"), table({{1, -1}, {-1, 1}}));
}

TEST_F(StatisticsCells, AnUndefinedFigureFailsTheCall) {
    // In "partly" only the second column is constant. The first has a skewness, but one undefined
    // dimension fails the whole call.
    run(R"(A1 = ztStatistics("constant", {0.1; 0.1; 0.1})
           A2 = ztSequenceStatistics2("partly", , {1,2; 2,2; 4,2})
           A3 = ztStatistics("weightless", {1; 2}, {0; 0}))");
    EXPECT_CELL_FAILS(eval("ztStatisticsSkewness(A1)"), "not a finite number");
    EXPECT_CELL_FAILS(eval("ztSequenceStatisticsSkewness(A2)"), "not a finite number");
    EXPECT_CELL_FAILS(eval("ztStatisticsMean(A3)"), "empty sample set");
    EXPECT_CELL_FAILS(eval("ztGaussianRegret(-38)"), "not a finite number");
}

// Each percentile is taken up to the ends of its range and refused beyond them, by its argument, from a cell as from a
// setter: a sample's own percentile may be its whole, a normal one has no ends, and a value at risk or an upside is of
// a tail from 0.9 up.
TEST_F(StatisticsCells, APercentileOutsideItsRangeIsRefusedByItsArgument) {
    run(R"(A1 = ztSequenceStatistics2("sample", 1, {-8; -5; -3; 0; 4}))");
    const struct {
        const char* function;
        const char* argument;
        double lowest, highest;
        // Whether the level exactly at each end is answered.
        bool withLowest, withHighest;
    } ranges[] = {
        {"ztSequenceStatisticsPercentile", "X", 0, 1, false, true},
        {"ztSequenceStatisticsGaussianPercentile", "X", 0, 1, false, false},
        {"ztSequenceStatisticsValueAtRisk", "Target", 0.9, 1, true, false},
        {"ztSequenceStatisticsGaussianValueAtRisk", "Target", 0.9, 1, true, false},
        {"ztSequenceStatisticsPotentialUpside", "Centile", 0.9, 1, true, false},
        {"ztSequenceStatisticsGaussianPotentialUpside", "Target", 0.9, 1, true, false},
    };
    for (const auto& range : ranges) {
        SCOPED_TRACE(range.function);
        // Only the argument's name is matched, so the wording after it may differ between
        // functions.
        const std::string refusal = std::string("argument '") + range.argument + "'";
        for (const auto& [level, taken] :
             {std::pair{range.lowest, range.withLowest}, {range.highest, range.withHighest}}) {
            const Value answer = call(range.function, "sample", level);
            if (taken)
                EXPECT_FALSE(answer.failed()) << level;
            else
                EXPECT_CELL_FAILS(answer, refusal);
        }
        // A hundredth beyond either end must be refused whether or not the end itself is taken:
        // for the sample percentile, -0.01 and 1.01.
        EXPECT_CELL_FAILS(call(range.function, "sample", range.lowest - 0.01), refusal);
        EXPECT_CELL_FAILS(call(range.function, "sample", range.highest + 0.01), refusal);
        EXPECT_FALSE(call(range.function, "sample", 0.95).failed());
    }
}

TEST_F(StatisticsCells, ConstructorsCheckTheirSamples) {
    EXPECT_CELL_FAILS(eval(R"(ztStatistics("s", {1; 2; 3}, {1; 1}))"),
                      "Values gives 3 values and Weights 2 weights: Weights must be omitted or give one weight for "
                      "each value");
    EXPECT_CELL_FAILS(eval(R"(ztIncrementalStatistics("s", 1, -2))"), "negative weight (-2) not allowed");
    EXPECT_CELL_FAILS(eval(R"(ztSequenceStatisticsInc2("s", 3, {1,2}))"),
                      "sample size mismatch: 3 required, 2 provided");
    EXPECT_CELL_FAILS(eval(R"(ztSequenceStatistics("s", 2000000000))"), "exceeds the maximum");
    // Without a dimension or samples the mean is the cell error itself, not a failure with a
    // message.
    EXPECT_EQ(call("ztSequenceStatisticsMean", create("ztSequenceStatistics", "unsized")), Error::NA);
    EXPECT_CELL_FAILS(call("ztSequenceStatisticsSize", create("ztSequenceStatisticsInc", "sums", 2)),
                      "which no function reads");
}

TEST_F(StatisticsCells, EveryReaderRefusesAnIncrementalStatisticsObjectAsOneThatNoFunctionReads) {
    run(R"(A1 = ztSequenceStatisticsInc("gathered", 1))");
    std::size_t readers = 0;
    for (const Host::Registration& function : excel().registrations()) {
        const std::vector<std::string> names = function.argumentNames();
        // The test for an empty list must precede front() and back(). Functions that do not start
        // with an object are passed over.
        if (!function.name.starts_with("ztSequenceStatistics") || names.empty() || names.front() != "ObjectId" ||
            names.back() != "Trigger")
            continue;
        // Every other argument is a number, which is converted before the object: 0.95 is a percentile of every range.
        std::vector<Value> arguments(names.size() - 1, Value(0.95));
        // The list is one shorter than the names, leaving out the trigger, and its first place
        // goes to the object.
        arguments.front() = "gathered";
        EXPECT_CELL_FAILS(callWith(function.name, arguments),
                          "'gathered' is an incremental statistics object, which no function reads")
            << function.name;
        ++readers;
    }
    // Without this count the loop would also pass if the filter matched nothing. It has to change
    // when a reader is added or removed.
    EXPECT_EQ(readers, 28u); // every function of the category that reads an object
}

TEST_F(RandomCells, VariatesContinueEachSequence) {
    // The Halton seed is the one whose first twister output is 3499211612, or D091BB5C. Plus one,
    // its last byte 5D mirrors to BA, the leading byte of the fraction expected below.
    run(R"(sobol = ztSobolRsg("sobol", 2, 7)
           faure = ztFaureRsg("faure", 4)
           halton = ztHaltonRsg("halton", 1, 5489))");
    EXPECT_EQ(eval("ztVariates(sobol, 2)"), table({{0.5, 0.5}, {0.75, 0.25}}));
    EXPECT_CELL_FAILS(eval("ztVariates(sobol, 0)"), "argument 'Samples': 0 is not positive");
    EXPECT_CELL_FAILS(eval("ztVariates(sobol, 65536)"), "exceeds Excel's limit");
    EXPECT_CELL_FAILS(eval("ztVariates(sobol, -1)"), "'Samples': negative value (-1) not allowed");
    // The third point follows the two drawn above: the refused calls in between must not advance
    // the sequence.
    EXPECT_EQ(eval("ztVariates(sobol, 1)"), row({0.25, 0.75}));
    // For four dimensions the base is the prime 5, so the first point is 1/5 throughout.
    EXPECT_EQ(eval("ztVariates(faure, 1)"), row({0.2, 0.2, 0.2, 0.2}));
    // The bits of the twister's first output plus one, mirrored.
    EXPECT_EQ(eval("ztVariates(halton, 1)"), 0xBADD890B / 4294967296.0);
    EXPECT_CELL_FAILS(eval(R"(ztHaltonRsg("bad", -1, 1))"), "'Dimension': negative value (-1) not allowed");
}

TEST_F(RandomCells, RandomizeRestartsTheStreamOfItsSeed) {
    EXPECT_EQ(eval("ztRandomize(5489)"), true);
    // The twister's first output for this seed plus a half, over 2³², which keeps the result
    // strictly between 0 and 1.
    EXPECT_EQ(eval("ztRand()"), 3499211612.5 / 4294967296.0);

    // One sample of two dimensions uses two successive numbers of the stream. The braces evaluate
    // the two calls from left to right, so their order matches the sample's.
    call("ztRandomize", -1);
    EXPECT_EQ(call("ztVariates", create("ztMersenneTwisterRsg", "twister", 2, -1), 1),
              row({call("ztRand"), call("ztRand")}));
}
