/*
 * Publishes the worksheet functions that build multi-dimensional sample statistics and read
 * figures from them. The constructors make either a SequenceStatistics or a SequenceStatisticsInc
 * object, filled at once or left empty. The reading functions are built by query, whose
 * ReadStatistics subject leads the object ID through the ArgumentKind specialization here, where
 * incremental objects are turned away. Figures taken dimension by dimension pass a
 * Zantor::Statistics member through perDimension, and checkedFinite then refuses the whole result
 * if one entry is not finite.
 */
#include "worksheet/statistics.hpp"
#include "worksheet/checks.hpp"
#include "zto/samplestatistics.hpp"

#include <algorithm>
#include <cmath>

namespace ZantorAddin {

/// The object that the statistics functions read. An incremental statistics object, which only gathers the samples of
/// a simulation, is refused as one that no function reads.
struct ReadStatistics;

} // namespace ZantorAddin

namespace Ravlin {

// The tag stands for itself as the subject. ReadStatistics is declared and not defined, so it can
// only select these specializations; the object the functions receive is a
// Zantor::SequenceStatistics.
template <>
struct SubjectKind<ZantorAddin::ReadStatistics> {
    using type = ZantorAddin::ReadStatistics;
};

// Forwards to the kind that reads a shared_ptr to the statistics, and adds one thing, the refusal
// in convert. A change to the forwarded kind's traits or value type carries over by itself.
template <>
struct ArgumentKind<ZantorAddin::ReadStatistics> {
    using Read = ArgumentKind<boost::shared_ptr<Zantor::SequenceStatistics>>;
    using Value = Read::Value;
    static constexpr KindTraits traits = Read::traits;
    // Retrieves the object once just to look at its kind, then leaves the real conversion to Read.
    // The ID must hold a string, since its text is taken before anything else is tried.
    static Value convert(const property_t& id, char letter) {
        const std::string& text = id.get<std::string>();
        const boost::shared_ptr<Object> object = Repository::instance().retrieveObject(text);
        // Must run before Read::convert, so that the user gets this explanation and not the
        // general refusal of a wrong object. An object of another kind gives a null cast and goes
        // on to Read, which judges it.
        if (boost::dynamic_pointer_cast<ZantorAddin::SequenceStatisticsInc>(object))
            fail("'", stripIdSuffix(text), "' is an incremental statistics object, which no function reads: the ",
                 "statistics functions read those of ztSequenceStatistics and ztSequenceStatistics2");
        return Read::convert(id, letter);
    }
    static Value fromObject(const boost::shared_ptr<Object>& object) { return Read::fromObject(object); }
    static Takes takes() { return Read::takes(); }
};

} // namespace Ravlin

namespace ZantorAddin {

ZT_CATEGORY(sequencestatistics, math);

using namespace StatisticArguments;

namespace {


// Shared by all four constructors, so that the name, the help and the default of 0 stay the same
// in each.
constexpr auto dimensionArgument = arg<Size>("Dimension", "sample dimensionality. Default value = 0.").byDefault(0);

// Makes the constructor function for either kind of accumulator. Accumulator is the worksheet's
// object type, and its nested Library type is the class that gathers the samples.
template <class Accumulator>
Function filledAccumulator() {
    return constructor<Accumulator>(
        dimensionArgument,
        arg<Matrix>("Values", "Sampled values. If omitted, an empty statistics is created.")
            .optional()
            .omittedMeaning("no samples: the statistics is empty"),
        arg<vector<Real>>("Weights",
            "If omitted, all sampled values have the same weight. Default value = std::vector<Zantor::Real>().")
            .omittedMeaning("every value weighs the same")
            .checkedBy(&Checks::notNegativeWeights),
        [](Size dimension, const Matrix& values, const vector<Real>& weights) {
            // A weight belongs to a row, not to a cell: for Values of 3 rows and 2 columns, 3
            // weights pass and 2 are refused. Empty Weights pass whatever Values holds, while
            // weights given for Values without rows are refused.
            ZT_REQUIRE(weights.empty() || weights.size() == values.rows(),
                       "Values gives " << values.rows() << " samples and Weights " << weights.size()
                                       << " weights: Weights must be omitted or give one weight for each sample");
            const auto accumulator = boost::make_shared<typename Accumulator::Library>(dimension);
            // The samples go in before the object is returned, so a row that the library refuses
            // fails the call and leaves no half-filled object.
            accumulator->addRows(values, weights);
            return accumulator;
        });
}

/// A figure that is undefined in one dimension fails the whole call, as a failed check in that dimension does; where
/// the figure is of an argument, such as a target, naming it.
template <class Figures>
Figures checkedFinite(Figures figures, const char* argument = nullptr) {
    // False for NaN and for both infinities. For {0.1, NaN, 0.3} the two good figures are not
    // returned either. Empty figures pass, since all_of holds for an empty range.
    if (std::ranges::all_of(figures, [](Real x) { return std::isfinite(x); }))
        return figures;
    // With a name, the refusal points at the argument that led to the figure. Without one, the
    // figure depends on the samples alone and the general message serves.
    if (argument)
        failNotFinite(argument);
    ZT_FAIL("the result is not a finite number");
}

// The base of every reading function here, with or without further arguments. The shown name is
// set because the subject is a tag that would mean nothing to a user.
template <class... Items>
Function query(const char* help, const Items&... items) {
    return member<ReadStatistics>(help, items...).shownAs("Zantor::SequenceStatistics");
}

// The figure is a member of the one-dimensional Zantor::Statistics, which the sequence applies to
// its dimensions in turn. It is captured by value because the lambda runs long after this call has
// returned.
template <class Figure>
Function perDimension(const char* help, Figure figure) {
    return query(help, [figure](const Zantor::SequenceStatistics& statistics) {
        return checkedFinite(statistics.perDimension(figure));
    });
}

// One level serves all the dimensions. Its name is captured along with the figure, so that a
// result that is not finite is reported against the argument the user typed.
template <class Figure>
Function perDimension(const char* help, Ravlin::TypedArgument<Real> level, Figure figure) {
    return query(help, level, [figure, name = level.name](const Zantor::SequenceStatistics& statistics, Real x) {
        return checkedFinite(statistics.perDimension(figure, x), name);
    });
}

} // namespace

ZT_FUNCTION(ztSequenceStatistics) = constructor<SequenceStatistics>(dimensionArgument);
ZT_FUNCTION(ztSequenceStatistics2) = filledAccumulator<SequenceStatistics>();
// The object can be built and stored, but the reading functions below refuse it in
// ArgumentKind::convert.
ZT_FUNCTION(ztSequenceStatisticsInc) = constructor<SequenceStatisticsInc>(dimensionArgument);
ZT_FUNCTION(ztSequenceStatisticsInc2) = filledAccumulator<SequenceStatisticsInc>();

// The check runs over the entries of the matrix, so one undefined pair of dimensions refuses all
// of it.
ZT_FUNCTION(ztSequenceStatisticsCorrelation) = query(
    "Returns the correlation Matrix for the given SequenceStatistics object.",
    [](const Zantor::SequenceStatistics& statistics) { return checkedFinite(statistics.correlation()); });

ZT_FUNCTION(ztSequenceStatisticsCovariance) = query(
    "Returns the covariance Matrix for the given SequenceStatistics object.",
    [](const Zantor::SequenceStatistics& statistics) { return checkedFinite(statistics.covariance()); });

// A count is finite by its type, so the library's member is bound directly, without checkedFinite.
ZT_FUNCTION(ztSequenceStatisticsSamples) = query(
    "Returns the number of samples collected for the given SequenceStatistics object.",
    &Zantor::SequenceStatistics::samples);

ZT_FUNCTION(ztSequenceStatisticsSize) = query(
    "Returns the size (sample dimensionality) for the given SequenceStatistics object.",
    &Zantor::SequenceStatistics::size);

ZT_FUNCTION(ztSequenceStatisticsWeightSum) = query(
    "Returns the sum of data weights for the given SequenceStatistics object.",
    &Zantor::SequenceStatistics::weightSum).returningCell();

ZT_FUNCTION(ztSequenceStatisticsAverageShortfall) = perDimension(
    "Returns the averaged shortfallness for the given SequenceStatistics object.",
    target,
    &Zantor::Statistics::averageShortfall);

ZT_FUNCTION(ztSequenceStatisticsDownsideDeviation) = perDimension(
    "Returns the square root of the downside variance for the given SequenceStatistics object.",
    &Zantor::Statistics::downsideDeviation);

// For the observations -1, -3 and 2, K is 2: the mean square is (1 + 9) / 2 = 5, and times 2/1 the
// result is 10.
ZT_FUNCTION(ztSequenceStatisticsDownsideVariance) = perDimension(
    "Returns for each dimension the mean square of the observations below zero, measured from zero, times K/(K-1) "
    "for the K of them, for the given SequenceStatistics object.",
    &Zantor::Statistics::downsideVariance);

ZT_FUNCTION(ztSequenceStatisticsErrorEstimate) = perDimension(
    "Returns the error estimate on the mean value for the given SequenceStatistics object.",
    &Zantor::Statistics::errorEstimate);

ZT_FUNCTION(ztSequenceStatisticsGaussianAverageShortfall) = perDimension(
    "Returns the averaged shortfallness for the given SequenceStatistics object.",
    target,
    &Zantor::Statistics::gaussianAverageShortfall);

// A normal percentile runs off to infinity at the fractions 0 and 1, where a percentile of the
// samples still has an observation to give. This function and ztSequenceStatisticsPercentile
// therefore take different fraction arguments.
ZT_FUNCTION(ztSequenceStatisticsGaussianPercentile) = perDimension(
    "Returns the x-th percentile for the given SequenceStatistics object.",
    gaussianSampleFraction,
    &Zantor::Statistics::gaussianPercentile);

// With mean 0.01 and deviation 0.02, the level 0.95 gives 0.01 + 1.645 * 0.02, about 0.043. With
// mean -0.05 the percentile is about -0.017, and the result is 0.
ZT_FUNCTION(ztSequenceStatisticsGaussianPotentialUpside) = perDimension(
    "Returns for each dimension the percentile at Target of the normal distribution with the observations' mean and "
    "standard deviation, or 0 where it is below zero, for the given SequenceStatistics object.",
    confidenceLevel,
    &Zantor::Statistics::gaussianPotentialUpside);

ZT_FUNCTION(ztSequenceStatisticsGaussianShortfall) = perDimension(
    "Returns the probability of missing the given target for the given SequenceStatistics object.",
    shortfallTarget,
    &Zantor::Statistics::gaussianShortfall);

ZT_FUNCTION(ztSequenceStatisticsGaussianValueAtRisk) = perDimension(
    "Returns the value-at-risk at a given percentile for the given SequenceStatistics object.",
    confidenceLevel,
    &Zantor::Statistics::gaussianValueAtRisk);

// Excess means that a normal distribution scores 0, not 3.
ZT_FUNCTION(ztSequenceStatisticsKurtosis) = perDimension(
    "Returns the excess kurtosis for the given SequenceStatistics object.",
    &Zantor::Statistics::kurtosis);

ZT_FUNCTION(ztSequenceStatisticsMax) = perDimension(
    "Returns the maximum sample value for the given SequenceStatistics object.",
    &Zantor::Statistics::max);

ZT_FUNCTION(ztSequenceStatisticsMean) = perDimension("Returns the mean for the given SequenceStatistics object.",
    &Zantor::Statistics::mean);

ZT_FUNCTION(ztSequenceStatisticsMin) = perDimension(
    "Returns the minimum sample value for the given SequenceStatistics object.",
    &Zantor::Statistics::min);

ZT_FUNCTION(ztSequenceStatisticsPercentile) = perDimension(
    "Returns the x-th percentile for the given SequenceStatistics object.",
    sampleFraction,
    &Zantor::Statistics::percentile);

ZT_FUNCTION(ztSequenceStatisticsPotentialUpside) = perDimension(
    "Returns for each dimension the percentile at Centile, or 0 where it is below zero, for the given "
    "SequenceStatistics object.",
    confidenceCentile,
    &Zantor::Statistics::potentialUpside);

// For the target 5 and the observations 3, 4 and 9, the distances below it are 2 and 1: the mean
// square is 2.5, and times 2/1 the result is 5.
ZT_FUNCTION(ztSequenceStatisticsRegret) = perDimension(
    "Returns for each dimension the mean square distance from the target of the observations below it, times "
    "K/(K-1) for the K of them, for the given SequenceStatistics object.",
    target,
    &Zantor::Statistics::regret);

ZT_FUNCTION(ztSequenceStatisticsSemiDeviation) = perDimension(
    "Returns the square root of the semivariance for the given SequenceStatistics object.",
    &Zantor::Statistics::semiDeviation);

// The same measure as the regret, with each dimension's own mean as the target. The observations
// 1, 2 and 6 have mean 3, distances 2 and 1 below it, and so a semivariance of 2.5 * 2 = 5.
ZT_FUNCTION(ztSequenceStatisticsSemiVariance) = perDimension(
    "Returns for each dimension the mean square distance from the mean of the observations below it, times K/(K-1) "
    "for the K of them, for the given SequenceStatistics object.",
    &Zantor::Statistics::semiVariance);

ZT_FUNCTION(ztSequenceStatisticsShortfall) = perDimension(
    "Returns the probability of missing the given target for the given SequenceStatistics object.",
    shortfallTarget,
    &Zantor::Statistics::shortfall);

ZT_FUNCTION(ztSequenceStatisticsSkewness) = perDimension(
    "Returns the skewness for the given SequenceStatistics object.",
    &Zantor::Statistics::skewness);

ZT_FUNCTION(ztSequenceStatisticsStandardDeviation) = perDimension(
    "Returns the the standard deviation for the given SequenceStatistics object.",
    &Zantor::Statistics::standardDeviation);

ZT_FUNCTION(ztSequenceStatisticsValueAtRisk) = perDimension(
    "Returns the value-at-risk at a given percentile for the given SequenceStatistics object.",
    confidenceLevel,
    &Zantor::Statistics::valueAtRisk);

ZT_FUNCTION(ztSequenceStatisticsVariance) = perDimension(
    "Returns the variance for the given SequenceStatistics object.",
    &Zantor::Statistics::variance);

} // namespace ZantorAddin
