#pragma once

#include "zt/math/interpolations/interpolation.hpp"

#include <vector>

namespace Zantor {

/// A piecewise cubic with a continuous first derivative: on interval i, with d = x − x[i], it is
/// y[i] + a[i]·d + b[i]·d² + c[i]·d³. The schemes differ in how they choose the derivatives at the nodes.
/// Outside the nodes the end cubics are prolonged.
class CubicInterpolation : public Interpolation {
public:
    /// All but `Spline` are local, ignore the end conditions and give the straight line through two nodes.
    enum DerivativeApprox : Integer {
        Spline = 0,      ///< The second derivative is continuous too.
        FourthOrder = 3, ///< Not available.
        Parabolic,       ///< From the parabola through three nodes.
        FritschButland,  ///< A weighted harmonic mean of the neighbouring slopes.
        Akima,           ///< Not for three nodes.
        Kruger           ///< The harmonic mean of the neighbouring slopes.
    };

    enum BoundaryCondition : Integer {
        NotAKnot,         ///< The two end intervals share one cubic. Needs three nodes.
        FirstDerivative,  ///< Takes the end's value.
        SecondDerivative, ///< Takes the end's value.
        Periodic,         ///< f′ and f″ agree at the two ends. Both ends, at least three nodes, equal end values.
        Lagrange          ///< The slope of the cubic through the four end nodes.
    };

    /// The defaults give the natural spline.
    struct Settings {
        DerivativeApprox approximation = Spline;
        bool monotonic = false; ///< Applies Hyman's filter, so that monotone data give a monotone curve.
        BoundaryCondition leftCondition = SecondDerivative;
        Real leftValue = 0.0;
        BoundaryCondition rightCondition = SecondDerivative;
        Real rightValue = 0.0;
    };

    /// The natural spline.
    CubicInterpolation(std::span<const Real> x, std::span<const Real> y);
    CubicInterpolation(std::span<const Real> x, std::span<const Real> y, const Settings& settings);

    /// For each interval, the integral up to its start.
    const std::vector<Real>& primitiveConstants() const;
    const std::vector<Real>& aCoefficients() const;
    const std::vector<Real>& bCoefficients() const;
    const std::vector<Real>& cCoefficients() const;
    /// For each node, whether the filter changed its derivative.
    const std::vector<bool>& monotonicityAdjustments() const;
};

} // namespace Zantor
