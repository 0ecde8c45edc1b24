/*
 * Tries a step along the direction and shortens it until the cost has fallen far enough. The
 * trials share one result, which each of them overwrites and the comparisons read. The problem's
 * point and function value are the fixed reference, so the caller must set them beforehand and
 * store the outcome itself.
 */
#include "zt/math/optimization/linesearch.hpp"

#include "zt/errors.hpp"

#include <algorithm>

namespace Zantor {

namespace {

/// Far more than any factor that shortens the step needs; one that does not would never end.
constexpr Size maxReductions = 10'000;

} // namespace

ArmijoLineSearch::ArmijoLineSearch(Real alpha, Real beta) : alpha_(alpha), beta_(beta) {
    ZT_REQUIRE(alpha > 0.0 && alpha < 1.0, "Armijo alpha (" << alpha << ") must lie strictly between 0 and 1");
    ZT_REQUIRE(beta > 0.0 && beta < 1.0, "Armijo beta (" << beta << ") must lie strictly between 0 and 1");
}

LineSearch::Result ArmijoLineSearch::operator()(Problem& problem, const EndCriteria& endCriteria,
                                                const Array& direction, Real descent, Real initialStep) const {
    Result result{.step = 0.0, .point = {}, .value = 0.0, .gradient = Array(direction.size()), .succeeded = true};
    // Each trial starts afresh from the problem's current point. The step recorded is the one
    // `tryUpdate` returns, and the next reduction multiplies that.
    const auto tryStep = [&](Real step) {
        result.point = problem.currentValue();
        const std::optional<Real> admissible = problem.constraint().tryUpdate(result.point, direction, step);
        ZT_REQUIRE(admissible, "can't update linesearch");
        result.step = *admissible;
        result.value = problem.value(result.point);
    };
    const auto change = [&] { return result.value - problem.functionValue(); };
    // With alpha 0.05, step 1 and descent 4 this is −0.2: the cost must fall by at least 0.2.
    const auto requiredChange = [&] { return -(result.step * alpha_ * descent); };

    tryStep(initialStep);
    bool shrink = change() > requiredChange();
    for (Size reductions = 1; shrink && result.succeeded; ++reductions) {
        // Must be read before `tryStep` overwrites the value.
        const Real lastChange = change();
        tryStep(result.step * beta_);
        problem.countGradient();
        // The step sought is the first good one after a bad one.
        shrink = change() > requiredChange() || lastChange <= requiredChange() / beta_;
        // With a limit of 100, the 99th reduction can still succeed, but the 100th ends the search
        // as failed.
        result.succeeded = reductions < std::min(endCriteria.maxIterations(), maxReductions);
    }
    problem.gradient(result.gradient, result.point);
    return result;
}

} // namespace Zantor
