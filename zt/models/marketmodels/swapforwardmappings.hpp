#pragma once

#include "zt/math/matrix.hpp"
#include "zt/types.hpp"

namespace Zantor {

class CurveState;

/// How swap rates S move with the forwards F of a curve state. Element (i, j) of a Jacobian is ∂Sᵢ/∂Fⱼ, and of a zed
/// matrix ∂ln(Sᵢ + d)/∂ln(Fⱼ + d) for the displacement d. The matrices are n × n and need a state valid from index 0.
namespace SwapForwardMappings {

/// Of the swap between two rate times, in units of the numeraire bond; 0 unless it starts before it ends.
Real annuity(const CurveState& state, Size startIndex, Size endIndex, Size numeraireIndex);

/// ∂S/∂F of the swap between two rate times; 0 for a forward outside the swap. Fails for a forward or an end beyond
/// the rates.
Real swapDerivative(const CurveState& state, Size startIndex, Size endIndex, Size forwardIndex);

/// Swap i runs from Tᵢ over `spanningForwards` periods, cut at Tₙ.
Matrix cmSwapForwardJacobian(const CurveState& state, Size spanningForwards);
Matrix cmSwapZedMatrix(const CurveState& state, Size spanningForwards, Spread displacement);

/// Swap i runs from T₀ to Tᵢ₊₁.
Matrix coinitialSwapForwardJacobian(const CurveState& state);
Matrix coinitialSwapZedMatrix(const CurveState& state, Spread displacement);

/// Swap i runs from Tᵢ to Tₙ.
Matrix coterminalSwapForwardJacobian(const CurveState& state);
Matrix coterminalSwapZedMatrix(const CurveState& state, Spread displacement);

} // namespace SwapForwardMappings

} // namespace Zantor
