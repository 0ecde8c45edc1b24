/*
 * Declares the worksheet functions that make end criteria, line searches and optimizers, beside
 * two plain calculations: a sphere-cylinder closest point and a text form of a number of seconds.
 * The object declarations come first and give the class tree, which the constructors then name as
 * their result type. Where a constructor has a lambda, the arguments reach it by position after
 * their defaults and checks are declared. The end criteria readers go the other way, from a stored
 * object to one of its figures.
 */
#include "worksheet/declaration.hpp"
#include "worksheet/checks.hpp"
#include "zt/math/optimization/levenbergmarquardt.hpp"
#include "zt/math/optimization/linesearchbasedmethod.hpp"
#include "zt/math/optimization/simplex.hpp"
#include "zt/math/optimization/spherecylinder.hpp"
#include "zto/optimizers.hpp"

namespace ZantorAddin {

ZT_CATEGORY(optimization, math);

ZT_ROOT_OBJECT(LineSearch);
ZT_OBJECT(ArmijoLineSearch, LineSearch);
ZT_OBJECT(LineSearchBasedMethod, OptimizationMethod);
ZT_OBJECT(ConjugateGradient, LineSearchBasedMethod);
ZT_OBJECT(SteepestDescent, LineSearchBasedMethod);
ZT_OBJECT(LevenbergMarquardt, OptimizationMethod);
ZT_OBJECT(Simplex, OptimizationMethod);

namespace {

// Shared by the conjugate gradient and steepest descent constructors, so a change to its name or
// to its being optional alters both functions.
constexpr auto lineSearch =
    arg<shared_ptr<Zantor::LineSearch>>("LineSearch", "LineSearch object ID. Default value = .")
        .optional()
        .omittedMeaning("an Armijo line search");

string secondsToString(Real seconds) {
    // The limits lie one beyond the 32-bit integer range and are exclusive, because the cast below
    // drops the fraction: 2147483647.9 still fits once cut. A NaN fails both comparisons and is
    // refused too.
    ZT_REQUIRE(seconds > -2147483649.0 && seconds < 2147483648.0, "number of seconds (" << seconds << ") out of range");
    const auto total = static_cast<Integer>(seconds);
    // The remainder after whole hours gives the minutes, and the remainder after whole minutes the
    // seconds. For 45296.9 the total is 45296: 12 hours, then 2096 / 60 = 34 minutes, then 56
    // seconds, giving 12:34:56.
    return std::to_string(total / 3600) + ':' + std::to_string(total % 3600 / 60) + ':' + std::to_string(total % 60);
}

} // namespace

// The last three arguments are all Real, so swapping two of them would still compile and would
// exchange tolerances.
ZT_FUNCTION(ztEndCriteria) = constructor<EndCriteria>(
    arg<Size>("MaxIterations", "max number of iterations."),
    arg<Size>("MaxStationaryStateIterations", "max number of iterations in a stationary state."),
    arg<Real>("RootEpsilon", "tolerance on the root value."),
    arg<Real>("FunctionEpsilon", "tolerance on the function value."),
    arg<Real>("GradientNormEpsilon", "tolerance on the function gradient norm value."));

ZT_FUNCTION(ztEndCriteriaMaxIterations) = member<Zantor::EndCriteria>(
    "Returns the number of max interation for the given EndCriteria object.",
    &Zantor::EndCriteria::maxIterations);

ZT_FUNCTION(ztEndCriteriaMaxStationaryStateIterations) = member<Zantor::EndCriteria>(
    "Returns the number of max interation in a stationary state for the given EndCriteria object.",
    &Zantor::EndCriteria::maxStationaryStateIterations);

ZT_FUNCTION(ztEndCriteriaFunctionEpsilon) = member<Zantor::EndCriteria>(
    "Returns the function epsilon for the given EndCriteria object.",
    &Zantor::EndCriteria::functionEpsilon).returningCell();

ZT_FUNCTION(ztEndCriteriaGradientNormEpsilon) = member<Zantor::EndCriteria>(
    "Returns the gradient norm epsilon for the given EndCriteria object.",
    &Zantor::EndCriteria::gradientNormEpsilon).returningCell();

// `Epsilon` has no effect, but sheets pass it and object files hold it.
ZT_FUNCTION(ztArmijoLineSearch) = constructor<ArmijoLineSearch>(
    arg<Real>("Epsilon", "epsilon. Default value = 1e-8.").byDefault(1e-8).checkedBy(&Checks::notNegative),
    arg<Real>("Alpha", "alpha. Default value = 0.05.").byDefault(0.05),
    arg<Real>("Beta", "beta. Default value = 0.65.").byDefault(0.65),
    [](Real, Real alpha, Real beta) { return boost::make_shared<Zantor::ArmijoLineSearch>(alpha, beta); });

ZT_FUNCTION(ztConjugateGradient) = constructor<ConjugateGradient>(lineSearch);

ZT_FUNCTION(ztSteepestDescent) = constructor<SteepestDescent>(lineSearch);

ZT_FUNCTION(ztLevenbergMarquardt) = constructor<LevenbergMarquardt>(
    arg<Real>("Epsfcn", "epsfcn. Default value = 1.0e-8.").byDefault(1.0e-8),
    arg<Real>("Xtol", "xtol. Default value = 1.0e-8.").byDefault(1.0e-8),
    arg<Real>("Gtol", "gtol. Default value = 1.0e-8.").byDefault(1.0e-8));

ZT_FUNCTION(ztSimplex) = constructor<Simplex>(
    arg<Real>("Lambda", "lambda (typical scale length of the problem)."));

// R, Alpha and Tol must be above zero, whereas S may be zero. The first six arguments share one
// type, so their order here has to match the lambda's parameters by hand.
ZT_FUNCTION(ztSphereCylinderOptimizerClosest) = function("Sphere Cylinder Optimizer Closest.",
    arg<Real>("R", "r.").checkedBy(&Checks::positiveWithFiniteSquare),
    arg<Real>("S", "s.").checkedBy(&Checks::notNegative),
    arg<Real>("Alpha", "alpha.").checkedBy(&Checks::positive),
    arg<Real>("Z1", "z1."),
    arg<Real>("Z2", "z2."),
    arg<Real>("Z3", "z3."),
    arg<Natural>("MaxIter", "maxIter."),
    arg<Real>("Tol", "tolerance.").checkedBy(&Checks::positive),
    [](Real r, Real s, Real alpha, Real z1, Real z2, Real z3, Natural limit, Real tolerance) {
        return Zantor::sphereCylinderOptimizerClosest(r, s, alpha, z1, z2, z3, limit, tolerance);
    });

ZT_FUNCTION(ztSecondsToString) = function("returns a hh:mm:ss string from the number of seconds provided as input.",
    arg<Real>("Seconds", "number of seconds."),
    secondsToString);

} // namespace ZantorAddin
