#pragma once

#include "zt/math/distributions/normaldistribution.hpp"

namespace Zantor {

/// N(x) and n(x).
inline constexpr CumulativeNormalDistribution normalCdf;
inline constexpr NormalDistribution normalPdf;

/// e^exponent·N(x) and e^exponent·n(x), accurate also where the first factor overflows and the second underflows,
/// as in the reflected terms of barrier formulas at low volatility.
Real expTimesNormalCdf(Real exponent, Real x);
Real expTimesNormalPdf(Real exponent, Real x);

} // namespace Zantor
