#include "zt/math/statistics/gaussianstatistics.hpp"

#include "zt/errors.hpp"
#include "zt/math/distributions/normaldistribution.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

void checkConfidenceLevel(Real p) {
    ZT_REQUIRE(p >= 0.9 && p < 1.0, "percentile (" << p << ") out of range [0.9, 1)");
}

} // namespace

Real GaussianStatistics::gaussianPercentile(Real p) const {
    ZT_REQUIRE(p > 0.0, "percentile (" << p << ") must be > 0.0");
    ZT_REQUIRE(p < 1.0, "percentile (" << p << ") must be < 1.0");
    const Real s = standardDeviation();
    return InverseCumulativeNormal(mean(), s)(p);
}

Real GaussianStatistics::gaussianTopPercentile(Real p) const {
    return gaussianPercentile(1.0 - p);
}

Real GaussianStatistics::gaussianPotentialUpside(Real p) const {
    checkConfidenceLevel(p);
    return std::max(gaussianPercentile(p), 0.0);
}

Real GaussianStatistics::gaussianValueAtRisk(Real p) const {
    checkConfidenceLevel(p);
    return -std::min(gaussianTopPercentile(p), 0.0);
}

Real GaussianStatistics::gaussianExpectedShortfall(Real p) const {
    checkConfidenceLevel(p);
    const Real m = mean();
    const Real s = standardDeviation();
    const Real quantile = InverseCumulativeNormal(m, s)(1.0 - p);
    return -std::min(m - s * s * NormalDistribution(m, s)(quantile) / (1.0 - p), 0.0);
}

Real GaussianStatistics::gaussianShortfall(Real target) const {
    const Real s = standardDeviation();
    return CumulativeNormalDistribution(mean(), s)(target);
}

Real GaussianStatistics::gaussianAverageShortfall(Real target) const {
    const Real m = mean();
    const Real s = standardDeviation();
    return (target - m) + s * s * NormalDistribution(m, s)(target) / CumulativeNormalDistribution(m, s)(target);
}

Real GaussianStatistics::gaussianRegret(Real target) const {
    const Real m = mean();
    const Real s = standardDeviation();
    const Real below = CumulativeNormalDistribution(m, s)(target);
    const Real distance = m - target;
    return (below * (s * s + distance * distance) - s * s * NormalDistribution(m, s)(target) * distance) / below;
}

Real GaussianStatistics::gaussianDownsideVariance() const {
    return gaussianRegret(0.0);
}

Real GaussianStatistics::gaussianDownsideDeviation() const {
    return std::sqrt(gaussianDownsideVariance());
}

} // namespace Zantor
