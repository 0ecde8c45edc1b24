#pragma once

#include "zt/types.hpp"

namespace Zantor {

/// erf(x). From |x| = 6 on it stays one machine epsilon short of ±1.
class ErrorFunction {
public:
    Real operator()(Real x) const;
};

/// The normal density. It is exactly 0 where its value falls below the normal doubles, about 2.2e-308, and in range
/// at every `sigma` at which the density itself is.
class NormalDistribution {
public:
    constexpr NormalDistribution() = default;
    /// Fails unless `sigma` is positive.
    NormalDistribution(Real average, Real sigma);

    Real operator()(Real x) const;

private:
    static constexpr Real oneOverRootTwoPi = 0.3989422804014327;

    Real average_ = 0.0;
    Real sigma_ = 1.0;
    Real normalization_ = oneOverRootTwoPi;
    Real twiceVariance_ = 2.0;
};

/// The normal distribution function. An asymptotic series keeps its relative accuracy far into the lower tail, as far
/// as the density stays among the normal doubles.
class CumulativeNormalDistribution {
public:
    constexpr CumulativeNormalDistribution() = default;
    /// Fails unless `sigma` is positive.
    CumulativeNormalDistribution(Real average, Real sigma);

    Real operator()(Real x) const;
    /// The density.
    Real derivative(Real x) const;

private:
    Real average_ = 0.0;
    Real sigma_ = 1.0;
};

/// The normal quantile by Acklam's rational approximation, with a relative error below 1.15e-9. Simulated paths
/// depend on its exact values, so it is not refined. 0 and 1 give ∓`maxReal`; probabilities beyond them fail.
class InverseCumulativeNormal {
public:
    constexpr InverseCumulativeNormal() = default;
    /// Fails unless `sigma` is positive.
    InverseCumulativeNormal(Real average, Real sigma);

    Real operator()(Real x) const { return average_ + sigma_ * standard_value(x); }

    /// The quantile of the standard distribution. Inline, since a simulation calls it for every variate.
    static Real standard_value(Real x) {
        if (x < lowPoint || x > highPoint)
            return tail_value(x);
        const Real q = x - 0.5;
        const Real r = q * q;
        // clang-format off
        const Real numerator = ((((-3.969683028665376e+01 * r + 2.209460984245205e+02) * r - 2.759285104469687e+02) * r
                                 + 1.383577518672690e+02) * r - 3.066479806614716e+01) * r + 2.506628277459239e+00;
        const Real denominator = ((((-5.447609879822406e+01 * r + 1.615858368580409e+02) * r - 1.556989798598866e+02) * r
                                   + 6.680131188771972e+01) * r - 1.328068155288572e+01) * r + 1.0;
        // clang-format on
        return numerator * q / denominator;
    }

    /// The same, for probabilities outside [0.02425, 0.97575].
    static Real tail_value(Real x);

private:
    static constexpr Real lowPoint = 0.02425;
    static constexpr Real highPoint = 0.97575;

    Real average_ = 0.0;
    Real sigma_ = 1.0;
};

} // namespace Zantor
