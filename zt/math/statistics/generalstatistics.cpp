#include "zt/math/statistics/generalstatistics.hpp"

#include "zt/math/statistics/sampleweights.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zantor {

namespace {

/// The value at which the weight accumulated along a non-empty range first reaches `target`, or else the last.
template <class Iterator>
Real valueReaching(Real target, Iterator sample, Iterator end) {
    Real accumulated = sample->second;
    while (accumulated < target && sample + 1 != end)
        accumulated += (++sample)->second;
    return sample->first;
}

} // namespace

void GeneralStatistics::checkWeight(Real weight) {
    ZT_REQUIRE(weight >= 0.0, "negative weight not allowed");
}

void GeneralStatistics::add(Real value, Real weight) {
    checkWeight(weight);
    samples_.emplace_back(value, weight);
    sorted_.clear();
}

void GeneralStatistics::addSequence(std::span<const Real> values, std::span<const Real> weights) {
    const SampleWeights weightOf(values.size(), weights);
    for (Size i = 0; i < values.size(); ++i)
        add(values[i], weightOf[i]);
}

void GeneralStatistics::reset() {
    *this = {};
}

Real GeneralStatistics::weightSum() const {
    Real sum = 0.0;
    for (const auto& sample : samples_)
        sum += sample.second;
    return sum;
}

Real GeneralStatistics::min() const {
    requireSamples();
    return std::ranges::min(samples_).first;
}

Real GeneralStatistics::max() const {
    requireSamples();
    return std::ranges::max(samples_).first;
}

Real GeneralStatistics::mean() const {
    const Real mean = expectationValue([](Real x) { return x; });
    // Rounding must not take the mean of equal samples off their value: their variance has to be exactly 0.
    return std::isfinite(mean) ? std::min(std::max(mean, min()), max()) : mean;
}

Real GeneralStatistics::variance() const {
    ZT_REQUIRE(samples() > 1, "sample number <=1, unsufficient");
    const auto n = static_cast<Real>(samples());
    return centralMoment(2, 1.0) * n / (n - 1.0);
}

Real GeneralStatistics::standardDeviation() const {
    // The root of the variance, taken over deviations scaled as for the skewness: in range where the variance is not.
    ZT_REQUIRE(samples() > 1, "sample number <=1, unsufficient");
    const auto n = static_cast<Real>(samples());
    const Real scale = deviationScale();
    return std::sqrt(centralMoment(2, scale) * n / (n - 1.0)) / scale;
}

Real GeneralStatistics::errorEstimate() const {
    // Over the scaled deviations too, so that it is in range wherever the standard deviation is.
    ZT_REQUIRE(samples() > 1, "sample number <=1, unsufficient");
    const auto n = static_cast<Real>(samples());
    const Real scale = deviationScale();
    return std::sqrt(centralMoment(2, scale) * n / (n - 1.0) / n) / scale;
}

// Skewness and kurtosis are ratios of moments of the deviations scaled by the power of two that deviationScale gives.
// The scaling is exact, so they are the ratios of the unscaled moments, to the bit, wherever those are in range.

Real GeneralStatistics::skewness() const {
    ZT_REQUIRE(samples() > 2, "sample number <=2, unsufficient");
    const auto n = static_cast<Real>(samples());
    const Real scale = deviationScale();
    const Real sigma = std::sqrt(centralMoment(2, scale) * n / (n - 1.0));
    return centralMoment(3, scale) / (sigma * sigma * sigma) * (n / (n - 1.0)) * (n / (n - 2.0));
}

Real GeneralStatistics::kurtosis() const {
    ZT_REQUIRE(samples() > 3, "sample number <=3, unsufficient");
    const auto n = static_cast<Real>(samples());
    const Real scale = deviationScale();
    const Real v = centralMoment(2, scale) * n / (n - 1.0);
    const Real correction = (n / (n - 1.0)) * (n / (n - 2.0)) * ((n + 1.0) / (n - 3.0));
    const Real ofNormalData = 3.0 * ((n - 1.0) / (n - 2.0)) * ((n - 1.0) / (n - 3.0));
    return correction * (centralMoment(4, scale) / (v * v)) - ofNormalData;
}

Real GeneralStatistics::percentile(Real p) const {
    const Real target = prepareForPercentile(p);
    return valueReaching(target, sorted_.begin(), sorted_.end());
}

Real GeneralStatistics::topPercentile(Real p) const {
    const Real target = prepareForPercentile(p);
    return valueReaching(target, sorted_.rbegin(), sorted_.rend());
}

void GeneralStatistics::requireSamples() const {
    ZT_REQUIRE(!samples_.empty(), "empty sample set");
}

Real GeneralStatistics::centralMoment(int order, Real scale) const {
    const Real centre = mean();
    // A sample of weight 0 is passed over rather than weighed: far from the others, its scaled power can overflow, and
    // 0 times infinity is NaN.
    Real sum = 0.0;
    Real weights = 0.0;
    for (const auto& [value, weight] : samples_) {
        if (!(weight > 0.0))
            continue;
        const Real deviation = (value - centre) * scale;
        Real power = 1.0;
        for (int i = 0; i < order; ++i)
            power *= deviation;
        sum += power * weight;
        weights += weight;
    }
    return sum / weights;
}

Real GeneralStatistics::deviationScale() const {
    const Real centre = mean();
    Real largest = 0.0;
    for (const auto& [value, weight] : samples_)
        if (weight > 0.0)
            largest = std::max(largest, std::fabs(value - centre));
    return scaleNearOne(largest);
}

Real GeneralStatistics::scaleNearOne(Real largest) {
    if (!(largest > 0.0) || !std::isfinite(largest))
        return 1.0;
    // A subnormal deviation is taken no further than the largest power of two: its fourth power is then still normal.
    return std::ldexp(1.0, std::min(-std::ilogb(largest), std::numeric_limits<Real>::max_exponent - 1));
}

Real GeneralStatistics::prepareForPercentile(Real p) const {
    ZT_REQUIRE(p > 0.0 && p <= 1.0, "percentile (" << p << ") must be in (0.0, 1.0]");
    const Real weights = weightSum();
    ZT_REQUIRE(weights > 0.0, "empty sample set");
    if (sorted_.empty()) {
        ZT_REQUIRE(std::ranges::none_of(samples_, [](const auto& sample) { return std::isnan(sample.first); }),
                   "a sample is not a number");
        sorted_ = samples_;
        std::ranges::sort(sorted_);
    }
    return p * weights;
}

} // namespace Zantor
