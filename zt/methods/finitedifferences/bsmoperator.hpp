#pragma once

#include "zt/methods/finitedifferences/tridiagonaloperator.hpp"

namespace Zantor {

class GeneralizedBlackScholesProcess;

/// Minus the Black-Scholes-Merton operator ½σ²·∂²/∂y² + ν·∂/∂y − r in y = ln S, by central differences on the given
/// ascending prices. The first and last rows are left to the boundary conditions.
///
/// A time-dependent operator reads the process, and so its local volatility, at every price whenever its time is set.
/// The other kind has constant coefficients: σ is the Black volatility to `residualTime` at the spot, √(w(T, S₀)/T), so
/// that the option's whole life has the variance of the surface; r and r − q are the instantaneous rates at
/// `residualTime`, and ν = r − q − σ²/2.
TridiagonalOperator makeBSMOperator(const boost::shared_ptr<GeneralizedBlackScholesProcess>& process,
                                    const Array& prices, Time residualTime, bool timeDependent);

} // namespace Zantor
