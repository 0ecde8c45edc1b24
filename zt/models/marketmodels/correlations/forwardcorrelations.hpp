#pragma once

#include "zt/models/marketmodels/correlations/piecewiseconstantcorrelation.hpp"

namespace Zantor {

/// The correlations at time t of the rates that have not fixed before it:
/// ρᵢⱼ = L + (1 − L)·exp(−β·|(Tᵢ − t)^γ − (Tⱼ − t)^γ|). L and γ must lie in [0, 1], β be positive and t finite.
Matrix exponentialCorrelations(const std::vector<Time>& rateTimes, Real longTermCorr, Real beta, Real gamma, Time t);

/// Each period has the exponential correlations at its midpoint, and none may end after the last fixing.
///
/// With γ = 1 it is instead the time-homogeneous correlation of those at time 0, and the periods must end at the
/// fixings, as they do when `periodEnds` is empty.
class ExponentialForwardCorrelation : public PiecewiseConstantCorrelation {
public:
    ExponentialForwardCorrelation(const std::vector<Time>& rateTimes, Real longTermCorr, Real beta, Real gamma,
                                  std::vector<Time> periodEnds = {});
};

/// The correlation of two rates depends only on how many periods each has left: at every fixing the given matrix moves
/// one place down its diagonal. It must be a correlation matrix up to rounding, or one's lower triangle with zeros
/// above the diagonal.
class TimeHomogeneousForwardCorrelation : public PiecewiseConstantCorrelation {
public:
    TimeHomogeneousForwardCorrelation(const Matrix& fwdCorrelation, std::vector<Time> rateTimes);
};

} // namespace Zantor
