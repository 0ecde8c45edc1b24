#pragma once

#include "zt/math/matrix.hpp"
#include "zt/models/marketmodels/curvestates.hpp"

#include <vector>

/// How the coarse forwards Q between every `multiplier`-th rate time from `offset` on move with the fine forwards F of
/// a curve state. The offset must be below the multiplier, and the two must leave at least one coarse forward.
namespace Zantor::ForwardForwardMappings {

/// Element (l, i) is ∂Qₗ/∂Fᵢ.
Matrix ForwardForwardJacobian(const CurveState& state, Size multiplier, Size offset);

/// Element (l, i) is ∂ln(Qₗ + its long displacement)/∂ln(Fᵢ + its short displacement).
Matrix YMatrix(const CurveState& state, const std::vector<Spread>& shortDisplacements,
               const std::vector<Spread>& longDisplacements, Size multiplier, Size offset);

/// The same curve on the coarse rate times.
LMMCurveState RestrictCurveState(const CurveState& state, Size multiplier, Size offset);

} // namespace Zantor::ForwardForwardMappings
