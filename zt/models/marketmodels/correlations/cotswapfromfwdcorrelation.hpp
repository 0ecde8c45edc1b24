#pragma once

#include "zt/models/marketmodels/correlations/piecewiseconstantcorrelation.hpp"

namespace Zantor {

class CurveState;

/// The correlation of the displaced coterminal swap rates that a correlation ρ of forwards implies when the forwards
/// are equally volatile: that of the covariance ZρZᵀ, with the zed matrix Z frozen at the given state.
class CotSwapFromFwdCorrelation : public PiecewiseConstantCorrelation {
public:
    CotSwapFromFwdCorrelation(const PiecewiseConstantCorrelation& fwdCorr, const CurveState& curveState,
                              Spread displacement);
};

} // namespace Zantor
