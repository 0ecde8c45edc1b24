/*
 * Evaluates the alpha forms: the base class checks the index and scales the time by alpha, and the
 * subclass supplies the curve.
 */
#include "zt/models/marketmodels/calibration/alphaform.hpp"

#include "zt/errors.hpp"

#include <cmath>
#include <numbers>

namespace Zantor {

Real AlphaForm::operator()(Size i) const {
    ZT_REQUIRE_INDEX(i, times_.size(), "the number of times",
                     "index (" << i << ") must be less than number of times (" << times_.size() << ")");
    return multiplier(alpha_ * times_[i]);
}

Real AlphaFormInverseLinear::multiplier(Real x) const {
    return 1.0 / (1.0 + x);
}

// At x = 1 this is √(1 − π/4) ≈ 0.463.
Real AlphaFormLinearHyperbolic::multiplier(Real x) const {
    return std::sqrt(1.0 + x * (std::atan(x) - std::numbers::pi / 2.0));
}

} // namespace Zantor
