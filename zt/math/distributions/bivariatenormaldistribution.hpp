#pragma once

#include "zt/math/integrals/gaussianquadratures.hpp"

namespace Zantor {

/// P(X ≤ x, Y ≤ y) for standard normal variables with correlation ρ, to double precision, by Genz's method
/// ("Numerical computation of rectangular bivariate and trivariate normal and t probabilities", 2004).
class BivariateCumulativeNormalDistributionWe04DP {
public:
    /// Fails unless −1 ≤ `rho` ≤ 1.
    explicit BivariateCumulativeNormalDistributionWe04DP(Real rho);

    Real operator()(Real x, Real y) const;

private:
    Real excessOverIndependence(Real x, Real y) const;
    Real shortfallFromComonotonicity(Real x, Real y) const;

    Real rho_;
    TabulatedGaussLegendre quadrature_;
};

} // namespace Zantor
