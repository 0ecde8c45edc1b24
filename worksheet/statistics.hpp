#pragma once

// The arguments that the statistics of scalar and of vector samples share.

#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"

namespace ZantorAddin::StatisticArguments {

inline constexpr auto target = arg<Real>("Target", "the target.");
/// Every outcome, or none, misses an infinite target.
inline constexpr auto shortfallTarget = target.admittingInfinity();
inline constexpr auto percentile = arg<Real>("Target", "the percentile.");
inline constexpr auto centile = arg<Real>("Centile", "the centile.");
inline constexpr auto fraction = arg<Real>("X", "Must be in the range (0,1].");

inline constexpr auto confidenceLevel = percentile.checkedBy(&Checks::confidenceLevel);
inline constexpr auto confidenceCentile = centile.checkedBy(&Checks::confidenceLevel);
inline constexpr auto sampleFraction = fraction.checkedBy(&Checks::percentileFraction);
inline constexpr auto gaussianSampleFraction = fraction.checkedBy(&Checks::openPercentile);

} // namespace ZantorAddin::StatisticArguments
