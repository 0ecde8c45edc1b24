/*
 * Checks sample statistics against sums worked by hand, numerical integrals of the normal density
 * and copies of the same samples at other scales. Small helpers build a filled object from values
 * or rows with optional weights, and the tests then query it. Many cases turn on what counts as a
 * sample: one of weight 0 adds nothing to the sums but still raises the number of samples, which
 * enters the bias corrections. Others make sure that refused samples and queries leave an object's
 * later answers unchanged.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/matrix.hpp"
#include "zt/math/statistics/sequencestatistics.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace Zantor;
using testing::DoubleEq;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

namespace {

using Reals = std::vector<Real>;

// Without weights each sample weighs 1.
Statistics statisticsOf(const Reals& values, const Reals& weights = {}) {
    Statistics statistics;
    statistics.addSequence(values, weights);
    return statistics;
}

// Each row is one sample and each column one dimension.
SequenceStatistics sequenceStatisticsOf(const Matrix& rows, const Reals& weights = {}) {
    SequenceStatistics statistics;
    statistics.addRows(rows, weights);
    return statistics;
}

// Flattens row by row, so element (i, j) of an n by n matrix lands at i * n + j.
Reals elements(const Matrix& m) {
    return {m.begin(), m.end()};
}

/// The integral of f times the normal density up to `limit`, by the midpoint rule.
Real normalIntegral(Real mean, Real sigma, Real limit, const std::function<Real(Real)>& f) {
    // The integral starts ten standard deviations below the mean, where the mass left out is far
    // below the tolerances used. The limit must lie above that point for the width to be positive.
    const int points = 50'000;
    const Real width = (limit - (mean - 10.0 * sigma)) / points;
    Real sum = 0.0;
    // Walks downwards from the limit and leaves the constant factor of the density to the return
    // line.
    for (int i = 0; i < points; ++i) {
        const Real x = limit - (i + 0.5) * width;
        sum += f(x) * std::exp(-0.5 * std::pow((x - mean) / sigma, 2));
    }
    return sum * width / (sigma * std::sqrt(2.0 * std::numbers::pi));
}

} // namespace

TEST(Statistics, MomentsMatchSumsByHand) {
    // Deviations from the mean 4: -3, -2, -1, 0, 6.
    const Statistics plain = statisticsOf({3, 10, 1, 4, 2});
    EXPECT_DOUBLE_EQ(plain.mean(), 4.0);
    // The squares add up to 9 + 4 + 1 + 0 + 36 = 50, divided by N - 1 = 4. The error estimate is
    // the root of 12.5 / 5.
    EXPECT_DOUBLE_EQ(plain.variance(), 12.5);
    EXPECT_DOUBLE_EQ(plain.errorEstimate(), std::sqrt(2.5));
    // The cubes add up to 180, and the bias correction N / ((N - 1)(N - 2)) is 5/12.
    EXPECT_NEAR(plain.skewness(), 5.0 / 12.0 * 180.0 / std::pow(12.5, 1.5), 1e-14);
    // The fourth powers add up to 1394. Excess kurtosis with bias correction is 30/24 * 1394 /
    // 12.5² - 48/6 = 11.152 - 8.
    EXPECT_NEAR(plain.kurtosis(), 3.152, 1e-14);

    const Statistics weighted = statisticsOf({1, 2, 9}, {1, 3, 0});
    EXPECT_DOUBLE_EQ(weighted.mean(), 1.75);
    // The mean square deviation is 0.75 / 4 = 0.1875. The correction 3/2 uses all three samples,
    // the weightless one included, and max() counts that one too.
    EXPECT_DOUBLE_EQ(weighted.variance(), 0.1875 * 3.0 / 2.0);
    EXPECT_EQ(weighted.max(), 9.0);
}

// Summed plainly, three times 0.1 divided by 3 comes out just above 0.1, which would leave a tiny
// variance and let a sigma that should be 0 pass as positive.
TEST(Statistics, EqualSamplesHaveNoVarianceDespiteRounding) {
    const Statistics constant = statisticsOf({0.1, 0.1, 0.1});
    EXPECT_EQ(constant.mean(), 0.1);
    EXPECT_EQ(constant.variance(), 0.0);
    EXPECT_FAILS(constant.gaussianShortfall(0.0), "sigma must be greater than 0.0 (0 not allowed)");
}

TEST(Statistics, PercentilesWalkTheWeightsWithoutInterpolating) {
    Statistics statistics = statisticsOf({4, 3, 2, 1});
    // The four weights total 4, so 0.25 asks for a weight of 1, which the smallest sample reaches
    // exactly; 0.26 asks for 1.04 and moves on to the next.
    EXPECT_EQ(statistics.percentile(0.25), 1.0);
    EXPECT_EQ(statistics.percentile(0.26), 2.0);
    EXPECT_EQ(statistics.topPercentile(0.5), 3.0);
    // Added after a percentile was taken, so the order has to be established anew. The total is
    // now 8, and the sample 0 alone reaches half of it.
    statistics.add(0.0, 4.0);
    statistics.add(5.0, 0.0);
    EXPECT_EQ(statistics.percentile(0.5), 0.0);
    // The full weight is reached at 4; the 5 has no weight and is not reached.
    EXPECT_EQ(statistics.percentile(1.0), 4.0);
}

TEST(Statistics, RiskMeasuresCountOnlySamplesStrictlyBelowTheTarget) {
    const Statistics statistics = statisticsOf({-8, -5, -3, 0, 4}, {1, 3, 16, 10, 20});
    // A tenth of the total weight of 50 is 5. The two lowest samples carry 4, so the percentile is
    // -3 and the loss 3.
    EXPECT_EQ(statistics.valueAtRisk(0.9), 3.0);
    EXPECT_EQ(statistics.potentialUpside(0.9), 4.0);
    // Averages the samples strictly below -3, which are -8 once and -5 three times: 23 over a
    // weight of 4. Including the -3 would give another figure.
    EXPECT_DOUBLE_EQ(statistics.expectedShortfall(0.9), 23.0 / 4.0);
    EXPECT_DOUBLE_EQ(statistics.shortfall(0.0), 0.4);
    // The distances below -3 are 5 once and 2 three times, 11 over a weight of 4.
    EXPECT_DOUBLE_EQ(statistics.averageShortfall(-3.0), 11.0 / 4.0);
    // The squares below 0 are 64 + 75 + 144 = 283 over a weight of 20. The correction 3/2 counts
    // the three samples below 0, not all five.
    EXPECT_DOUBLE_EQ(statistics.downsideVariance(), 1.5 * 283.0 / 20.0);
    // The mean is 1; the two samples below it give (16 + 4) / 2 = 10, times the correction 2/1.
    EXPECT_DOUBLE_EQ(statisticsOf({-3, -1, 2, 6}).semiVariance(), 20.0);
}

TEST(Statistics, GaussianMeasuresMatchIntegralsOfTheDensity) {
    const Real mean = 0.3, sigma = 1.7, target = -0.4;
    const StatsHolder normal(mean, sigma);
    const auto probability = [&](Real limit) { return normalIntegral(mean, sigma, limit, [](Real) { return 1.0; }); };
    // The mean of a power of the distance below the limit, given that a value falls below it,
    // hence the division by the probability.
    const auto moment = [&](Real limit, int order) {
        return normalIntegral(mean, sigma, limit, [&](Real x) { return std::pow(limit - x, order); }) /
               probability(limit);
    };

    EXPECT_NEAR(normal.gaussianShortfall(target), probability(target), 1e-7);
    EXPECT_NEAR(normal.gaussianAverageShortfall(target), moment(target, 1), 1e-7);
    EXPECT_NEAR(normal.gaussianRegret(target), moment(target, 2), 1e-7);
    EXPECT_NEAR(probability(normal.gaussianPotentialUpside(0.95)), 0.95, 1e-7);
    const Real valueAtRisk = normal.gaussianValueAtRisk(0.95);
    // A value at risk is a loss with its sign turned, so the matching point of the distribution is
    // its negative.
    EXPECT_NEAR(probability(-valueAtRisk), 0.05, 1e-7);
    // The expected shortfall is the value at risk plus the mean distance beyond it.
    EXPECT_NEAR(normal.gaussianExpectedShortfall(0.95), valueAtRisk + moment(-valueAtRisk, 1), 1e-7);
    // The 5% point is about 10 - 1.645 = 8.36, a gain, so the loss is reported as 0.
    EXPECT_EQ(StatsHolder(10.0, 1.0).gaussianValueAtRisk(0.95), 0.0);
}

// The figures of a normal distribution scale with it, from 1e-300 to 1e300: those of the first power as it, the
// regret as its square where that is in range, and the shortfall not at all.
TEST(Statistics, GaussianMeasuresScaleWithTheDistribution) {
    const auto figures = [](Real scale) {
        const StatsHolder normal(0.3 * scale, 1.7 * scale);
        const Real target = -0.4 * scale;
        // Dividing by the scale once, or twice for the regret, makes the figures comparable with
        // those at scale 1. Dividing twice in turn avoids forming the square of the scale, which
        // could leave the range.
        return std::vector<Real>{normal.gaussianShortfall(target),
                                 normal.gaussianAverageShortfall(target) / scale,
                                 normal.gaussianExpectedShortfall(0.95) / scale,
                                 normal.gaussianPercentile(0.1) / scale,
                                 normal.gaussianDownsideDeviation() / scale,
                                 std::fabs(std::log10(scale)) <= 150.0 ? normal.gaussianRegret(target) / scale / scale
                                                                       : NAN};
    };
    const std::vector<Real> atOne = figures(1.0);
    for (const Real scale : {1e-300, 1e-200, 1e-154, 1e-150, 1e-81, 1e81, 1e150, 1e154, 1e200, 1e300}) {
        const std::vector<Real> scaled = figures(scale);
        for (std::size_t i = 0; i < atOne.size(); ++i) {
            // NAN takes the regret's place at the scales beyond 1e±150, where it is not compared.
            if (std::isnan(scaled[i]))
                continue;
            EXPECT_NEAR(scaled[i], atOne[i], 1e-14 * std::fabs(atOne[i])) << scale << ", figure " << i;
        }
    }
}

// Skewness, kurtosis and correlations are the same for samples scaled by any factor from 1e-150 to 1e150, and the
// same to the bit for a power of two.
TEST(Statistics, ScaleFreeFiguresDoNotDependOnTheScale) {
    const Reals values{1, 2, 3, 4, 6, -1.5};
    const Reals weights{1, 0.5, 2, 1, 1, 3};
    const Matrix rows{{1, 2, -1}, {2, 1, 0.5}, {3, 5, 0.25}, {4, 3, 2}, {-1, 0.5, 1}};
    // Takes its samples by value, so the caller's list keeps its scale.
    const auto scaledBy = [](Real scale, Reals xs) {
        for (Real& x : xs)
            x *= scale;
        return xs;
    };
    const auto figures = [&](Real scale) {
        const Statistics plain = statisticsOf(scaledBy(scale, values));
        const Statistics weighted = statisticsOf(scaledBy(scale, values), weights);
        Matrix scaledRows = rows;
        for (Real& x : scaledRows)
            x *= scale;
        // Four single figures come first, at 0 to 3, followed by the nine correlations at 4 to 12.
        Reals result{plain.skewness(), plain.kurtosis(), weighted.skewness(), weighted.kurtosis()};
        for (const Real correlation : elements(sequenceStatisticsOf(scaledRows).correlation()))
            result.push_back(correlation);
        return result;
    };
    const Reals atOne = figures(1.0);
    // In exact fractions, about the mean 29/12.
    EXPECT_NEAR(atOne[0], -0.22468539653386396, 1e-14);
    EXPECT_NEAR(atOne[1], 0.26660516459936806, 1e-14);
    for (const Real scale : {1e-150, 1e-120, 1e-81, 1e-40, 1e40, 1e81, 1e120, 1e150}) {
        const Reals scaled = figures(scale);
        for (std::size_t i = 0; i < atOne.size(); ++i)
            EXPECT_NEAR(scaled[i], atOne[i], 1e-13) << scale << ", figure " << i;
        // These are the diagonal of the 3 by 3 correlation matrix, which must be exactly 1 and not
        // merely close.
        for (std::size_t i : {4, 8, 12})
            EXPECT_EQ(scaled[i], 1.0) << scale;
    }
    // A power of two changes just the exponents of the samples, so every rounding falls the same
    // way and the results can be compared exactly.
    for (const Real scale : {0x1p-500, 0x1p-300, 0x1p300, 0x1p500})
        EXPECT_EQ(figures(scale), atOne) << scale;

    // The standard deviation, and the normal distribution's figures on it, scale with the samples where the variance
    // leaves the range of doubles.
    const Statistics plain = statisticsOf(values);
    // Here the variance would be of the order of the scale squared, such as 1e320, while the
    // standard deviation itself is still a normal double.
    for (const Real scale : {1e-300, 1e-160, 1e160, 1e300}) {
        const Statistics scaled = statisticsOf(scaledBy(scale, values));
        EXPECT_NEAR(scaled.standardDeviation() / scale, plain.standardDeviation(), 1e-15) << scale;
        EXPECT_NEAR(scaled.errorEstimate() / scale, plain.errorEstimate(), 1e-15) << scale;
        EXPECT_NEAR(scaled.semiDeviation() / scale, plain.semiDeviation(), 1e-15) << scale;
        EXPECT_EQ(statisticsOf(scaledBy(0x1p-600, values)).semiDeviation(), plain.semiDeviation() * 0x1p-600);
        // The samples are negated because one alone, -1.5, lies below 0, and the correction N / (N
        // - 1) needs at least two; negated, five of them do.
        EXPECT_NEAR(statisticsOf(scaledBy(-scale, values)).downsideDeviation() / scale,
                    statisticsOf(scaledBy(-1.0, values)).downsideDeviation(), 1e-15)
            << scale;
        EXPECT_NEAR(scaled.gaussianAverageShortfall(0.0) / scale, plain.gaussianAverageShortfall(0.0), 1e-14) << scale;
        EXPECT_NEAR(scaled.skewness(), atOne[0], 1e-13) << scale;
        EXPECT_NEAR(scaled.kurtosis(), atOne[1], 1e-13) << scale;
    }
}

// Subnormal samples, here exact multiples of 2^-1060, keep the figures that their few digits carry; and a sample of
// weight 0 far from the others, whose scaled powers would overflow, leaves the figures of the others as they were.
TEST(Statistics, ScaleFreeFiguresHoldForSubnormalAndWeightlessSamples) {
    const Reals values{1, 2, 3, 4, 6, -1.5};
    const Statistics plain = statisticsOf(values);
    // The smallest positive double is 2^-1074, so multiples of 2^-1060 keep about 14 bits below
    // the unit.
    Reals tiny = values;
    for (Real& x : tiny)
        x *= 0x1p-1060;
    const Statistics subnormal = statisticsOf(tiny);
    // The mean, 29/12, is rounded to 14 bits.
    EXPECT_NEAR(subnormal.standardDeviation() / 0x1p-1060, plain.standardDeviation(), 1e-3);
    EXPECT_NEAR(subnormal.errorEstimate() / 0x1p-1060, plain.errorEstimate(), 1e-3);
    EXPECT_NEAR(subnormal.skewness(), plain.skewness(), 1e-3);
    EXPECT_NEAR(subnormal.kurtosis(), plain.kurtosis(), 1e-3);

    // Weighed at 0, 2^100 is 2^400 deviations away, and its scaled fourth power overflows.
    Reals withOutlier = values;
    for (Real& x : withOutlier)
        x *= 0x1p-300;
    // This sample comes last and pairs with the 0 that ends the weights.
    withOutlier.push_back(0x1p100);
    const Reals weights{1, 1, 1, 1, 1, 1, 0};
    const Statistics weightless = statisticsOf(withOutlier, weights);
    // It still counts among the samples, as at scale 1.
    const Statistics atOne = statisticsOf({1, 2, 3, 4, 6, -1.5, 100}, weights);
    EXPECT_EQ(weightless.skewness(), atOne.skewness());
    EXPECT_EQ(weightless.kurtosis(), atOne.kurtosis());
}

TEST(Statistics, SaysWhatIsMissing) {
    // Three states to tell apart: no samples, samples without weight, and samples with too few in
    // the tail.
    const Statistics empty, weightless = statisticsOf({1, 2}, {0, 0}), four = statisticsOf({-3, -1, 2, 4});
    // The argument is checked before the samples, so an empty set still reports the bad
    // percentile.
    EXPECT_FAILS(empty.percentile(2.0), "percentile (2) must be in (0.0, 1.0]");
    EXPECT_FAILS(empty.gaussianRegret(0.0), "empty sample set");
    EXPECT_FAILS(empty.gaussianPercentile(0.5), "sample number <=1, unsufficient");
    EXPECT_FAILS(empty.expectedShortfall(0.95), "empty sample set");
    EXPECT_FAILS(empty.averageShortfall(0.0), "no data below the target");
    EXPECT_FAILS(weightless.mean(), "empty sample set");
    EXPECT_FAILS(weightless.variance(), "empty sample set");
    EXPECT_FAILS(weightless.shortfall(1.5), "empty sample set");
    // Needs at least three samples, and this set has two; the count is tested before the weight.
    EXPECT_FAILS(weightless.skewness(), "sample number <=2, unsufficient");
    // Only -3 lies below -2, and one sample does not allow the correction N / (N - 1).
    EXPECT_FAILS(four.regret(-2.0), "samples under target <= 1, unsufficient");
    // The value at risk is the lowest sample, so nothing lies strictly below it.
    EXPECT_FAILS(four.expectedShortfall(0.9), "no data below the target");
    EXPECT_FAILS(four.potentialUpside(1.0), "percentile (1) out of range [0.9, 1.0)");
    EXPECT_FAILS(four.gaussianPotentialUpside(0.89), "percentile (0.89) out of range [0.9, 1)");
    // A comparison with NAN is false, so the weight has to be tested for being at least 0, not for
    // being below 0.
    EXPECT_FAILS(statisticsOf({1}, {NAN}), "negative weight not allowed");
    // NAN has no place in an ordering, and sorting it would break what the sort relies on.
    EXPECT_FAILS(statisticsOf({1, NAN, 0}).percentile(0.5), "not a number");
}

TEST(IncrementalStatistics, KeepsRunningSums) {
    IncrementalStatistics statistics;
    statistics.addSequence(Reals{-2, 0, 1}, Reals{0.5, 1, 2.5});
    EXPECT_FAILS(statistics.add(9.0, -0.5), "negative weight (-0.5) not allowed");
    // In turn: three samples, one below 0, their weights 4 and 0.5, the weighted sum 1.5 and sum
    // of squares 4.5, the squares below 0, the cubes, the fourth powers, and the extremes. The
    // refused sample above left no trace in them.
    EXPECT_THAT(statistics.sums(), testing::FieldsAre(3u, 1u, 4.0, 0.5, 1.5, 4.5, 2.0, -1.5, 10.5, -2.0, 1.0));
    // The variance is the mean square deviation times 3/2; dividing by the three samples leaves a
    // divisor of 2.
    EXPECT_DOUBLE_EQ(statistics.errorEstimate(), std::sqrt((4.5 / 4.0 - 0.375 * 0.375) / 2.0));
}

TEST(SequenceStatistics, WeightedCovarianceMatchesSumsByHand) {
    // The means are 3 and 2; the weightless sample counts in N only.
    const SequenceStatistics statistics =
        sequenceStatisticsOf({{7, 7}, {1, 4}, {3, 2}, {5, 0}, {3, 2}}, {0, 1, 1, 1, 1});
    EXPECT_THAT(statistics.mean(), ElementsAre(3.0, 2.0));
    // The deviations -2, 0, 2, 0 give 8 / 4 = 2, and the correction is 5/4 since all five samples
    // count.
    EXPECT_THAT(elements(statistics.covariance()), Pointwise(DoubleEq(), {2.5, -2.5, -2.5, 2.5}));

    const SequenceStatistics uneven = sequenceStatisticsOf({{0, 0}, {4, 0}, {0, 2}}, {1, 1, 2});
    // Both means are 1 with a total weight of 4. The weighted products add up to 12, -4 and 4;
    // divided by 4 and multiplied by 3/2 they give 4.5, -1.5 and 1.5.
    EXPECT_THAT(elements(uneven.covariance()), Pointwise(DoubleNear(1e-14), {4.5, -1.5, -1.5, 1.5}));
    EXPECT_NEAR(uneven.correlation()[0][1], -1.0 / std::sqrt(3.0), 1e-15);
}

// Dividing by a deviation of 0 is not possible, so values are set instead: two constant dimensions
// correlate at 1, a constant and a varying one at 0. The values 0.1 and 0.7 are inexact in binary,
// so rounding must not make them seem to vary.
TEST(SequenceStatistics, ConstantDimensionsCorrelateByDefinition) {
    const SequenceStatistics statistics = sequenceStatisticsOf({{0.1, 1, 0.7}, {0.1, 2, 0.7}, {0.1, 4, 0.7}});
    EXPECT_THAT(elements(statistics.correlation()), ElementsAre(1, 0, 1, 0, 1, 0, 1, 0, 1));
}

// Past 1e±154, where the covariances themselves leave the range of doubles, the correlations stay those at scale 1: to
// the bit for a power of two. Varying dimensions whose covariances vanish do not correlate as constant ones.
TEST(SequenceStatistics, CorrelationsDoNotDependOnTheScale) {
    const Matrix rows{{1, 2, -1}, {2, 1, 0.5}, {3, 5, 0.25}, {4, 3, 2}, {-1, 0.5, 1}};
    const auto at = [&](Real scale) {
        Matrix scaled = rows;
        for (Real& x : scaled)
            x *= scale;
        return sequenceStatisticsOf(scaled);
    };
    const Reals atOne = elements(at(1.0).correlation());
    for (const Real scale : {1e-300, 1e-200, 1e-170, 1e-160, 1e155, 1e170, 1e300})
        EXPECT_THAT(elements(at(scale).correlation()), Pointwise(DoubleNear(1e-14), atOne)) << scale;
    for (const Real scale : {0x1p-1000, 0x1p-600, 0x1p600, 0x1p1000})
        EXPECT_EQ(elements(at(scale).correlation()), atOne) << scale;

    // The covariances are as they were wherever they are in range, and vanish or overflow where they are not.
    Reals covariances = elements(at(1.0).covariance());
    // Covariances scale with the square of the samples, so 2^-300 on the rows becomes 2^-600 here.
    for (Real& covariance : covariances)
        covariance *= 0x1p-600;
    EXPECT_EQ(elements(at(0x1p-300).covariance()), covariances);
    // The squares would be of the order of 2^-1200 and 2^1200, outside what a double can hold on
    // either side.
    EXPECT_EQ(at(0x1p-600).covariance()[0][0], 0.0);
    EXPECT_EQ(at(0x1p600).covariance()[0][0], std::numeric_limits<Real>::infinity());

    // Deviations that grow by 200 orders of magnitude take the smaller ones down with them.
    const SequenceStatistics growing =
        sequenceStatisticsOf({{1e-200, 3e-200}, {2e-200, 1e-200}, {1, 2}, {2, 5}, {0.5, 1}});
    // The same five samples with the tiny ones replaced by 0, so that the number of samples, and
    // with it the correction, stays the same.
    const SequenceStatistics large = sequenceStatisticsOf({{0, 0}, {0, 0}, {1, 2}, {2, 5}, {0.5, 1}});
    EXPECT_NEAR(growing.correlation()[0][1], large.correlation()[0][1], 1e-15);
    EXPECT_NEAR(growing.covariance()[1][1], large.covariance()[1][1], 1e-15);
}

TEST(SequenceStatistics, ARefusedSampleChangesNothing) {
    SequenceStatistics statistics;
    EXPECT_FAILS(statistics.add(Reals{}), "sample error: end<=begin");
    // The refused sample has three dimensions and must not fix the object's dimension, since rows
    // of two follow.
    EXPECT_FAILS(statistics.add(Reals{1, 2, 3}, -1.0), "negative weight not allowed");
    EXPECT_FAILS(statistics.covariance(), "sampleWeight=0, unsufficient");

    statistics.addRows({{1, 2}, {3, 6}});
    EXPECT_FAILS(statistics.add(Reals{1, 2, 3}), "sample size mismatch: 2 required, 3 provided");
    EXPECT_FAILS(statistics.add(Reals{9, 9}, -1.0), "negative weight not allowed");
    // The deviations are ±1 and ±2 over two samples; a trace of either refused sample would change
    // these figures.
    EXPECT_THAT(elements(statistics.covariance()), ElementsAre(2, 4, 4, 8));

    // After the reset, the earlier rows must not enter the new covariance.
    statistics.reset(2);
    statistics.addRows({{0, 0}, {2, -2}});
    EXPECT_THAT(elements(statistics.covariance()), ElementsAre(2, -2, -2, 2));
}

TEST(Statistics, APercentileChangesNoLaterAnswer) {
    // Summed in the order of adding, 1e16 + 1 rounds to 1e16; sorted, the ones vanish into -1e16.
    const Statistics statistics = statisticsOf({1e16, 1, -1e16, 1});
    const Real mean = statistics.mean(), variance = statistics.variance();
    EXPECT_EQ(statistics.percentile(0.5), 1.0);
    EXPECT_EQ(statistics.mean(), mean);
    EXPECT_EQ(statistics.variance(), variance);
}
