#pragma once

#include "zt/math/interpolations/cubicinterpolation.hpp"

namespace Zantor {

/// The exponential of the linear interpolation of ln y. Fails unless every y is positive; has no primitive.
class LogLinearInterpolation : public Interpolation {
public:
    LogLinearInterpolation(std::span<const Real> x, std::span<const Real> y);
};

/// The exponential of a cubic interpolation of ln y. Fails unless every y is positive; has no primitive.
class LogCubicInterpolation : public Interpolation {
public:
    LogCubicInterpolation(std::span<const Real> x, std::span<const Real> y,
                          const CubicInterpolation::Settings& settings = {});
};

} // namespace Zantor
