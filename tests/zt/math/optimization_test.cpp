/*
 * Runs optimizers on problems whose minima are published or can be derived, and checks where they
 * stop, which criterion stopped them and how often the cost was evaluated. A problem joins a cost
 * built from a lambda of residuals, a constraint that may come from a predicate, and a starting
 * point. A method's minimize() works on that Problem object and leaves the final point and the
 * evaluation counts in it. The projection, line search, sphere-cylinder and sampled-maximum
 * routines are called directly and compared with numbers worked by hand or with a scan.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/optimization/goldensection.hpp"
#include "zt/math/optimization/levenbergmarquardt.hpp"
#include "zt/math/optimization/linearleastsquares.hpp"
#include "zt/math/optimization/linesearchbasedmethod.hpp"
#include "zt/math/optimization/projection.hpp"
#include "zt/math/optimization/simplex.hpp"
#include "zt/math/optimization/spherecylinder.hpp"

#include <boost/make_shared.hpp>

#include <cmath>
#include <functional>
#include <set>

using namespace Zantor;

namespace {

// Turns a vector of residuals into a cost that is the plain sum of their squares, with no factor
// of one half, so the minimum values expected below are such sums. Residuals of -3 and 2 cost 9 +
// 4 = 13. It defines no derivatives of its own and leaves them to the base class.
class SumOfSquares : public CostFunction {
public:
    explicit SumOfSquares(std::function<Array(const Array&)> residuals) : residuals_(std::move(residuals)) {}

    Array values(const Array& x) const override { return residuals_(x); }
    // Goes through values(), so that a method working on residuals and one working on the sum see
    // the same function.
    Real value(const Array& x) const override {
        const Array residuals = values(x);
        return DotProduct(residuals, residuals);
    }

private:
    std::function<Array(const Array&)> residuals_;
};

// Wraps a predicate as a Constraint, which lets a test state the admissible region in one lambda.
Constraint admitting(std::function<bool(const Array&)> predicate) {
    struct Impl : Constraint::Impl {
        // This name finds the member declared below, not the function's parameter: a local class
        // cannot use the automatic variables of the function around it.
        bool test(const Array& x) const override { return predicate(x); }
        std::function<bool(const Array&)> predicate;
    };
    // The pointer is const but the object is not, so the predicate can still be filled in before
    // the Constraint takes the pointer.
    const auto impl = boost::make_shared<Impl>();
    impl->predicate = std::move(predicate);
    return Constraint(impl);
}

void expectPoint(const Array& actual, const Array& expected, Real tolerance) {
    // A fatal check, because the loop indexes both arrays; it leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (Size i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "coordinate " << i;
}

// Both residuals vanish at (1, 1). At the usual start (-1.2, 1) they are -4.4 and 2.2, a cost of
// 24.2.
const SumOfSquares rosenbrock([](const Array& x) { return Array{10.0 * (x[1] - x[0] * x[0]), 1.0 - x[0]}; });
// A quadratic with its minimum of 0 at (3, -1), four times as steep in the second coordinate as in
// the first, so steepest descent does not point straight at the minimum from the origin.
const SumOfSquares bowl([](const Array& x) { return Array{x[0] - 3.0, 2.0 * (x[1] + 1.0)}; });
// Limits loose enough in iterations that the tolerances are expected to end a run. The fourth
// argument bounds changes of the function value, the last one the gradient norm.
const EndCriteria patient(10000, 100, 1e-9, 1e-10, 1e-9);

} // namespace

// A null stationary limit becomes half the iteration limit, rounded down, but at most 100: 1000
// gives 100, 151 gives 75, and 3 gives 1, which is then refused. A null gradient tolerance takes
// over the function tolerance, here 2.
TEST(EndCriteria, FillsInAndChecksItsLimits) {
    EXPECT_EQ(EndCriteria(1000, nullSize, 1, 2, 3).maxStationaryStateIterations(), 100u);
    EXPECT_EQ(EndCriteria(151, nullSize, 1, 2, 3).maxStationaryStateIterations(), 75u);
    EXPECT_EQ(EndCriteria(9, 3, 1, 2, nullReal).gradientNormEpsilon(), 2.0);
    EXPECT_FAILS(EndCriteria(3, nullSize, 1, 2, 3), "maxStationaryStateIterations (1) must be greater than one");
    EXPECT_FAILS(EndCriteria(100, 100, 1, 2, 3), "(100) must be less than maxIterations (100)");
}

// The caller owns the counter and passes it in each time. Two small changes bring it to 2, which
// is not yet above the limit of 2; the change of 0.5 is not strictly below the tolerance and
// resets it. After two more small changes, the next one makes 3 and ends the search.
TEST(EndCriteria, CountsConsecutiveStationarySteps) {
    const EndCriteria criteria(9, 2, 9.0, 0.5, 9.0);
    Size count = 0;
    EndCriteria::Type outcome = EndCriteria::None;
    for (const Real change : {0.1, 0.1, 0.5, 0.1, 0.1})
        EXPECT_FALSE(criteria.checkStationaryFunctionValue(0.0, change, count, outcome));
    EXPECT_TRUE(criteria.checkStationaryFunctionValue(0.0, 0.1, count, outcome));
    EXPECT_EQ(testing::PrintToString(outcome), "StationaryFunctionValue");
}

// The step starts at 4 along direction 2: 1 + 8 = 9 and 1 + 4 = 5 are refused, 1 + 2 = 3 is
// admitted, so 1 is returned and x has moved.
TEST(Constraint, HalvesAStepUntilItIsAdmissible) {
    Array x{1.0};
    EXPECT_EQ(admitting([](const Array& p) { return p[0] < 4.0; }).update(x, {2.0}, 4.0), 1.0);
    EXPECT_FAILS(admitting([](const Array&) { return false; }).update(x, {2.0}, 4.0), "can't update parameter vector");
    // Shows both that the first update wrote its result into x and that the failed one left x
    // alone.
    EXPECT_EQ(x, Array{3.0});
}

// In the freedoms vector, true marks a parameter as fixed. With the middle one fixed at 2,
// project() drops that position, include() puts the 2 back, and the cost of the free values (1, 3)
// is 1 + 4 + 9 = 14.
TEST(Projection, KeepsTheFixedParameters) {
    const SumOfSquares identity([](const Array& x) { return x; });
    const ProjectedCostFunction cost(identity, {1, 2, 3}, {false, true, false});
    EXPECT_EQ(cost.project({7, 8, 9}), (Array{7, 9}));
    EXPECT_EQ(cost.include({5, 6}), (Array{5, 2, 6}));
    EXPECT_EQ(cost.value({1, 3}), 14.0);
    EXPECT_FAILS(cost.values({1.0}), "parameterValues.size()!=numberOfFreeParameters");
    // With all parameters fixed there would be nothing left to optimize, so construction fails.
    EXPECT_FAILS(Projection({1, 2}, {true, true}), "numberOfFreeParameters==0");
    EXPECT_FAILS(Projection({1, 2}, {true, true, false}), "fixedParameters_.size()!=parametersFreedoms_.size()");
}

// The problems and their minima are those of Moré, Garbow and Hillstrom, "Testing unconstrained optimization software".
TEST(LevenbergMarquardt, SolvesThePublishedProblems) {
    // Fifteen measurements and a rational model in three parameters. The residuals do not vanish
    // at the minimum, so the expected cost is positive.
    const SumOfSquares bard([](const Array& x) {
        Array r{0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39, 0.37, 0.58, 0.73, 0.96, 1.34, 2.10, 4.39};
        for (Size i = 0; i < r.size(); ++i) {
            // The index counts from one, and the third weight is the smaller of u and v: for i =
            // 9, u is 10, v is 6 and the weight is 6.
            const Real u = static_cast<Real>(i) + 1.0, v = 16.0 - u;
            r[i] -= x[0] + u / (v * x[1] + std::min(u, v) * x[2]);
        }
        return r;
    });
    // The minimum lies where both parameters are equal, and the residuals there are large, which
    // makes it slower going than a problem with zero residuals. Its coordinates are given to four
    // decimals, hence the wide tolerance of 1e-3.
    const SumOfSquares jennrichSampson([](const Array& x) {
        Array r(10);
        for (Size i = 0; i < r.size(); ++i) {
            const Real t = static_cast<Real>(i) + 1.0;
            r[i] = 2.0 + 2.0 * t - std::exp(t * x[0]) - std::exp(t * x[1]);
        }
        return r;
    });
    // The coordinates of the minimum differ by more than eleven orders of magnitude, so a step
    // measured with one common scale would suit at most one of them.
    const SumOfSquares badlyScaled([](const Array& x) { return Array{x[0] - 1e6, x[1] - 2e-6, x[0] * x[1] - 2.0}; });
    // The first variable is not read, so its derivatives are all zero and it must stay at its
    // start of 4. The second settles midway at 6, with residuals 1 and -1 and a cost of 2.
    const SumOfSquares oneUnused([](const Array& x) { return Array{x[1] - 5.0, x[1] - 7.0}; });

    const struct {
        // A reference, since the cost is used through its abstract base; the functions must
        // outlive the table, as the constants and the locals above do.
        const CostFunction& cost;
        Array start, minimum;
        Real tolerance, value;
    } cases[] = {
        {rosenbrock, {-1.2, 1.0}, {1.0, 1.0}, 1e-6, 0.0},
        {bard, {1, 1, 1}, {0.0824106, 1.133036, 2.343695}, 1e-5, 8.21487e-3},
        {jennrichSampson, {0.3, 0.4}, {0.2578, 0.2578}, 1e-3, 124.362},
        {badlyScaled, {1, 1}, {1e6, 2e-6}, 1e-7, 0.0},
        {oneUnused, {4, 0}, {4, 6}, 1e-7, 2.0},
    };
    // One object solves all the cases in turn, so nothing kept from one run may influence the
    // next.
    LevenbergMarquardt method;
    for (const auto& c : cases) {
        Problem problem(c.cost, NoConstraint(), c.start);
        EXPECT_EQ(method.minimize(problem, patient), EndCriteria::StationaryFunctionValue);
        expectPoint(problem.currentValue(), c.minimum, c.tolerance);
        // The relative part governs where the minimum is positive; the absolute 1e-12 is what
        // remains when the expected value is 0.
        EXPECT_NEAR(problem.functionValue(), c.value, 1e-5 * c.value + 1e-12);
        EXPECT_LT(problem.functionEvaluations(), 120u);
    }
}

// Checks the step by putting it back into its defining equations, (J'J + damping D²) step = -J'r,
// rather than against stored numbers. D is the diagonal matrix of the scales.
TEST(LevenbergMarquardt, ItsStepSolvesTheDampedNormalEquations) {
    // Each row holds one variable's derivatives for the four residuals, so this is the transposed
    // Jacobian and the product with the residuals below is its gradient term.
    const Matrix columns{{1.0, 0.5, -1.0, 2.0}, {30.0, -10.0, 5.0, 1.0}, {0.2, 4.0, 3.0, -1.0}};
    const Array residuals{3.0, -2.0, 5.0, 1.0}, scale{2.0, 1.0, 0.5};
    const MINPACK::LinearLeastSquares model(columns, residuals);
    // The first two radii are shorter than the undamped step and call for damping; the last leaves
    // room for the full step, whose damping must be exactly 0.
    for (const Real radius : {0.01, 0.3, 100.0}) {
        Real damping = 0.0;
        const Array step = model.trustRegionStep(scale, radius, damping);
        Matrix normal = timesOwnTranspose(columns);
        for (Size j = 0; j < 3; ++j)
            normal[j][j] += damping * scale[j] * scale[j];
        expectPoint(normal * step, -(columns * residuals), 1e-11);
        // The length is matched to the radius only within a tenth, so the damping need not be
        // solved for exactly.
        if (radius < 100.0)
            EXPECT_NEAR(MINPACK::scaledNorm(scale, step), radius, 0.1 * radius);
        else
            EXPECT_EQ(damping, 0.0);
    }
    // A 3-4-5 triangle whose squares would underflow to 0 or overflow to infinity at the outer
    // units if they were summed without scaling.
    for (const Real unit : {1e-200, 1.0, 1e200})
        EXPECT_DOUBLE_EQ(MINPACK::euclideanNorm(Array{3 * unit, 0.0, -4 * unit}), 5 * unit);
}

TEST(LevenbergMarquardt, LimitsAndFailures) {
    LevenbergMarquardt method;
    Problem hurried(rosenbrock, NoConstraint(), {-1.2, 1.0});
    // The iteration limit counts evaluations of the cost here: a limit of 4 allows exactly four.
    EXPECT_EQ(method.minimize(hurried, EndCriteria(4, 2, 1e-8, 1e-8, 1e-8)), EndCriteria::MaxIterations);
    EXPECT_EQ(hurried.functionEvaluations(), 4u);
    // The low 32 bits of this limit are all zero, so narrowing it to 32 bits would turn it into 0.
    EXPECT_EQ(method.minimize(hurried, EndCriteria(Size{1} << 32, 2, 1e-8, 1e-8, 1e-8)),
              EndCriteria::StationaryFunctionValue);

    // The constraint admits the start and nothing else, so the method has to hand the start back
    // unchanged.
    Problem pinned(rosenbrock, admitting([](const Array& x) { return x == Array{2, 2}; }), {2, 2});
    method.minimize(pinned, patient);
    EXPECT_EQ(method.getInfo(), LevenbergMarquardt::OrthogonalResiduals);
    EXPECT_EQ(pinned.currentValue(), (Array{2, 2}));

    // This Array has three elements, not one element of value 3. Two residuals cannot determine
    // three variables, and the method refuses before searching.
    Problem underdetermined(rosenbrock, NoConstraint(), Array(3));
    EXPECT_FAILS(method.minimize(underdetermined, patient), "less functions (2) than available variables (3)");
    // Returns two residuals exactly at the start and three anywhere else, so the first evaluation
    // at another point meets the change of size.
    const SumOfSquares growing([](const Array& x) { return Array(x[0] == 1.0 ? 2 : 3, 1.0); });
    Problem unsteady(growing, NoConstraint(), {1.0});
    EXPECT_FAILS(method.minimize(unsteady, patient), "the number of residuals changed from 2 to 3");
}

TEST(Simplex, FindsMinimaAndRespectsItsConstraint) {
    Simplex method(0.1);
    Problem valley(rosenbrock, NoConstraint(), {-1.2, 1.0});
    EXPECT_EQ(method.minimize(valley, patient), EndCriteria::StationaryPoint);
    expectPoint(valley.currentValue(), {1, 1}, 1e-7);

    // The free minimum at 3 is barred; the best admissible point is 2, where the cost is (2 - 3)²
    // = 1.
    const SumOfSquares line([](const Array& x) { return Array{x[0] - 3.0}; });
    Problem bounded(line, admitting([](const Array& x) { return x[0] <= 2.0; }), {0.0});
    method.minimize(bounded, patient);
    EXPECT_LE(bounded.currentValue()[0], 2.0);
    EXPECT_NEAR(bounded.functionValue(), 1.0, 1e-6);

    Problem hurried(bowl, NoConstraint(), {0, 0});
    EXPECT_EQ(method.minimize(hurried, EndCriteria(5, 2, 1e-8, 1e-8, 1e-8)), EndCriteria::MaxIterations);
    // The cost is 9.61 at the start and 9 at the barrier 0, and it falls further only beyond it.
    // Two evaluations are expected, so refused trial points must not be evaluated.
    Problem blocked(line, admitting([](const Array& x) { return x[0] <= 0.0; }), {-0.1});
    EXPECT_EQ(method.minimize(blocked, patient), EndCriteria::StationaryFunctionValue);
    EXPECT_EQ(blocked.functionEvaluations(), 2u);
    Problem empty(line, NoConstraint(), Array());
    EXPECT_FAILS(method.minimize(empty, patient), "no variables given");
}

// With tolerances of 0, no change can be strictly below them. The methods must still come to an
// end, report MaxIterations and stay under a million evaluations.
TEST(Optimization, EndsAlsoWhenTheCriteriaCannotBeMet) {
    const EndCriteria never(nullSize, 20, 0.0, 0.0, 0.0);
    Simplex simplex(0.1);
    SteepestDescent descent;
    for (OptimizationMethod* method : std::initializer_list<OptimizationMethod*>{&simplex, &descent}) {
        Problem problem(bowl, NoConstraint(), {0, 0});
        EXPECT_EQ(method->minimize(problem, never), EndCriteria::MaxIterations);
        EXPECT_LT(problem.functionEvaluations(), 1'000'000u);
    }
}

// The gradient of x² at 1 is 2, the direction its negative and 4 its square. A step of 1 leads to
// -1, where the cost is 1 again; 0.65 leads to -0.3, with cost 0.09 and gradient -0.6. That makes
// two evaluations.
TEST(LineSearch, ArmijoShrinksTheStepUntilTheCostFalls) {
    const SumOfSquares square([](const Array& x) { return x; });
    Problem problem(square, NoConstraint(), {1.0});
    // Supplies the cost at the start by hand, because no minimize() has run to set it.
    problem.setFunctionValue(1.0);
    const LineSearch::Result result = ArmijoLineSearch()(problem, patient, {-2.0}, 4.0, 1.0);
    EXPECT_EQ(result.step, 0.65);
    EXPECT_NEAR(result.value, 0.09, 1e-15);
    EXPECT_NEAR(result.gradient[0], -0.6, 1e-8);
    EXPECT_EQ(problem.functionEvaluations(), 2u);
    EXPECT_EQ(problem.gradientEvaluations(), 2u);
}

TEST(LineSearch, BothMethodsSolveAQuadraticAlikeOnEveryRun) {
    const auto shared = boost::make_shared<ArmijoLineSearch>();
    ConjugateGradient conjugate(shared);
    SteepestDescent steepest(shared);
    for (OptimizationMethod* method : std::initializer_list<OptimizationMethod*>{&conjugate, &steepest}) {
        // The copies are taken before any run, so all three problems start from the origin.
        Problem first(bowl, NoConstraint(), {0, 0}), second = first, hurried = first;
        EXPECT_EQ(method->minimize(first, patient), EndCriteria::StationaryFunctionValue);
        expectPoint(first.currentValue(), {3, -1}, 1e-4);
        EXPECT_EQ(method->minimize(hurried, EndCriteria(3, 2, 1e-8, 1e-8, 1e-8)), EndCriteria::MaxIterations);
        // Runs the same problem again after two other runs on the same method and line search; the
        // exact comparison below fails if either carries state over.
        method->minimize(second, patient);
        EXPECT_EQ(second.currentValue(), first.currentValue());
    }
    Problem barred(bowl, admitting([](const Array&) { return false; }), {0, 0});
    EXPECT_FAILS(steepest.minimize(barred, patient), "can't update linesearch");
}

// The curve is where a sphere of radius r meets a cylinder of radius s whose axis is parallel to
// the third axis and passes through (alpha, 0). The result must lie on both surfaces and be no
// farther from the target than points scanned along the curve, with the third coordinate's error
// weighted.
TEST(SphereCylinder, NoPointOfTheCurveIsCloser) {
    const struct {
        Real r, s, alpha, z1, z2, z3, weight;
    } cases[] = {
        {1.0, 0.5, 1.5, 0.6, 0.6, 0.6, 1.0}, // The surfaces only touch.
        {1.0, 0.2, 0.3, 0.1, 0.9, 0.5, 1.0},  {1.0, 0.7, 0.6, 0.3, 0.8, 0.4, 3.0}, {5.0, 1.0, 1.0, 1.0, 1.0, 4.0, 1.0},
        {1.0, 0.7, 0.9, 3.0, 2.0, -1.0, 1.0}, // The closest point is the end of the curve.
        {1.0, 0.3, 0.4, 0.9, -0.1, 0.5, 1.0},
    };
    for (const auto& c : cases) {
        const auto error = [&](Real x1, Real x2, Real x3) {
            return std::pow(x1 - c.z1, 2) + std::pow(x2 - c.z2, 2) + c.weight * std::pow(x3 - c.z3, 2);
        };
        // An enormous iteration limit and a tolerance of 1e-300 mean that the search has to stop
        // of its own accord once rounding prevents progress.
        const auto p =
            sphereCylinderOptimizerClosest(c.r, c.s, c.alpha, c.z1, c.z2, c.z3, ~Natural{0}, 1e-300, c.weight);
        EXPECT_NEAR(std::hypot(p[0], p[1], p[2]), c.r, 1e-12);
        EXPECT_NEAR(std::hypot(p[0] - c.alpha, p[1]), c.s, 1e-12);
        // Half a turn covers the points with a second coordinate of at least 0, and the positive
        // root below takes the upper half of the sphere.
        for (Real angle = 0.0; angle < 3.1415; angle += 0.001) {
            const Real x1 = c.alpha + c.s * std::cos(angle), x2 = c.s * std::sin(angle);
            // A negative rest means that this line of the cylinder passes outside the sphere and
            // holds no point of the curve.
            if (const Real rest = c.r * c.r - x1 * x1 - x2 * x2; rest >= 0.0) {
                ASSERT_LE(error(p[0], p[1], p[2]), error(x1, x2, std::sqrt(rest)) + 1e-7) << c.s << ' ' << angle;
            }
        }
    }
}

TEST(SphereCylinder, ProjectsWithoutIterationsAndRefusesBadShapes) {
    // With 0 iterations the target is only projected: (1, 7) lies straight above the centre (1,
    // 0), so it moves to (1, 2) at distance 2, and the third coordinate is the root of 9 - 1 - 4.
    expectPoint(Array(sphereCylinderOptimizerClosest(3, 2, 1, 1, 7, 9, 0, 1e-8)), {1, 2, 2}, 1e-15);
    EXPECT_FAILS(sphereCylinderOptimizerClosest(0, 1, 1, 1, 1, 1, 9, 1e-8), "sphere must have positive radius");
    EXPECT_FAILS(sphereCylinderOptimizerClosest(1, 1, 0, 1, 1, 1, 9, 1e-8), "must have positive coordinate");
    // The cylinder's nearest line is at 2 - 0.5 = 1.5, beyond the sphere's radius of 1.
    EXPECT_FAILS(sphereCylinderOptimizerClosest(1, 0.5, 2, 1, 1, 1, 9, 1e-8), "intersection empty so no solution");

    const Real inf = HUGE_VAL, nan = std::nan("");
    // Both the plain projection and the iterative search must refuse non-finite input. A
    // comparison with nan is false, so nan can slip past a check written for bad values.
    for (const Natural iterations : {0u, 100u}) {
        EXPECT_FAILS(sphereCylinderOptimizerClosest(inf, 1, 1, 1, 1, 1, iterations, 1e-8), "sphere radius (inf)");
        EXPECT_FAILS(sphereCylinderOptimizerClosest(nan, 1, 1, 1, 1, 1, iterations, 1e-8), "sphere radius (nan)");
        EXPECT_FAILS(sphereCylinderOptimizerClosest(3, 1, inf, 1, 1, 1, iterations, 1e-8), "cylinder centre (inf)");
        EXPECT_FAILS(sphereCylinderOptimizerClosest(3, 1, 1, nan, 1, 1, iterations, 1e-8), "target (nan, 1, 1)");
        EXPECT_FAILS(sphereCylinderOptimizerClosest(3, 1, 1, 1, 1, -inf, iterations, 1e-8), "target (1, 1, -inf)");
    }
}

// Each value can be a whole valuation, so the search reuses the best sample's and asks for no point twice; the peak is
// inside the samples, at an end of the interval, or at the end's sample.
TEST(SampledMaximum, FindsThePeakAndAsksForNoPointTwice) {
    for (const Real peak : {0.37, 0.0, 1.0}) {
        std::multiset<Real> asked;
        const auto f = [&](Real x) {
            asked.insert(x);
            return 2.0 - (x - peak) * (x - peak);
        };
        // Near the peak an error of 1e-6 in x changes the value by just 1e-12, so the value can be
        // checked this tightly.
        EXPECT_NEAR(sampledMaximum(f, 0.0, 1.0, 8, 1e-10, 200), 2.0, 1e-12) << peak;
        for (const Real x : asked)
            EXPECT_EQ(asked.count(x), 1u) << peak << ": " << x;
    }
}
