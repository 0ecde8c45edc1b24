/*
 * Runs the one-dimensional root finders on functions with known roots and checks the result as
 * well as where and how often the function was evaluated. A wrapper records each argument before
 * it passes the call on, so a solver's path can be compared exactly. The shared cases run once per
 * solver type, and the error messages are checked for ranges, guesses and brackets that allow no
 * search.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/quadratic.hpp"
#include "zt/math/solvers1d/brent.hpp"
#include "zt/math/solvers1d/newton.hpp"

#include <functional>
#include <numbers>
#include <vector>

using namespace Zantor;

namespace {

/// A function with its derivative, which records where it was evaluated.
struct Recorded {
    // Not const, since it records the call; a solver must therefore take the function by reference
    // for the record to reach the test.
    Real operator()(Real x) {
        calls.push_back(x);
        return value(x);
    }

    std::function<Real(Real)> value;
    // Returns the null value that stands for a missing derivative, which the Newton solvers that
    // need one refuse.
    std::function<Real(Real)> derivative = [](Real) { return nullReal; };
    std::vector<Real> calls = {};
};

template <class Method>
class EverySolver : public testing::Test {};
using Methods = testing::Types<Brent, FiniteDifferenceNewtonSafe, NewtonSafe, Newton>;
TYPED_TEST_SUITE(EverySolver, Methods);

} // namespace

TYPED_TEST(EverySolver, FindsKnownRootsQuickly) {
    struct {
        Recorded f;
        Real low, guess, high, root;
    } cases[] = {
        {{[](Real x) { return x * x - 2.0; }, [](Real x) { return 2.0 * x; }}, 0.0, 0.5, 4.0, std::numbers::sqrt2},
        {{[](Real x) { return std::cos(x); }, [](Real x) { return -std::sin(x); }}, 0.0, 1.0, 3.0, std::acos(0.0)},
        // Newton's steps diverge from this guess.
        {{[](Real x) { return std::atan(x - 1.0); }, [](Real x) { return 1.0 / (1.0 + (x - 1.0) * (x - 1.0)); }},
         -3.0,
         4.0,
         6.0,
         1.0},
        // The first bisection lands on the guess.
        {{[](Real x) { return x * x * x - 0.9; }, [](Real x) { return 3.0 * x * x; }}, 0.0, 0.5, 1.0, std::cbrt(0.9)},
    };
    const TypeParam solver;
    // By reference, so that the calls are recorded in the table's own function.
    for (auto& c : cases) {
        EXPECT_NEAR(solver.solve(c.f, 1e-12, c.guess, c.low, c.high), c.root, 1e-12);
        // Must precede the second solve, which appends its calls to the same record.
        EXPECT_LT(c.f.calls.size(), 20u);
        // The last evaluation lies at the returned root, so anything the function stores as it is
        // evaluated belongs to the solution.
        EXPECT_NEAR(c.f.calls.back(), c.root, 2e-12);
        // This overload gets a step instead of a range and has to find a bracket from the guess
        // first.
        EXPECT_NEAR(solver.solve(c.f, 1e-12, c.guess, 0.1), c.root, 1e-12);
    }
}

TYPED_TEST(EverySolver, StopsAtItsLimit) {
    Recorded f{[](Real x) { return std::exp(x) - 2.0; }, [](Real x) { return std::exp(x); }};
    TypeParam solver;
    solver.setMaxEvaluations(4);
    EXPECT_FAILS(solver.solve(f, 1e-12, 0.9, 0.0, 1.0), "maximum number of function evaluations (4) exceeded");
    // The call that goes past the limit is still made, hence five for a limit of 4.
    EXPECT_EQ(f.calls.size(), 5u);
}

TEST(Solver1D, TheOrderOfEvaluationsIsFixed) {
    const auto calls = [](const auto& solver, Real root, auto... arguments) {
        Recorded f{[=](Real x) { return x - root; }};
        solver.solve(f, 1e-12, arguments...);
        return f.calls;
    };
    using Points = std::vector<Real>;
    // Both ends come first, then the guess. The line through the points hits 0.25, and Brent
    // evaluates the root once more before returning.
    EXPECT_EQ(calls(Brent(), 0.25, 0.5, 0.0, 1.0), (Points{0.0, 1.0, 0.5, 0.25, 0.25}));
    EXPECT_EQ(calls(FiniteDifferenceNewtonSafe(), 0.25, 0.5, 0.0, 1.0), (Points{0.0, 1.0, 0.5, 0.25}));
    EXPECT_EQ(calls(FiniteDifferenceNewtonSafe(), 0.5, 0.5, 0.0, 1.0), (Points{0.0, 1.0, 0.5}));
    // A root at the lower end is returned before the upper end is evaluated.
    EXPECT_EQ(calls(Brent(), 0.0, 0.5, 0.0, 1.0), (Points{0.0}));
    // The range grows by 1.6 times its width: 5 + 1.6 * 5 = 13. A positive value at the guess
    // sends the search downwards, as in the mirrored case that follows.
    EXPECT_EQ(calls(Brent(), 13.0, 0.0, 5.0), (Points{0.0, 5.0, 13.0}));
    EXPECT_EQ(calls(Brent(), -13.0, 0.0, 5.0), (Points{0.0, -5.0, -13.0}));
}

TEST(Solver1D, ExplainsWhyItCannotSearch) {
    Recorded f{[](Real x) { return x - 0.3; }};
    Brent brent;
    EXPECT_FAILS(brent.solve(f, 0.0, 0.5, 0.0, 1.0), "accuracy (0) must be positive");
    EXPECT_FAILS(brent.solve(f, 1e-9, 0.5, 1.0, 1.0),
                 "the search range is empty: its lower end (1) is not below its upper end (1)");
    EXPECT_FAILS(brent.solve(f, 1e-9, 1.5, 1.0, 2.0), "root not bracketed: f[1,2] -> [7.000000e-01,1.700000e+00]");
    EXPECT_FAILS(brent.solve(f, 1e-9, 0.0, 0.0, 1.0),
                 "the guess (0) is not above the lower end of the search range (0)");
    EXPECT_FAILS(brent.solve(f, 1e-9, 1.0, 0.0, 1.0),
                 "the guess (1) is not below the upper end of the search range (1)");
    EXPECT_FAILS(NewtonSafe().solve(f, 1e-9, 0.5, 0.0, 1.0), "NewtonSafe requires function's derivative");
    EXPECT_FAILS(Newton().solve(f, 1e-9, 0.5, 0.0, 1.0), "Newton requires function's derivative");

    brent.setMaxEvaluations(4);
    // From 0 the search tries -1, then -1 - 1.6 = -2.6, and then the other side, 1.6 * 2.6 = 4.16.
    EXPECT_FAILS(brent.solve([](Real) { return 1.0; }, 1e-9, 0.0, 1.0),
                 "unable to bracket root in 4 function evaluations (last bracket attempt: f[-2.6,4.16] -> [1,1])");
}

// The roots come in ascending order. Without real roots both outputs are set to the turning point,
// here 1, where the value is 1 - 2 + 3 = 2.
TEST(Quadratic, RootsAndExtreme) {
    Real x = 0.0, y = 0.0;
    EXPECT_TRUE(Quadratic(2, -2, -12).realRoots(x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(-2.0, 3.0));
    EXPECT_FALSE(Quadratic(1, -2, 3).realRoots(x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(1.0, 1.0));
    EXPECT_EQ(Quadratic(1, -2, 3).extremeValue(), 2.0);
}
