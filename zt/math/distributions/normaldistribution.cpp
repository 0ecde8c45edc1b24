#include "zt/math/distributions/normaldistribution.hpp"

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"

#include <cmath>
#include <limits>
#include <numbers>

namespace Zantor {

namespace {

constexpr NormalDistribution standardDensity;

/// e^x is a normal double from here on.
constexpr Real lowestNormalExponent = -708.0;
/// ln(1/√(2π)).
constexpr Real logOfOneOverRootTwoPi = -0.91893853320467274178;

Real checkedSigma(Real sigma) {
    ZT_REQUIRE(sigma > 0.0, "sigma must be greater than 0.0 (" << sigma << " not allowed)");
    return sigma;
}

/// N(z) ≈ −n(z)/z · (1 − 1/z² + 1·3/z⁴ − …) for very negative z, summed in pairs of terms for as long as they shrink.
Real lowerTail(Real z) {
    const Real zSquared = z * z;
    Real sum = 1.0;
    Real factor = 1.0;
    Real previous = maxReal;
    for (Real i = 1.0;; ++i) {
        const Real odd = (4.0 * i - 3.0) / zSquared;
        const Real even = odd * (4.0 * i - 1.0) / zSquared;
        const Real pair = factor * (odd - even);
        sum -= pair;
        factor *= even;
        const Real magnitude = std::fabs(pair);
        if (!(magnitude < previous && magnitude >= std::fabs(sum * machineEpsilon)))
            return -standardDensity(z) / z * sum;
        previous = magnitude;
    }
}

Real lowerTailQuantile(Real probability) {
    const Real q = std::sqrt(-2.0 * std::log(probability));
    // clang-format off
    const Real numerator = ((((-7.784894002430293e-03 * q - 3.223964580411365e-01) * q - 2.400758277161838e+00) * q
                             - 2.549732539343734e+00) * q + 4.374664141464968e+00) * q + 2.938163982698783e+00;
    const Real denominator = (((7.784695709041462e-03 * q + 3.224671290700398e-01) * q + 2.445134137142996e+00) * q
                              + 3.754408661907416e+00) * q + 1.0;
    // clang-format on
    return numerator / denominator;
}

} // namespace

Real ErrorFunction::operator()(Real x) const {
    return std::fabs(x) >= 6.0 ? std::copysign(1.0 - machineEpsilon, x) : std::erf(x);
}

NormalDistribution::NormalDistribution(Real average, Real sigma)
    : average_(average), sigma_(checkedSigma(sigma)), normalization_(oneOverRootTwoPi / sigma),
      twiceVariance_(2.0 * sigma * sigma) {}

Real NormalDistribution::operator()(Real x) const {
    const Real deviation = x - average_;
    const Real square = deviation * deviation;
    // The exponent is −d²/(2σ²) while both squares are normal doubles. Beyond, where a square overflows or underflows
    // though the ratio need not, it is −z²/2 with z = d/σ.
    Real exponent;
    if (std::isnormal(square) && std::isnormal(twiceVariance_)) {
        exponent = -square / twiceVariance_;
    } else {
        const Real z = deviation / sigma_;
        exponent = -0.5 * (z * z);
    }
    Real density;
    if (exponent >= lowestNormalExponent) {
        // Below the normal doubles, 1/σ overflows though the density need not: then the exponential is divided by σ.
        density = std::isfinite(normalization_) ? normalization_ * std::exp(exponent)
                                                : oneOverRootTwoPi * std::exp(exponent) / sigma_;
    } else {
        // e^exponent leaves the normal doubles, though a small σ can keep the density in them: the logarithm of the
        // scale joins the exponent.
        density = std::exp(exponent + (logOfOneOverRootTwoPi - std::log(sigma_)));
    }
    // Below the normal doubles a density keeps too few digits to be told from none.
    return density < std::numeric_limits<Real>::min() ? 0.0 : density;
}

CumulativeNormalDistribution::CumulativeNormalDistribution(Real average, Real sigma)
    : average_(average), sigma_(checkedSigma(sigma)) {}

Real CumulativeNormalDistribution::operator()(Real x) const {
    const Real z = (x - average_) / sigma_;
    const Real probability = 0.5 * (1.0 + ErrorFunction()(z * (std::numbers::sqrt2 / 2.0)));
    return probability <= 1.0e-8 ? lowerTail(z) : probability;
}

Real CumulativeNormalDistribution::derivative(Real x) const {
    return NormalDistribution(average_, sigma_)(x);
}

InverseCumulativeNormal::InverseCumulativeNormal(Real average, Real sigma)
    : average_(average), sigma_(checkedSigma(sigma)) {}

Real InverseCumulativeNormal::tail_value(Real x) {
    if (x <= 0.0 || x >= 1.0) {
        if (std::isfinite(x) && closeToEither(x, 1.0))
            return maxReal;
        ZT_REQUIRE(std::fabs(x) < machineEpsilon, "InverseCumulativeNormal(" << x << ") undefined: must be 0 < x < 1");
        return -maxReal;
    }
    return x < lowPoint ? lowerTailQuantile(x) : -lowerTailQuantile(1.0 - x);
}

} // namespace Zantor
