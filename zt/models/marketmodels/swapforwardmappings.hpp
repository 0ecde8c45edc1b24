#pragma once

#include "zt/math/matrix.hpp"
#include "zt/types.hpp"

namespace Zantor {

class CurveState;

/// How swap rates S move with the forwards F of a curve state. Element (i, j) of a Jacobian is ∂Sᵢ/∂Fⱼ, and of a zed
/// matrix ∂ln(Sᵢ + d)/∂ln(Fⱼ + d) for the displacement d. The matrices are n × n and need a state valid from index 0.
namespace SwapForwardMappings {

// A swap runs from the rate time `startIndex` to `endIndex`, which must not come before it nor be beyond Tₙ; a swap
// that ends where it starts is empty.

/// Of the swap, in units of the numeraire bond; 0 for the empty swap. Fails for a numeraire beyond Tₙ.
Real annuity(const CurveState& state, Size startIndex, Size endIndex, Size numeraireIndex);

/// ∂S/∂F of the swap; 0 for a forward outside it. Fails for a forward beyond the rates.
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
