/*
 * Offers worksheet functions for two sources of statistics: stored accumulators of weighted
 * samples, and normal distributions given by a mean and a standard deviation. Two constructor
 * functions fill an accumulator from cell values, and the functions on a stored object then read
 * single figures from it; the ztGaussian functions need no stored object and build their
 * distribution afresh from the arguments of each call. Nearly every declaration hands a pointer to
 * a library method to a small helper, which fixes the order of the arguments and the treatment of
 * the result. Figures at a plain target and figures of a given distribution pass through
 * finiteFor, so that an overflow becomes an error naming the arguments instead of an infinite
 * cell.
 */
#include "worksheet/statistics.hpp"

#include "worksheet/checks.hpp"

#include "zt/math/statistics/incrementalstatistics.hpp"
#include "zt/math/statistics/riskstatistics.hpp"

#include <string>

namespace ZantorAddin {

// The declaration is marked noreturn and finiteFor counts on that, so ZT_FAIL has to leave by an
// exception. The text in arguments ends the sentence as it stands: "Target" gives "the result is
// not a finite number for the given Target".
void StatisticArguments::failNotFinite(std::string_view arguments) {
    ZT_FAIL("the result is not a finite number for the given " << arguments);
}

ZT_CATEGORY(statistics, math);

using namespace StatisticArguments;
using Zantor::GaussianStatistics;

// filledAccumulator takes these two types as its template argument and finds the library class to
// build in their nested Library type.
ZT_ROOT_OBJECT(Statistics);
ZT_ROOT_OBJECT(IncrementalStatistics);

namespace {

// Has the same name and check as gaussianSampleFraction and differs only in its help text, so a
// change of the admitted range belongs in Checks::openPercentile, which serves both.
constexpr auto distributionFraction = arg<Real>("X", "the percentile.").checkedBy(&Checks::openPercentile);
// Stands to gaussianTopSampleFraction as the constant above stands to gaussianSampleFraction: same
// name, same check, other help.
constexpr auto gaussianTopFraction2 = arg<Real>("X", "the percentile.").checkedBy(&Checks::openTopPercentile);

// One body serves both accumulator classes. The lambda receives the arguments by position, so its
// parameters must keep the order Values, Weights.
template <class Accumulator>
Function filledAccumulator() {
    return constructor<Accumulator>(
        arg<vector<Real>>("Values",
            "Sampled values. If omitted, an empty statistics is created. Default value = std::vector<Zantor::Real>().")
            .omittedMeaning("no values, and then no Weights either: an empty statistics"),
        arg<vector<Real>>("Weights",
            "Weights. If omitted, all sampled values have the same weight. "
            "Default value = std::vector<Zantor::Real>().")
            .omittedMeaning("every value weighs the same")
            .checkedBy(&Checks::notNegativeWeights),
        [](const vector<Real>& values, const vector<Real>& weights) {
            // Three values pass with three weights or with none, and fail with two. Weights
            // without Values fail as well: one weight against no values is neither empty nor of
            // equal size. Both omitted pass and give an empty accumulator.
            ZT_REQUIRE(weights.empty() || weights.size() == values.size(),
                       "Values gives " << values.size() << " values and Weights " << weights.size()
                                       << " weights: Weights must be omitted or give one weight for each value");
            const auto accumulator = boost::make_shared<typename Accumulator::Library>();
            // Omitted weights have no branch of their own: the empty vector goes to addSequence as
            // it is.
            accumulator->addSequence(values, weights);
            return accumulator;
        });
}

// The last item is what computes the figure, either a method pointer or a lambda, and the items
// before it describe its arguments in the order in which it takes them.
template <class... Items>
Function statistic(const char* help, const Items&... items) {
    return member<Zantor::Statistics>(help, items...).returningCell();
}

/// The two arguments that give a normal distribution.
struct Distribution {
    // The names, defaults and the check on StdDev are fixed here, so the instances can differ in
    // help text alone. With both arguments omitted the distribution is the standard normal; a
    // StdDev of zero is refused because the check asks for a positive number.
    constexpr Distribution(const char* meanHelp, const char* stdDevHelp)
        : mean(arg<Real>("Mean", meanHelp).byDefault(0.0)),
          stdDev(arg<Real>("StdDev", stdDevHelp).byDefault(1.0).checkedBy(&Checks::positive)) {}

    Ravlin::TypedArgument<Real> mean;
    Ravlin::TypedArgument<Real> stdDev;
};

constexpr Distribution longHelps(
    "The mean of the gaussian distribution. Default value = 0.0.",
    "The standard deviation of the gaussian distribution. Default value = 1.0.");
constexpr Distribution shortHelps(
    "mean of the gaussian distribution. Default value = 0.0.",
    "standard deviation of the gaussian distribution. Default value = 1.0.");
// Borrows the StdDev text from shortHelps, which must therefore be defined above it.
constexpr Distribution downsideVarianceHelps(
    "the mean of the gaussian distribution. Default value = 0.0.",
    shortHelps.stdDev.help);

// For measures that need nothing but the distribution. The method pointer belongs to
// GaussianStatistics and is applied to a temporary StatsHolder, so StatsHolder has to offer that
// interface as a base. No state survives the call: equal arguments give equal results.
Function gaussianMeasure(const char* help, const Distribution& normal, Real (GaussianStatistics::*measure)() const) {
    return function(help, normal.mean, normal.stdDev, [measure](Real mean, Real stdDev) {
        return finiteFor((Zantor::StatsHolder(mean, stdDev).*measure)(), "Mean and StdDev");
    }).returningCell();
}

// For measures taken at a level or target, which becomes the first worksheet argument, ahead of
// Mean and StdDev. The level brings its own name and check, so each caller chooses the admitted
// range by the argument that it passes.
Function gaussianMeasure(const char* help, Ravlin::TypedArgument<Real> level, const Distribution& normal,
                         Real (GaussianStatistics::*measure)(Real) const) {
    // Built once, when the function is declared, for example "Target, Mean and StdDev" or "X, Mean
    // and StdDev". The lambda keeps its own copy of the string, because finiteFor only takes a
    // view and the local variable is gone by the time a cell calls.
    const auto from = std::string(level.name) + ", Mean and StdDev";
    return function(help, level, normal.mean, normal.stdDev, [measure, from](Real x, Real mean, Real stdDev) {
        return finiteFor((Zantor::StatsHolder(mean, stdDev).*measure)(x), from);
    }).returningCell();
}

/// A figure of the samples at a target.
Function targetStatistic(const char* help, Real (Zantor::Statistics::*figure)(Real) const) {
    // The error names Target alone, since it is the only cell value besides the stored object. The
    // argument is the plain target, not shortfallTarget, so the admission of infinity does not
    // extend to these figures.
    return statistic(help, target, [figure](const Zantor::Statistics& statistics, Real x) {
        return finiteFor((statistics.*figure)(x), "Target");
    });
}

} // namespace

ZT_FUNCTION(ztStatistics) = filledAccumulator<Statistics>();
// The functions on a stored object below are bound to Zantor::Statistics, whichever library class
// is built here.
ZT_FUNCTION(ztIncrementalStatistics) = filledAccumulator<IncrementalStatistics>();

ZT_FUNCTION(ztStatisticsAverageShortfall) = targetStatistic(
    "Returns the averaged shortfallness for the given Statistics object.",
    &Zantor::Statistics::averageShortfall);

// For the observations -1, -3 and 4 of equal weight this is the square root of 10, about 3.16; see
// the variance below.
ZT_FUNCTION(ztStatisticsDownsideDeviation) = statistic(
    "Returns the square root of the downside variance for the given Statistics object.",
    &Zantor::Statistics::downsideDeviation);

// With the observations -1, -3 and 4 of equal weight, K is 2: the mean square (1 + 9) / 2 = 5
// times 2/1 gives 10. The 4 counts neither in the sum nor in K.
ZT_FUNCTION(ztStatisticsDownsideVariance) = statistic(
    "Returns the mean square of the observations below zero, measured from zero, times K/(K-1) for the K of them, "
    "for the given Statistics object.",
    &Zantor::Statistics::downsideVariance);

ZT_FUNCTION(ztStatisticsErrorEstimate) = statistic(
    "Returns the error estimate on the mean value for the given Statistics object.",
    &Zantor::Statistics::errorEstimate);

// confidenceCentile and confidenceLevel run the same check and differ in the argument's name and
// help: here the cell argument is Centile, while the Gaussian counterpart calls it Target.
ZT_FUNCTION(ztStatisticsExpectedShortfall) = statistic(
    "Returns the expected loss in case that the loss exceeded a VaR threshold for the given Statistics object.",
    confidenceCentile,
    &Zantor::Statistics::expectedShortfall);

ZT_FUNCTION(ztStatisticsGaussianAverageShortfall) = targetStatistic(
    "Returns the averaged shortfallness for the given Statistics object.",
    &Zantor::Statistics::gaussianAverageShortfall);

ZT_FUNCTION(ztStatisticsGaussianDownsideDeviation) = statistic(
    "Returns the square root of the downside variance for the given Statistics object.",
    &Zantor::Statistics::gaussianDownsideDeviation);

// A conditional mean without the K/(K-1) factor of the sample figure. For a mean of 0 and a
// standard deviation of 2 it is 4, since by symmetry the negative half has the mean square of the
// whole.
ZT_FUNCTION(ztStatisticsGaussianDownsideVariance) = statistic(
    "Returns E[X^2 | X < 0], the mean square below zero of the normal distribution with the observations' mean and "
    "standard deviation, for the given Statistics object.",
    &Zantor::Statistics::gaussianDownsideVariance);

ZT_FUNCTION(ztStatisticsGaussianExpectedShortfall) = statistic(
    "Returns the expected loss in case that the loss exceeded a VaR threshold for the given Statistics object.",
    confidenceLevel,
    &Zantor::Statistics::gaussianExpectedShortfall);

ZT_FUNCTION(ztStatisticsGaussianPercentile) = statistic("Returns the x-th percentile for the given Statistics object.",
    gaussianSampleFraction,
    &Zantor::Statistics::gaussianPercentile);

// With a mean of -5 and a standard deviation of 1 the percentile at 0.95 is about -3.36, so the
// result is 0; with a mean of 0 it is about 1.64 and is returned.
ZT_FUNCTION(ztStatisticsGaussianPotentialUpside) = statistic(
    "Returns the percentile at Target of the normal distribution with the observations' mean and standard deviation, "
    "or 0 where it is below zero, for the given Statistics object.",
    confidenceLevel,
    &Zantor::Statistics::gaussianPotentialUpside);

// At a target equal to the mean this is the full variance: mean 3, standard deviation 2 and target
// 3 give 4.
ZT_FUNCTION(ztStatisticsGaussianRegret) = targetStatistic(
    "Returns E[(X - Target)^2 | X < Target], the mean square distance below the target of the normal distribution "
    "with the observations' mean and standard deviation, for the given Statistics object.",
    &Zantor::Statistics::gaussianRegret);

// A probability lies between 0 and 1 and cannot outgrow a Real as a regret can, so this goes
// through statistic directly, with the target that admits infinity.
ZT_FUNCTION(ztStatisticsGaussianShortfall) = statistic(
    "Returns the probability of missing the given target for the given Statistics object.",
    shortfallTarget,
    &Zantor::Statistics::gaussianShortfall);

// Counted from the upper end: the top 0.05 of a standard normal distribution starts near 1.64,
// which is its percentile at 0.95.
ZT_FUNCTION(ztStatisticsGaussianTopPercentile) = statistic(
    "Returns the x-th top percentile for the given Statistics object.",
    gaussianTopSampleFraction,
    &Zantor::Statistics::gaussianTopPercentile);

ZT_FUNCTION(ztStatisticsGaussianValueAtRisk) = statistic(
    "Returns the value-at-risk at a given percentile for the given Statistics object.",
    confidenceLevel,
    &Zantor::Statistics::gaussianValueAtRisk);

ZT_FUNCTION(ztStatisticsKurtosis) = statistic("Returns the excess kurtosis for the given Statistics object.",
    &Zantor::Statistics::kurtosis);

ZT_FUNCTION(ztStatisticsMax) = statistic("Returns the maximum sample value for the given Statistics object.",
    &Zantor::Statistics::max);

ZT_FUNCTION(ztStatisticsMean) = statistic("Returns the mean for the given Statistics object.",
    &Zantor::Statistics::mean);

ZT_FUNCTION(ztStatisticsMin) = statistic("Returns the minimum sample value for the given Statistics object.",
    &Zantor::Statistics::min);

// The fraction may be 1, because a finite set of samples has a last value; the Gaussian
// percentiles stop short of 1, where a normal distribution is infinite.
ZT_FUNCTION(ztStatisticsPercentile) = statistic("Returns the x-th percentile for the given Statistics object.",
    sampleFraction,
    &Zantor::Statistics::percentile);

ZT_FUNCTION(ztStatisticsPotentialUpside) = statistic(
    "Returns the percentile at Centile, or 0 where it is below zero, for the given Statistics object.",
    confidenceCentile,
    &Zantor::Statistics::potentialUpside);

// For the target 2 and the observations 1, 0 and 5 of equal weight, K is 2 and the squared
// distances are 1 and 4: their mean 2.5 times 2/1 gives 5.
ZT_FUNCTION(ztStatisticsRegret) = targetStatistic(
    "Returns the mean square distance from the target of the observations below it, times K/(K-1) for the K of "
    "them, for the given Statistics object.",
    &Zantor::Statistics::regret);

// Declared with member directly, so returningCell, which statistic adds for the other figures, is
// not applied to this count.
ZT_FUNCTION(ztStatisticsSamples) = member<Zantor::Statistics>(
    "Returns the number of samples collected for the given Statistics object.",
    &Zantor::Statistics::samples);

ZT_FUNCTION(ztStatisticsSemiDeviation) = statistic(
    "Returns the square root of the semivariance for the given Statistics object.",
    &Zantor::Statistics::semiDeviation);

// For 1, 2, 3 and 6 of equal weight the mean is 3. Only 1 and 2 lie below it, with squared
// distances 4 and 1, so K is 2 and the result is 2.5 times 2/1, which is 5.
ZT_FUNCTION(ztStatisticsSemiVariance) = statistic(
    "Returns the mean square distance from the mean of the observations below it, times K/(K-1) for the K of them, "
    "for the given Statistics object.",
    &Zantor::Statistics::semiVariance);

ZT_FUNCTION(ztStatisticsShortfall) = statistic(
    "Returns the probability of missing the given target for the given Statistics object.",
    shortfallTarget,
    &Zantor::Statistics::shortfall);

ZT_FUNCTION(ztStatisticsSkewness) = statistic("Returns the skewness for the given Statistics object.",
    &Zantor::Statistics::skewness);

ZT_FUNCTION(ztStatisticsStandardDeviation) = statistic(
    "Returns the the standard deviation for the given Statistics object.",
    &Zantor::Statistics::standardDeviation);

ZT_FUNCTION(ztStatisticsTopPercentile) = statistic("Returns the x-th top percentile for the given Statistics object.",
    sampleFraction,
    &Zantor::Statistics::topPercentile);

ZT_FUNCTION(ztStatisticsValueAtRisk) = statistic(
    "Returns the value-at-risk at a given percentile for the given Statistics object.",
    confidenceLevel,
    &Zantor::Statistics::valueAtRisk);

ZT_FUNCTION(ztStatisticsVariance) = statistic("Returns the variance for the given Statistics object.",
    &Zantor::Statistics::variance);

ZT_FUNCTION(ztStatisticsWeightSum) = statistic("Returns the sum of data weights for the given Statistics object.",
    &Zantor::Statistics::weightSum);

ZT_FUNCTION(ztGaussianAverageShortfall) = gaussianMeasure("Returns the averaged shortfallness.",
    target,
    longHelps,
    &GaussianStatistics::gaussianAverageShortfall);

ZT_FUNCTION(ztGaussianDownsideDeviation) = gaussianMeasure("Returns the square root of the downside variance.",
    shortHelps,
    &GaussianStatistics::gaussianDownsideDeviation);

// With Mean and StdDev omitted the result is 1, the mean square of the negative half of a standard
// normal distribution.
ZT_FUNCTION(ztGaussianDownsideVariance) = gaussianMeasure(
    "Returns E[X^2 | X < 0], the mean square below zero of the normal distribution with mean Mean and standard "
    "deviation StdDev.",
    downsideVarianceHelps,
    &GaussianStatistics::gaussianDownsideVariance);

ZT_FUNCTION(ztGaussianExpectedShortfall) = gaussianMeasure(
    "Returns the expected loss in case that the loss exceeded a VaR threshold.",
    confidenceLevel,
    longHelps,
    &GaussianStatistics::gaussianExpectedShortfall);

ZT_FUNCTION(ztGaussianPercentile) = gaussianMeasure("Returns the x-th percentile.",
    distributionFraction,
    shortHelps,
    &GaussianStatistics::gaussianPercentile);

ZT_FUNCTION(ztGaussianPotentialUpside) = gaussianMeasure(
    "Returns the percentile at Target of the normal distribution with mean Mean and standard deviation StdDev, or 0 "
    "where it is below zero.",
    confidenceLevel,
    longHelps,
    &GaussianStatistics::gaussianPotentialUpside);

ZT_FUNCTION(ztGaussianRegret) = gaussianMeasure(
    "Returns E[(X - Target)^2 | X < Target], the mean square distance below the target of the normal distribution "
    "with mean Mean and standard deviation StdDev.",
    target,
    shortHelps,
    &GaussianStatistics::gaussianRegret);

// finiteFor tests the result and not the target, so an infinite target passes with its probability
// of 0 or 1. At a Target equal to Mean the result is 0.5.
ZT_FUNCTION(ztGaussianShortfall) = gaussianMeasure("Returns the probability of missing the given target.",
    shortfallTarget,
    longHelps,
    &GaussianStatistics::gaussianShortfall);

ZT_FUNCTION(ztGaussianTopPercentile) = gaussianMeasure("Returns the x-th top percentile.",
    gaussianTopFraction2,
    longHelps,
    &GaussianStatistics::gaussianTopPercentile);

ZT_FUNCTION(ztGaussianValueAtRisk) = gaussianMeasure("Returns the value-at-risk at a given percentile.",
    confidenceLevel,
    longHelps,
    &GaussianStatistics::gaussianValueAtRisk);

} // namespace ZantorAddin
