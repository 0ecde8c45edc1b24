#pragma once

#include "zt/math/matrixutilities/tridiagonaloperator.hpp"

namespace Zantor {

class GeneralizedBlackScholesProcess;

/// How the coefficients of the operator below follow the process.
enum class BSMCoefficients {
    /// Constant: σ is the Black volatility to `residualTime` at the spot, √(w(T, S₀)/T), so that the option's whole
    /// life has the variance of the surface; r and r − q are the instantaneous rates at `residualTime`.
    Frozen,
    /// The rates of `Frozen`, and in each time step the forward variance at the spot over that step,
    /// σ² = (w(t, S₀) − w(t − dt, S₀))/dt: the whole life has the variance of the surface, and each part of it its
    /// own share, as early exercise needs. It fails where the variance falls with time.
    StepForwardVariance,
    /// The volatility of `Frozen`, and in each time step the forward rates of the curves over that step,
    /// r = ln(P(t − dt)/P(t))/dt for the risk-free and for the dividend curve: the rates that a European option sees
    /// on curves that are not flat in time, and early exercise on them.
    StepForwardRates,
    /// The forward rates of `StepForwardRates` and the forward variance of `StepForwardVariance` in each time step.
    StepForward,
    /// The process, and so its local volatility, is read at every price whenever the time is set.
    Local,
};

/// How the operator below takes its differences, beyond the central ones.
struct BSMDifferences {
    /// A row whose cell Péclet number |ν|·Δy/σ² passes 1, where central differences would give a neighbour a negative
    /// weight, moves the price by one cell in the direction of the drift alone, at the rate that keeps the forward
    /// exact: every weight stays positive, at the cost of a diffusion of about |r − q|·Δy in place of σ².
    bool monotone = false;
    /// The central rows take the drift that grows the price itself at exactly r − q, in place of ν, whose differences
    /// grow it faster by about (ν/6 + σ²/24)·Δy² a year: over a long life on wide cells, a bias in the forward.
    bool keepForward = false;
};

/// Minus the Black-Scholes-Merton operator ½σ²·∂²/∂y² + ν·∂/∂y − r in y = ln S, with ν = r − q − σ²/2, by central
/// differences on the given ascending prices, or as `differences` asks. The first and last rows are left to the
/// boundary conditions.
TridiagonalOperator makeBSMOperator(const boost::shared_ptr<GeneralizedBlackScholesProcess>& process,
                                    const Array& prices, Time residualTime, BSMCoefficients coefficients,
                                    BSMDifferences differences);

} // namespace Zantor
