/*
 * Builds logarithmic grids and estimates a curve's value and derivatives at its centre by finite
 * differences, with separate node choices for odd and even sizes.
 */
#include "zt/math/sampledcurve.hpp"

#include "zt/errors.hpp"

#include <cmath>

namespace Zantor {

Array logSpacedGrid(Real xMin, Real xMax, Size steps) {
    // Both ends must be positive. From 1 to 100 in 2 steps the ratio is 10.
    const Real ratio = std::exp((std::log(xMax) - std::log(xMin)) / Real(steps));
    Array grid(steps + 1, xMin);
    // Repeated products accumulate rounding, so the last point may differ slightly from `xMax`.
    for (Size i = 1; i <= steps; ++i)
        grid[i] = grid[i - 1] * ratio;
    return grid;
}

Real SampledCurve::valueAtCenter() const {
    ZT_REQUIRE(size() > 0, "empty sampled curve");
    const Size j = size() / 2;
    return size() % 2 == 1 ? values_[j] : (values_[j - 1] + values_[j]) / 2.0;
}

Real SampledCurve::firstDerivativeAtCenter() const {
    ZT_REQUIRE(size() >= 3, "the size of the curve must be at least 3");
    const Size j = size() / 2;
    return slope(j - 1, size() % 2 == 1 ? j + 1 : j);
}

Real SampledCurve::secondDerivativeAtCenter() const {
    ZT_REQUIRE(size() >= 4, "the size of the curve must be at least 4");
    const Size j = size() / 2;
    if (size() % 2 == 1)
        return (slope(j, j + 1) - slope(j - 1, j)) / (0.5 * (grid_[j + 1] - grid_[j - 1]));
    // The two slopes overlap on the middle interval and use nodes j − 2 to j + 1, hence the
    // minimum of 4.
    return (slope(j - 1, j + 1) - slope(j - 2, j)) / (grid_[j] - grid_[j - 1]);
}

} // namespace Zantor
