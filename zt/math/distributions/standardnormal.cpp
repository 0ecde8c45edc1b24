#include "zt/math/distributions/standardnormal.hpp"

namespace Zantor {

Real expTimesNormalPdf(Real exponent, Real x) {
    return std::exp(exponent - 0.5 * x * x) * std::numbers::inv_sqrtpi / std::numbers::sqrt2;
}

Real expTimesNormalCdf(Real exponent, Real x) {
    constexpr Real farTail = -25.0;
    if (x > farTail)
        return std::exp(exponent) * normalCdf(x);

    // Laplace's continued fraction for Mills' ratio; eight levels give full precision this far out.
    Real inverseRatio = -x;
    for (int level = 8; level > 0; --level)
        inverseRatio = -x + level / inverseRatio;
    return expTimesNormalPdf(exponent, x) / inverseRatio;
}

} // namespace Zantor
