#pragma once

#include "zt/math/interpolations/cubicinterpolation.hpp"

namespace Zantor {

/// Linear to the left of node `switchIndex`, and from that node on the cubic fitted through all the nodes.
class MixedLinearCubicInterpolation : public Interpolation {
public:
    MixedLinearCubicInterpolation(std::span<const Real> x, std::span<const Real> y, Size switchIndex,
                                  const CubicInterpolation::Settings& settings = {});
};

} // namespace Zantor
