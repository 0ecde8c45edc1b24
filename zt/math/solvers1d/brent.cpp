/*
 * Holds the state of Brent's root search between function calls. `advance` first restores the
 * bracket from the value just set, then tests for convergence and moves `best_` to a new trial
 * point, whose value must be set before the next call.
 */
#include "zt/math/solvers1d/brent.hpp"

#include <algorithm>

namespace Zantor::detail {

// The bracket starts with the end whose value differs in sign from the start's.
BrentIteration::BrentIteration(const RootSearch& search, Real start, Real valueAtStart)
    : accuracy_(search.accuracy), best_{start, valueAtStart},
      previous_(search.fxMin * valueAtStart < 0.0 ? Point{search.xMin, search.fxMin}
                                                  : Point{search.xMax, search.fxMax}),
      opposite_(previous_), step_(start - opposite_.x), stepBefore_(step_) {}

bool BrentIteration::advance() {
    // The trial landed on the same side as `opposite_`, so the point before it lies across the
    // root.
    if ((best_.f > 0.0 && opposite_.f > 0.0) || (best_.f < 0.0 && opposite_.f < 0.0)) {
        opposite_ = previous_;
        step_ = stepBefore_ = best_.x - previous_.x;
    }
    // Keeps the smaller function value in `best_`.
    if (std::fabs(opposite_.f) < std::fabs(best_.f)) {
        previous_ = best_;
        best_ = opposite_;
        opposite_ = previous_;
    }

    const Real tolerance = 2.0 * machineEpsilon * std::fabs(best_.x) + 0.5 * accuracy_;
    const Real halfWidth = (opposite_.x - best_.x) / 2.0;
    if (std::fabs(halfWidth) <= tolerance || close(best_.f, 0.0))
        return false;

    const std::optional<Real> interpolated = interpolatedStep(halfWidth, tolerance);
    // A bisection resets both remembered steps, so later interpolations are measured against it.
    stepBefore_ = interpolated ? step_ : halfWidth;
    step_ = interpolated.value_or(halfWidth);

    previous_ = best_;
    // Moves at least `tolerance` towards `opposite_`, so that the search can't stall on tiny
    // steps.
    best_.x += std::fabs(step_) > tolerance ? step_ : std::copysign(tolerance, halfWidth);
    return true;
}

/// The step p/q, provided that it stays within three quarters of the bracket and halves the step before last.
std::optional<Real> BrentIteration::interpolatedStep(Real halfWidth, Real tolerance) const {
    if (!(std::fabs(stepBefore_) >= tolerance && std::fabs(previous_.f) > std::fabs(best_.f)))
        return std::nullopt;

    const Real s = best_.f / previous_.f;
    Real p = 2.0 * halfWidth * s;
    Real q = 1.0 - s;
    if (!close(previous_.x, opposite_.x)) {
        // Three distinct points: inverse quadratic interpolation replaces the secant.
        const Real t = previous_.f / opposite_.f;
        const Real r = best_.f / opposite_.f;
        p = s * (2.0 * halfWidth * t * (t - r) - (best_.x - previous_.x) * (r - 1.0));
        q = (t - 1.0) * (r - 1.0) * (s - 1.0);
    }
    // Moves the sign into q, leaving p non-negative for the comparison.
    if (p > 0.0)
        q = -q;
    p = std::fabs(p);

    // A step away from `opposite_` makes the first bound negative and is refused.
    if (2.0 * p < std::min(3.0 * halfWidth * q - std::fabs(tolerance * q), std::fabs(stepBefore_ * q)))
        return p / q;
    return std::nullopt;
}

} // namespace Zantor::detail
