#pragma once

#include "zt/types.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace Zantor {

namespace detail {

inline bool closeRelativeTo(Real scale, Real x, Real y, Size n) {
    if (x == y)
        return true;
    const Real difference = std::fabs(x - y);
    const Real tolerance = static_cast<Real>(n) * machineEpsilon;
    return x * y == 0.0 ? difference < tolerance * tolerance : difference <= tolerance * scale;
}

} // namespace detail

/// Whether |x − y| is within n·ε of both |x| and |y|. Against zero the test is absolute: |x − y| < (n·ε)².
inline bool close(Real x, Real y, Size n = 42) {
    return detail::closeRelativeTo(std::min(std::fabs(x), std::fabs(y)), x, y, n);
}

/// Like `close`, but within n·ε of either |x| or |y|.
inline bool closeToEither(Real x, Real y, Size n = 42) {
    return detail::closeRelativeTo(std::max(std::fabs(x), std::fabs(y)), x, y, n);
}

/// Whether `x` and `y` are the same number to the bit, telling −0 from +0.
inline bool sameBits(Real x, Real y) {
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
}

} // namespace Zantor
