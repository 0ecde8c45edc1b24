/*
 * Tests the numerical integrators against integrals known in closed form, mostly powers of x over
 * [-1, 1]. Rules are wrapped as callables, so that one helper can check up to which degree they
 * are exact. The Kronrod integrators keep the evaluation count and success flag of their latest
 * run, so these are read straight after the call they belong to.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/integrals/gaussianquadratures.hpp"
#include "zt/math/integrals/kronrodintegral.hpp"

#include <cmath>
#include <numbers>

using namespace Zantor;

namespace {

auto monomial(int degree) {
    return [degree](Real x) { return std::pow(x, degree); };
}

/// Odd degrees cancel by symmetry.
void expectExactToDegree(const auto& rule, int degree) {
    for (int k = 0; k <= degree; k += 2)
        EXPECT_NEAR(rule(monomial(k)), 2.0 / (k + 1), 1e-14) << "degree " << k;
}

} // namespace

TEST(GaussKronrodNonAdaptive, UsesAsManyPointsAsTheIntegrandNeeds) {
    const GaussKronrodNonAdaptive integral(1e-13, 50, 0.0);
    expectExactToDegree([&](const auto& f) { return integral(f, -1.0, 1.0); }, 130);

    // Each degree calls for a larger rule: 18 settles at 21 points, 30 at 43 and 64 at 87. The
    // last goes past the limit of 50, which costs it the success flag.
    for (const auto& [degree, points] : {std::pair{18, 21u}, {30, 43u}, {64, 87u}}) {
        integral(monomial(degree), -1.0, 1.0);
        EXPECT_EQ(integral.numberOfEvaluations(), points);
        EXPECT_EQ(integral.integrationSuccess(), points <= 50);
    }
}

TEST(GaussKronrodNonAdaptive, ARelativeAccuracyStopsItWithoutSuccess) {
    const GaussKronrodNonAdaptive integral(1e-12, 1000, 1.0);
    // A relative accuracy of 1 accepts the first estimate, after 21 points, while the absolute
    // 1e-12 is still missed. Integrating from 1 down to 0 turns 2/3 into −2/3.
    const Real result = integral([](Real x) { return std::sqrt(x); }, 1.0, 0.0);
    EXPECT_EQ(integral.numberOfEvaluations(), 21u);
    EXPECT_NEAR(result, -2.0 / 3.0, integral.absoluteError());
    EXPECT_FALSE(integral.integrationSuccess());
}

TEST(GaussKronrodAdaptive, HalvesOnlyWhereNeeded) {
    const GaussKronrodAdaptive integral(1e-10, 100000);
    expectExactToDegree([&](const auto& f) { return integral(f, -1.0, 1.0); }, 13);
    // Up to degree 13 the embedded 7-point Gauss rule is exact too, so both estimates agree and
    // nothing is halved.
    EXPECT_EQ(integral.numberOfEvaluations(), 15u);
    EXPECT_NEAR(integral([](Real x) { return 1.0 / (1e-4 + x * x); }, -1.0, 1.0), 200.0 * std::atan(100.0), 1e-10);
    EXPECT_TRUE(integral.integrationSuccess());
}

TEST(GaussKronrodAdaptive, FailsInsteadOfRecursingWithoutEnd) {
    const auto* exceeded = "maximum number of function evaluations exceeded";
    const GaussKronrodAdaptive generous(1e-6, 1'000'000);
    EXPECT_FAILS(generous([](Real) { return NAN; }, 0.0, 1.0), exceeded);
    EXPECT_EQ(generous.numberOfEvaluations(), 15u);
    // One evaluation short of 15 + 2·15, the cost of a first halving.
    EXPECT_FAILS(GaussKronrodAdaptive(1e-10, 44)(monomial(40), 0.0, 1.0), exceeded);
    EXPECT_FAILS(GaussKronrodAdaptive(1e-10, 14), "required maxEvaluations (14) not allowed. It must be >= 15");
    EXPECT_FAILS(GaussKronrodAdaptive(machineEpsilon, 15), "not allowed. It must be > 2.22045e-16");
}

TEST(SegmentIntegral, IsTheTrapezoidRule) {
    EXPECT_EQ(SegmentIntegral(1)(monomial(2), 1.0, 3.0), 10.0);
    // For x² on [0, 1] the trapezoid error is 1/(6n²), here 6.7e-9 and far above the tolerance, so
    // a more exact rule would fail as well.
    EXPECT_NEAR(SegmentIntegral(5000)(monomial(2), 0.0, 1.0), 1.0 / 3.0 + 1.0 / (6.0 * 5000 * 5000), 1e-12);
    EXPECT_FAILS(SegmentIntegral(0), "at least 1 interval needed, 0 given");
}

TEST(GaussianQuadrature, LegendreRulesAreExactToTwiceTheirOrder) {
    for (const int order : {6, 7, 12, 20}) {
        const TabulatedGaussLegendre tabulated(order);
        EXPECT_EQ(tabulated.order(), Size(order));
        expectExactToDegree(tabulated, 2 * order - 1);
        expectExactToDegree(GaussianQuadrature(order, GaussJacobiPolynomial(0.0, 0.0)), 2 * order - 1);
    }
    EXPECT_FAILS(TabulatedGaussLegendre(5), "order 5 not supported");
}

TEST(GaussianQuadrature, JacobiRulesIncludeTheirWeight) {
    const GaussJacobiPolynomial chebyshev(-0.5, -0.5);
    const GaussianQuadrature rule(48, chebyshev);
    for (Size j = 0; j < 48; ++j) {
        const Real angle = (static_cast<Real>(j) + 0.5) * std::numbers::pi / 48;
        EXPECT_NEAR(rule.x()[j], std::cos(angle), 1e-14);
        // The Chebyshev weight π/48 is divided by the weight function 1/√(1 − x²), which
        // multiplies it by the sine. The integrand is therefore passed with its weight function
        // included.
        EXPECT_NEAR(rule.weights()[j], std::sin(angle) * std::numbers::pi / 48, 1e-13);
    }
    // ∫ (1 − x)²·(1 + x)·x³ dx = −2/5 + 2/7.
    const GaussianQuadrature skewed(2, GaussJacobiPolynomial(2.0, 1.0));
    EXPECT_NEAR(skewed([](Real x) { return (1 - x) * (1 - x) * (1 + x) * x * x * x; }), -4.0 / 35.0, 1e-14);

    EXPECT_FAILS(GaussianQuadrature(0, chebyshev), "at least 1");
    EXPECT_FAILS(GaussJacobiPolynomial(-1.0, 0.5), "alpha must be bigger than -1");
}
