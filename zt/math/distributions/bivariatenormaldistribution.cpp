#include "zt/math/distributions/bivariatenormaldistribution.hpp"

#include "zt/errors.hpp"
#include "zt/math/distributions/normaldistribution.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zantor {

namespace {

constexpr CumulativeNormalDistribution N;
constexpr Real twoPi = 2.0 * std::numbers::pi;
constexpr Real negligibleExponent = -100.0;
/// The deviations beyond which a standard normal variable is certainly below, or certainly above, to double precision:
/// N(−40) is 0 and N(40) the double nearest 1 below it.
constexpr Real certain = 40.0;

Size quadratureOrder(Real rho) {
    if (std::fabs(rho) < 0.3)
        return 6;
    return std::fabs(rho) < 0.75 ? 12 : 20;
}

} // namespace

BivariateCumulativeNormalDistributionWe04DP::BivariateCumulativeNormalDistributionWe04DP(Real rho)
    : rho_(rho), quadrature_(quadratureOrder(rho)) {
    ZT_REQUIRE(rho >= -1.0, "rho must be >= -1.0 (" << rho << " not allowed)");
    ZT_REQUIRE(rho <= 1.0, "rho must be <= 1.0 (" << rho << " not allowed)");
}

Real BivariateCumulativeNormalDistributionWe04DP::operator()(Real x, Real y) const {
    // NaN goes through, as the formulas pass it. Beyond, the probability is the other variable's, or 0; the formulas
    // below would square such deviations out of range.
    if (std::isnan(x) || std::isnan(y))
        return x + y;
    if (x <= -certain || y <= -certain)
        return 0.0;
    if (x >= certain)
        return N(y);
    if (y >= certain)
        return N(x);
    // The formulas are exact to about 1e-16 absolutely: a probability that small may come out below 0, and is then 0.
    if (std::fabs(rho_) < 0.925)
        return std::max(N(x) * N(y) + excessOverIndependence(x, y), 0.0);
    if (rho_ > 0.0)
        return std::max(N(std::min(x, y)) - shortfallFromComonotonicity(x, y), 0.0);

    // P(−y < X ≤ x), from the lower tail, where N is most precise.
    Real countermonotonic = 0.0;
    if (y > -x)
        countermonotonic = x > 0.0 ? N(y) - N(-x) : N(x) - N(-y);
    return std::max(countermonotonic + shortfallFromComonotonicity(x, -y), 0.0);
}

/// Plackett's integral of the density over the correlation, from 0 to ρ, with the substitution r = sin θ.
Real BivariateCumulativeNormalDistributionWe04DP::excessOverIndependence(Real x, Real y) const {
    if (rho_ == 0.0)
        return 0.0;
    const Real angle = std::asin(rho_);
    const Real halfSquares = (x * x + y * y) / 2.0;
    const Real sum = quadrature_([&](Real t) {
        const Real r = std::sin((1.0 - t) * angle / 2.0);
        return std::exp((r * x * y - halfSquares) / (1.0 - r * r));
    });
    return sum * angle / (2.0 * twoPi);
}

/// The same integral from |ρ| to 1, with s = √(1 − r²). Its integrand is nearly singular, so three terms of its
/// expansion in s² are integrated exactly and only the remainder by quadrature.
Real BivariateCumulativeNormalDistributionWe04DP::shortfallFromComonotonicity(Real x, Real y) const {
    const Real aSquared = (1.0 - rho_) * (1.0 + rho_);
    if (aSquared == 0.0)
        return 0.0;
    const Real a = std::sqrt(aSquared);
    const Real b = std::fabs(x - y);
    const Real bSquared = b * b;
    const Real xy = x * y;
    const Real c = (4.0 - xy) / 8.0;
    const Real d = (12.0 - xy) / 16.0;
    const auto exponentAt = [&](Real sSquared) { return -(bSquared / sSquared + xy) / 2.0; };

    Real expansion = 0.0;
    const Real common = c * (1.0 - d * bSquared / 5.0) / 3.0;
    if (const Real exponent = exponentAt(aSquared); exponent > negligibleExponent)
        expansion = a * std::exp(exponent) * (1.0 - common * (bSquared - aSquared) + c * d * aSquared * aSquared / 5.0);
    if (xy > negligibleExponent)
        expansion -= std::exp(-xy / 2.0) * std::sqrt(twoPi) * N(-b / a) * b * (1.0 - common * bSquared);

    const Real remainder = quadrature_([&](Real t) {
        const Real s = (1.0 - t) * a / 2.0;
        const Real sSquared = s * s;
        const Real exponent = exponentAt(sSquared);
        if (!(exponent > negligibleExponent))
            return 0.0;
        const Real r = std::sqrt(1.0 - sSquared);
        const Real exact = std::exp(-xy * (1.0 - r) / (2.0 * (1.0 + r))) / r;
        return std::exp(exponent) * (exact - (1.0 + c * sSquared * (1.0 + d * sSquared)));
    });
    return (expansion + remainder * a / 2.0) / twoPi;
}

} // namespace Zantor
