#pragma once

#include "zt/types.hpp"

#include <functional>

namespace Zantor {

/// A point at which `f` is least within [low, high], by golden-section search from `start` (the middle of the interval
/// where `start` lies outside it), until the interval is narrower than `tolerance`, down to neighbouring doubles, or
/// after `maxIterations` trials. It finds the minimum of a function that has only one in the interval; of any other,
/// a local one.
Real goldenSectionMinimum(const std::function<Real(Real)>& f, Real low, Real start, Real high, Real tolerance,
                          Size maxIterations);

/// The greatest value of `f` over [low, high] that a search finds: `f` sampled at the ends of `intervals` even
/// intervals, which brackets a maximum, then sought by golden section between the neighbours of the best sample, to
/// `tolerance` or `maxIterations` trials. It finds the maximum of a function that rises to one peak and falls; of any
/// other, the highest sample or a local maximum beside it.
Real sampledMaximum(const std::function<Real(Real)>& f, Real low, Real high, int intervals, Real tolerance,
                    Size maxIterations);

} // namespace Zantor
