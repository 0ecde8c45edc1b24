/*
 * Runs one line search after another, storing each accepted point in the problem and asking the
 * derived class for the next direction. The line search reads its start point and function value
 * from the problem, so both must be up to date before each call. The first direction is against
 * the gradient whatever the derived class.
 */
#include "zt/math/optimization/linesearchbasedmethod.hpp"

#include "zt/math/optimization/stagnation.hpp"

#include <boost/make_shared.hpp>

#include <cmath>

namespace Zantor {

namespace {

// Lies between 0 and 2; the epsilon prevents 0/0 when both values are zero. From 100 to 99 it is
// 2·1/199, about 0.01.
Real relativeChange(Real from, Real to) {
    return 2.0 * std::fabs(to - from) / (std::fabs(to) + std::fabs(from) + machineEpsilon);
}

} // namespace

LineSearchBasedMethod::LineSearchBasedMethod(boost::shared_ptr<const LineSearch> lineSearch)
    : lineSearch_(lineSearch ? std::move(lineSearch) : boost::make_shared<const ArmijoLineSearch>()) {}

EndCriteria::Type LineSearchBasedMethod::minimize(Problem& problem, const EndCriteria& endCriteria) {
    problem.reset();
    Array gradient(problem.currentValue().size());
    problem.setFunctionValue(problem.valueAndGradient(gradient, problem.currentValue()));
    problem.setSquaredGradientNorm(DotProduct(gradient, gradient));
    Array direction = -gradient;
    Real step = 1.0;
    Stagnation stagnation;

    for (Size iteration = 0;; ++iteration) {
        LineSearch::Result found =
            (*lineSearch_)(problem, endCriteria, direction, -DotProduct(gradient, direction), step);
        // Returning before the update leaves the problem at the last accepted point.
        if (!found.succeeded)
            return EndCriteria::MaxIterations;

        // This and the old squared norm must be read before the setters below replace them.
        const Real change = relativeChange(problem.functionValue(), found.value);
        const Real lastSquaredNorm = problem.squaredGradientNorm();
        step = found.step;
        gradient = std::move(found.gradient);
        problem.setCurrentValue(std::move(found.point));
        problem.setFunctionValue(found.value);
        problem.setSquaredGradientNorm(DotProduct(gradient, gradient));

        // Tested after the update, so the new point is kept, and before the test on the cost, so
        // the limit wins if both apply.
        if (iteration >= endCriteria.maxIterations() || stagnation.hasSetIn(found.value))
            return EndCriteria::MaxIterations;
        if (change < endCriteria.functionEpsilon())
            return EndCriteria::StationaryFunctionValue;
        direction = getUpdatedDirection(gradient, problem.squaredGradientNorm() / lastSquaredNorm, direction);
    }
}

Array ConjugateGradient::getUpdatedDirection(const Array& gradient, Real gradientRatio,
                                             const Array& lastDirection) const {
    return gradientRatio * lastDirection - gradient;
}

Array SteepestDescent::getUpdatedDirection(const Array& gradient, Real, const Array&) const {
    return -gradient;
}

} // namespace Zantor
