#pragma once

#include "zt/errors.hpp"
#include "zt/types.hpp"

#include <cmath>

namespace Zantor {

class GammaFunction {
public:
    /// ln Γ(x), for a positive `x`.
    Real logValue(Real x) const {
        ZT_REQUIRE(x > 0.0, "positive argument required");
        return std::lgamma(x);
    }
};

} // namespace Zantor
