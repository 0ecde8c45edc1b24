#pragma once

// The arguments that the statistics of scalar and of vector samples share.

#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"

#include <cmath>
#include <string_view>

namespace ZantorAddin::StatisticArguments {

inline constexpr auto target = arg<Real>("Target", "the target.");
/// Every outcome, or none, misses an infinite target.
inline constexpr auto shortfallTarget = target.admittingInfinity();
inline constexpr auto percentile = arg<Real>("Target", "the percentile.");
inline constexpr auto centile = arg<Real>("Centile", "the centile.");
inline constexpr auto fraction = arg<Real>("X", "Must be in the range (0,1].");
/// A percentile of a normal distribution, whose ends are infinite.
inline constexpr auto gaussianFraction = arg<Real>("X", "Must be in the range (0,1).");

inline constexpr auto confidenceLevel = percentile.checkedBy(&Checks::confidenceLevel);
inline constexpr auto confidenceCentile = centile.checkedBy(&Checks::confidenceLevel);
inline constexpr auto sampleFraction = fraction.checkedBy(&Checks::percentileFraction);
inline constexpr auto gaussianSampleFraction = gaussianFraction.checkedBy(&Checks::openPercentile);
inline constexpr auto gaussianTopSampleFraction = gaussianFraction.checkedBy(&Checks::openTopPercentile);

/// Fails for a figure too large for a number, such as the regret below a target near the largest number, naming the
/// arguments that it is computed from, given as "Target" or "Target, Mean and StdDev".
[[noreturn]] void failNotFinite(std::string_view arguments);

inline Real finiteFor(Real figure, std::string_view arguments) {
    if (!std::isfinite(figure))
        failNotFinite(arguments);
    return figure;
}

} // namespace ZantorAddin::StatisticArguments
