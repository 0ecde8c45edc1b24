/*
 * Folds each sample into running sums of its weighted powers, from which the mean and its standard
 * error are derived on request without revisiting samples. A sample of weight 0 adds nothing to
 * the sums but still moves the count, the minimum and the maximum.
 */
#include "zt/math/statistics/incrementalstatistics.hpp"

#include "zt/errors.hpp"
#include "zt/math/statistics/sampleweights.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

void IncrementalStatistics::checkWeight(Real weight) {
    ZT_REQUIRE(weight >= 0.0, "negative weight (" << weight << ") not allowed");
}

void IncrementalStatistics::add(Real value, Real weight) {
    checkWeight(weight);
    // Both checks come before the first change, so a refused sample leaves the sums as they were.
    ZT_REQUIRE(sums_.count < std::numeric_limits<Size>::max(), "maximum number of samples reached");

    // Each power builds on the last: value 2 with weight 3 gives 6, 12, 24 and then 48.
    const Real weighted = weight * value;
    const Real weightedSquare = weighted * value;
    const Real weightedCube = weightedSquare * value;
    ++sums_.count;
    sums_.weightTotal += weight;
    sums_.weightedSum += weighted;
    sums_.weightedSquareSum += weightedSquare;
    sums_.weightedCubeSum += weightedCube;
    sums_.weightedFourthPowerSum += weightedCube * value;
    sums_.minimum = std::min(sums_.minimum, value);
    sums_.maximum = std::max(sums_.maximum, value);
    if (value < 0.0) {
        ++sums_.downsideCount;
        sums_.downsideWeightTotal += weight;
        sums_.downsideWeightedSquareSum += weightedSquare;
    }
}

void IncrementalStatistics::addSequence(std::span<const Real> values, std::span<const Real> weights) {
    const SampleWeights weightOf(values.size(), weights);
    for (Size i = 0; i < values.size(); ++i)
        add(values[i], weightOf[i]);
}

Real IncrementalStatistics::mean() const {
    ZT_REQUIRE(weightSum() > 0.0, "empty sample set");
    return sums_.weightedSum / weightSum();
}

Real IncrementalStatistics::errorEstimate() const {
    ZT_REQUIRE(samples() > 1, "sample number <=1, unsufficient");
    const Real m = mean();
    // Rounding can take the difference slightly below 0 for nearly equal samples, and its root
    // would then be NaN.
    const Real secondMoment = std::max(sums_.weightedSquareSum / weightSum() - m * m, 0.0);
    // The correction N/(N − 1) and the division by N combine to 1/(N − 1). Samples 1 and 3 have
    // second moment 5 − 4 = 1, so the error is 1.
    return std::sqrt(secondMoment / static_cast<Real>(samples() - 1));
}

} // namespace Zantor
