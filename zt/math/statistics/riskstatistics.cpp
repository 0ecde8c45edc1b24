/*
 * Measures risk on the samples themselves rather than on a fitted normal distribution. Quantile
 * measures read the weighted percentiles, and the others average a function over the samples
 * strictly below a target. The semi and downside figures are the same regret, taken at the mean
 * and at 0.
 */
#include "zt/math/statistics/riskstatistics.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

void checkConfidenceLevel(Real p) {
    ZT_REQUIRE(p >= 0.9 && p < 1.0, "percentile (" << p << ") out of range [0.9, 1.0)");
}

auto below(Real target) {
    return [target](Real x) { return x < target; };
}

// With no sample in range the expectation holds a null marker, which must not pass for a result.
Real requireData(GeneralStatistics::Expectation expectation) {
    ZT_REQUIRE(expectation.samples > 0, "no data below the target");
    return expectation.value;
}

} // namespace

Real Statistics::potentialUpside(Real p) const {
    checkConfidenceLevel(p);
    return std::max(percentile(p), 0.0);
}

Real Statistics::valueAtRisk(Real p) const {
    checkConfidenceLevel(p);
    return -std::min(percentile(1.0 - p), 0.0);
}

Real Statistics::expectedShortfall(Real p) const {
    // The confidence level is checked inside the value at risk. Samples equal to the quantile are
    // left out: for −20 to −1 with equal weights and p = 0.9 the value at risk is 19, and only −20
    // is averaged.
    return requireData(expectationValue([](Real x) { return -x; }, below(-valueAtRisk(p))));
}

Real Statistics::shortfall(Real target) const {
    return expectationValue([target](Real x) { return x < target ? 1.0 : 0.0; });
}

Real Statistics::averageShortfall(Real target) const {
    return requireData(expectationValue([target](Real x) { return target - x; }, below(target)));
}

Real Statistics::regret(Real target) const {
    return scaledRegret(target, 1.0);
}

Real Statistics::scaledRegret(Real target, Real scale) const {
    const auto [meanSquare, count] = expectationValue(
        [target, scale](Real x) {
            const Real deviation = (x - target) * scale;
            return deviation * deviation;
        },
        below(target));
    ZT_REQUIRE(count > 1, "samples under target <= 1, unsufficient");
    const auto k = static_cast<Real>(count);
    // The count includes samples of weight 0. For −1 and −3 with target 0 the mean square is 5 and
    // the result 2/1 · 5 = 10.
    return k / (k - 1.0) * meanSquare;
}

Real Statistics::rootOfRegret(Real target) const {
    // The deviations below the target are scaled by the power of two that takes the largest of them near 1, which
    // changes no bit of the root where the regret is in range.
    const Real scale = samples() > 0 && min() < target ? scaleNearOne(target - min()) : 1.0;
    // The scaled regret is scale² times the plain one, so its root is divided by the scale. A
    // largest deviation of 1e-200, whose square would underflow, is scaled by 2^665 first.
    return std::sqrt(scaledRegret(target, scale)) / scale;
}

Real Statistics::semiVariance() const {
    return regret(mean());
}

Real Statistics::semiDeviation() const {
    return rootOfRegret(mean());
}

Real Statistics::downsideVariance() const {
    return regret(0.0);
}

Real Statistics::downsideDeviation() const {
    return rootOfRegret(0.0);
}

} // namespace Zantor
