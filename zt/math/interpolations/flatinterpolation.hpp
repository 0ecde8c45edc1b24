#pragma once

#include "zt/math/interpolations/interpolation.hpp"

namespace Zantor {

/// A step function that takes y[i+1] on (x[i], x[i+1]], and the end values outside the nodes.
class BackwardFlatInterpolation : public Interpolation {
public:
    BackwardFlatInterpolation(std::span<const Real> x, std::span<const Real> y);
};

/// A step function that takes y[i] on [x[i], x[i+1]), and the end values outside the nodes.
class ForwardFlatInterpolation : public Interpolation {
public:
    ForwardFlatInterpolation(std::span<const Real> x, std::span<const Real> y);
};

} // namespace Zantor
