#pragma once

#include "zt/types.hpp"

namespace Zantor {

/// By how much the rate implied by a futures price (100 less the rate in percent) exceeds the forward rate from `t` to
/// `T`, in the Hull-White model with volatility `sigma` and mean reversion `a`. No argument may be negative; a = 0 and
/// T = t give the limits.
Rate hullWhiteConvexityBias(Real futuresPrice, Time t, Time T, Real sigma, Real a);

} // namespace Zantor
