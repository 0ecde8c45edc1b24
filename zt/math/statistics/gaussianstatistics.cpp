/*
 * Computes risk measures in closed form from a mean and a standard deviation, which come from the
 * derived class through two virtual calls. Quantile measures go through the inverse cumulative
 * normal. The measures conditional on a tail combine its probability with the variance times the
 * density at its edge, which one helper keeps in range for extreme deviations.
 */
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

/// σ²·n(x), for the normal density n of mean m and deviation σ. Where σ² leaves the range of normal doubles it is
/// σ·φ(z), with z = (x − m)/σ and φ the standard density.
Real varianceTimesDensity(Real m, Real s, Real x) {
    const Real variance = s * s;
    // The two forms agree because n(x) = φ(z)/σ. With σ = 1e-170 the variance underflows to 0 and
    // would wipe out the product, while σ·φ(z) is still representable.
    if (std::isnormal(variance))
        return variance * NormalDistribution(m, s)(x);
    return s * NormalDistribution()((x - m) / s);
}

} // namespace

Real GaussianStatistics::gaussianPercentile(Real p) const {
    ZT_REQUIRE(p > 0.0, "percentile (" << p << ") must be > 0.0");
    ZT_REQUIRE(p < 1.0, "percentile (" << p << ") must be < 1.0");
    const Real s = standardDeviation();
    return InverseCumulativeNormal(mean(), s)(p);
}

Real GaussianStatistics::gaussianTopPercentile(Real p) const {
    // The value exceeded with probability p: for p = 0.95 this is the 5% quantile.
    return gaussianPercentile(1.0 - p);
}

Real GaussianStatistics::gaussianPotentialUpside(Real p) const {
    checkConfidenceLevel(p);
    return std::max(gaussianPercentile(p), 0.0);
}

Real GaussianStatistics::gaussianValueAtRisk(Real p) const {
    checkConfidenceLevel(p);
    // Losses are negative values, so the sign is turned. For mean 0 and deviation 1, p = 0.95 has
    // the quantile -1.645 and gives 1.645; a quantile above 0 means no loss and gives 0.
    return -std::min(gaussianTopPercentile(p), 0.0);
}

Real GaussianStatistics::gaussianExpectedShortfall(Real p) const {
    checkConfidenceLevel(p);
    // In the sample-based derived class each of these calls walks the samples, so the results are
    // held in locals.
    const Real m = mean();
    const Real s = standardDeviation();
    const Real quantile = InverseCumulativeNormal(m, s)(1.0 - p);
    // The mean of the tail below the quantile q is m − σ²·n(q)/(1 − p). For the standard normal
    // and p = 0.95 that is −0.1031/0.05, a shortfall of about 2.06.
    return -std::min(m - varianceTimesDensity(m, s, quantile) / (1.0 - p), 0.0);
}

Real GaussianStatistics::gaussianShortfall(Real target) const {
    const Real s = standardDeviation();
    return CumulativeNormalDistribution(mean(), s)(target);
}

Real GaussianStatistics::gaussianAverageShortfall(Real target) const {
    const Real m = mean();
    const Real s = standardDeviation();
    return (target - m) + varianceTimesDensity(m, s, target) / CumulativeNormalDistribution(m, s)(target);
}

Real GaussianStatistics::gaussianRegret(Real target) const {
    const Real m = mean();
    const Real s = standardDeviation();
    const Real below = CumulativeNormalDistribution(m, s)(target);
    const Real distance = m - target;
    // With d = m − target this is σ² + d² − d·σ²·n(target)/P(X < target). For m = 1, σ = 1 and
    // target 0 it is 2 − 0.2420/0.1587, about 0.475.
    return (below * (s * s + distance * distance) - varianceTimesDensity(m, s, target) * distance) / below;
}

Real GaussianStatistics::gaussianDownsideVariance() const {
    return gaussianRegret(0.0);
}

Real GaussianStatistics::gaussianDownsideDeviation() const {
    const Real variance = gaussianDownsideVariance();
    if (std::isnormal(variance))
        return std::sqrt(variance);
    // The regret at 0 is σ²·(1 + z² + z·φ(z)/Φ(z)) with z = −m/σ; its root stays in range where σ² does not.
    const Real s = standardDeviation();
    const Real z = -mean() / s;
    const NormalDistribution density;
    const CumulativeNormalDistribution below;
    return s * std::sqrt(1.0 + z * z + z * density(z) / below(z));
}

} // namespace Zantor
