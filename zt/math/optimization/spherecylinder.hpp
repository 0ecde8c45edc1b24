#pragma once

#include "zt/types.hpp"

#include <array>
#include <vector>

namespace Zantor {

/// Finds the point closest to a target (z1, z2, z3) on the curve where the sphere of radius `r` about the origin meets
/// the cylinder of radius `s` whose axis is parallel to the third axis and passes through (`alpha`, 0). Only points
/// whose second and third coordinates are not negative count. `zweight` weighs the squared error of the third one.
class SphereCylinderOptimizer {
public:
    using Point = std::array<Real, 3>;

    /// `r` and `alpha` must be positive.
    SphereCylinderOptimizer(Real r, Real s, Real alpha, Real z1, Real z2, Real z3, Real zweight = 1.0);

    bool intersectionNonEmpty() const { return intersectionNonEmpty_; }

    /// A first approximation: the target moved radially onto the cylinder, then along its axis onto the sphere; the end
    /// of the curve when that misses the sphere, or when the target lies on the axis.
    Point projectOntoIntersection() const;
    /// By a golden-section search over the first coordinate, from the projection.
    Point closestPoint(Size maxIterations, Real tolerance) const;
    /// The error of the point of the curve whose first coordinate is `x1`.
    Real weightedSquaredDistance(Real x1) const;

private:
    Point pointAt(Real x1) const;

    Real r_, s_, alpha_;
    Point target_;
    Real zweight_;
    Real minX1_, maxX1_; ///< The range of the first coordinate on the curve.
    bool intersectionNonEmpty_;
};

/// The closest point, or the projection when `maxIterations` is 0. Fails when the two surfaces do not meet, when
/// `s` is negative or `tolerance` is not positive, and when `r`, `s`, `alpha`, the target or `tolerance` is not finite.
std::vector<Real> sphereCylinderOptimizerClosest(Real r, Real s, Real alpha, Real z1, Real z2, Real z3,
                                                 Natural maxIterations, Real tolerance, Real finalWeight = 1.0);

} // namespace Zantor
