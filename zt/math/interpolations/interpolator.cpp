/*
 * Builds the interpolation that a stored scheme choice stands for. Each case passes the caller's
 * nodes on, and the two cubic ones pass `settings_` too.
 */
#include "zt/math/interpolations/interpolator.hpp"

#include "zt/errors.hpp"
#include "zt/math/interpolations/flatinterpolation.hpp"
#include "zt/math/interpolations/linearinterpolation.hpp"
#include "zt/math/interpolations/loginterpolation.hpp"

namespace Zantor {

Interpolation Interpolator::interpolate(std::span<const Real> x, std::span<const Real> y) const {
    switch (scheme_) {
    case Scheme::BackwardFlat: return BackwardFlatInterpolation(x, y);
    case Scheme::ForwardFlat: return ForwardFlatInterpolation(x, y);
    case Scheme::Linear: return LinearInterpolation(x, y);
    case Scheme::LogLinear: return LogLinearInterpolation(x, y);
    case Scheme::Cubic: return CubicInterpolation(x, y, settings_);
    case Scheme::LogCubic: return LogCubicInterpolation(x, y, settings_);
    }
    // Reached only when `scheme_` holds no listed enumerator, as after a cast from an integer.
    ZT_FAIL("unknown scheme");
}

} // namespace Zantor
