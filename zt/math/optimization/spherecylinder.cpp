/*
 * Reduces the search for the closest point to one dimension: the first coordinate fixes the other
 * two, the second through the cylinder and the third through the sphere. The constructor works out
 * the range of that coordinate, the projection supplies a starting value inside it, and a
 * golden-section search refines it. The free function at the end checks its input, then returns
 * either the projection or the refined point.
 */
#include "zt/math/optimization/spherecylinder.hpp"

#include "zt/errors.hpp"
#include "zt/math/optimization/goldensection.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

/// At the ends of the curve rounding can make a radicand slightly negative.
Real clampedRoot(Real radicand) {
    return std::sqrt(std::max(radicand, 0.0));
}

} // namespace

SphereCylinderOptimizer::SphereCylinderOptimizer(Real r, Real s, Real alpha, Real z1, Real z2, Real z3, Real zweight)
    : r_(r), s_(s), alpha_(alpha), target_{z1, z2, z3}, zweight_(zweight) {
    ZT_REQUIRE(r > 0.0, "sphere must have positive radius");
    ZT_REQUIRE(alpha > 0.0, "cylinder centre must have positive coordinate");

    const Real radius = std::max(s, 0.0);
    // The point of the cylinder's circle nearest to the sphere's axis lies |alpha − radius| from
    // it, so the surfaces meet only if that is within r. For r = 5, s = 3 and alpha = 4 the curve
    // runs from x1 = 1 to 4 + (25 − 25) / 8 = 4.
    intersectionNonEmpty_ = std::fabs(alpha - radius) <= r;
    minX1_ = alpha - radius;
    // The curve ends where the cylinder's circle meets the sphere's equator, unless the circle lies inside it.
    maxX1_ = r > alpha + radius ? alpha + radius : alpha + (r * r - (radius * radius + alpha * alpha)) / (2.0 * alpha);
}

SphereCylinderOptimizer::Point SphereCylinderOptimizer::projectOntoIntersection() const {
    const Real offset = target_[0] - alpha_;
    // A target on the axis makes the divisor 0 and the coordinates NaN. The comparison `rest >=
    // 0.0` is then false, which leads to the fallbacks below.
    const Real scale = s_ / std::sqrt(offset * offset + target_[1] * target_[1]);
    const Real x1 = alpha_ + scale * offset;
    const Real x2 = scale * target_[1];
    if (const Real rest = r_ * r_ - x1 * x1 - x2 * x2; rest >= 0.0)
        return {x1, x2, std::sqrt(rest)};
    if (!intersectionNonEmpty_)
        return {x1, x2, 0.0};
    // When the target's direction misses the sphere, this is where the curve reaches the equator:
    // (4, 3, 0) for r = 5, s = 3 and alpha = 4.
    return {maxX1_, clampedRoot(r_ * r_ - maxX1_ * maxX1_), 0.0};
}

SphereCylinderOptimizer::Point SphereCylinderOptimizer::pointAt(Real x1) const {
    // Both roots are taken as positive, which confines the search to points with no negative
    // second or third coordinate.
    const Real x2 = clampedRoot(s_ * s_ - (x1 - alpha_) * (x1 - alpha_));
    return {x1, x2, clampedRoot(r_ * r_ - x1 * x1 - x2 * x2)};
}

Real SphereCylinderOptimizer::weightedSquaredDistance(Real x1) const {
    const Point point = pointAt(x1);
    const auto squaredError = [&](Size i) { return (point[i] - target_[i]) * (point[i] - target_[i]); };
    return squaredError(0) + squaredError(1) + squaredError(2) * zweight_;
}

SphereCylinderOptimizer::Point SphereCylinderOptimizer::closestPoint(Size maxIterations, Real tolerance) const {
    const auto distance = [this](Real x1) { return weightedSquaredDistance(x1); };
    // A projection that hits the sphere has x1 between the two limits, and one that misses starts
    // at the upper limit, so the search begins within its bracket.
    return pointAt(
        goldenSectionMinimum(distance, minX1_, projectOntoIntersection()[0], maxX1_, tolerance, maxIterations));
}

std::vector<Real> sphereCylinderOptimizerClosest(Real r, Real s, Real alpha, Real z1, Real z2, Real z3,
                                                 Natural maxIterations, Real tolerance, Real finalWeight) {
    ZT_REQUIRE(std::isfinite(r), "sphere radius (" << r << ") must be finite");
    ZT_REQUIRE(std::isfinite(s) && s >= 0.0, "cylinder radius (" << s << ") must be finite and not negative");
    ZT_REQUIRE(std::isfinite(alpha), "cylinder centre (" << alpha << ") must be finite");
    ZT_REQUIRE(std::isfinite(z1) && std::isfinite(z2) && std::isfinite(z3),
               "target (" << z1 << ", " << z2 << ", " << z3 << ") must be finite");
    ZT_REQUIRE(std::isfinite(tolerance) && tolerance > 0.0,
               "tolerance (" << tolerance << ") must be positive and finite");
    // The constructor refuses a radius or an alpha that is not positive.
    const SphereCylinderOptimizer optimizer(r, s, alpha, z1, z2, z3, finalWeight);
    // Has to precede the projection, which would otherwise return a point that is not on both
    // surfaces. With r = 1, s = 1 and alpha = 3 the distance is 2, more than r, and the call
    // fails.
    ZT_REQUIRE(optimizer.intersectionNonEmpty(), "intersection empty so no solution: the sphere of radius R ("
                                                     << r << ") and the cylinder of radius S (" << s
                                                     << ") about Alpha (" << alpha
                                                     << ") meet only where |Alpha - S| is at most R");
    const auto point =
        maxIterations == 0 ? optimizer.projectOntoIntersection() : optimizer.closestPoint(maxIterations, tolerance);
    return {point.begin(), point.end()};
}

} // namespace Zantor
