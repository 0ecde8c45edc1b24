#pragma once

// The arguments that the statistics of scalar and of vector samples share.

#include "worksheet/declaration.hpp"

namespace ZantorAddin::StatisticArguments {

inline constexpr auto target = arg<Real>("Target", "the target.");
/// Every outcome, or none, misses an infinite target.
inline constexpr auto shortfallTarget = target.admittingInfinity();
inline constexpr auto percentile = arg<Real>("Target", "the percentile.");
inline constexpr auto centile = arg<Real>("Centile", "the centile.");
inline constexpr auto fraction = arg<Real>("X", "Must be in the range (0,1].");

} // namespace ZantorAddin::StatisticArguments
