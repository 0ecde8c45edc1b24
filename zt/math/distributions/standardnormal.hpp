#pragma once

#include "zt/math/distributions/normaldistribution.hpp"

#include <cmath>
#include <numbers>

namespace Zantor {

/// N(x) for the pricing formulas. Unlike `CumulativeNormalDistribution` it reaches exactly 1, so that a certain payment
/// is worth exactly its amount, and it keeps full relative precision below the mean.
inline Real normalCdf(Real x) {
    return 0.5 * std::erfc(x * (-0.5 * std::numbers::sqrt2));
}

/// n(x).
inline constexpr NormalDistribution normalPdf;

/// e^exponent·N(x) and e^exponent·n(x), accurate also where the first factor overflows and the second underflows,
/// as in the reflected terms of barrier formulas at low volatility.
Real expTimesNormalCdf(Real exponent, Real x);
Real expTimesNormalPdf(Real exponent, Real x);

} // namespace Zantor
