#pragma once

#include "zt/methods/finitedifferences/tridiagonaloperator.hpp"

namespace Zantor {

class GeneralizedBlackScholesProcess;

/// Minus the Black-Scholes-Merton operator ½σ²·∂²/∂y² + ν·∂/∂y − r in y = ln S, by central differences on the given
/// ascending prices. The first and last rows are left to the boundary conditions.
///
/// A time-dependent operator reads the process at every price whenever its time is set. The other kind freezes σ, ν and
/// r at `residualTime` and the spot.
TridiagonalOperator makeBSMOperator(const boost::shared_ptr<GeneralizedBlackScholesProcess>& process,
                                    const Array& prices, Time residualTime, bool timeDependent);

} // namespace Zantor
