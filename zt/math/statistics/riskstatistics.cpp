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
    return requireData(expectationValue([](Real x) { return -x; }, below(-valueAtRisk(p))));
}

Real Statistics::shortfall(Real target) const {
    return expectationValue([target](Real x) { return x < target ? 1.0 : 0.0; });
}

Real Statistics::averageShortfall(Real target) const {
    return requireData(expectationValue([target](Real x) { return target - x; }, below(target)));
}

Real Statistics::regret(Real target) const {
    const auto [meanSquare, count] =
        expectationValue([target](Real x) { return (x - target) * (x - target); }, below(target));
    ZT_REQUIRE(count > 1, "samples under target <= 1, unsufficient");
    const auto k = static_cast<Real>(count);
    return k / (k - 1.0) * meanSquare;
}

Real Statistics::semiVariance() const {
    return regret(mean());
}

Real Statistics::semiDeviation() const {
    return std::sqrt(semiVariance());
}

Real Statistics::downsideVariance() const {
    return regret(0.0);
}

Real Statistics::downsideDeviation() const {
    return std::sqrt(downsideVariance());
}

} // namespace Zantor
