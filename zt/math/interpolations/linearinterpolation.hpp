#pragma once

#include "zt/math/interpolations/interpolation.hpp"

namespace Zantor {

/// Straight lines between the nodes; outside them the end segments are prolonged.
class LinearInterpolation : public Interpolation {
public:
    LinearInterpolation(std::span<const Real> x, std::span<const Real> y);
};

} // namespace Zantor
