#pragma once

#include "zt/types.hpp"

#include <cmath>

namespace Zantor {

/// ∫₀ᵗ e^(−a·s) ds = (1 − e^(−a·t)) / a, to full precision for every speed `a`, including its limit t at a = 0.
inline Real decayIntegral(Real a, Time t) {
    const Real exponent = a * t;
    return std::abs(exponent) < machineEpsilon ? t : -std::expm1(-exponent) / a;
}

} // namespace Zantor
