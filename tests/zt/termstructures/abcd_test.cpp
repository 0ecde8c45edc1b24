/*
 * Checks the closed forms, the calibration and the interpolation of the abcd volatility, (a + b t)
 * exp(-c t) + d, against a numerical integral of the same function. Market volatilities are made
 * from known parameters by quadrature, so that a calibration must find those parameters again. The
 * interpolation runs on such volatilities too, and one node is then moved to see it refit.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/integrals/gaussianquadratures.hpp"
#include "zt/math/optimization/simplex.hpp"
#include "zt/termstructures/volatility/abcd.hpp"
#include "zt/termstructures/volatility/abcdinterpolation.hpp"

#include <boost/make_shared.hpp>

#include <cmath>

using namespace Zantor;

namespace {

// Splits the range into panels and maps the abscissas from [-1, 1] onto each: from 0 to 4, half is
// 0.01 and panel 0 is centred on 0.01. The factor half in the sum is the Jacobian of that map.
Real covarianceByQuadrature(const AbcdFunction& g, Time from, Time to, Time T, Time S) {
    constexpr int panels = 200;
    const Real half = (to - from) / panels / 2.0;
    Real sum = 0.0;
    for (int i = 0; i < panels; ++i)
        sum += half * TabulatedGaussLegendre()(
                          [&](Real x) { return g.instantaneousCovariance(from + (2 * i + 1 + x) * half, T, S); });
    return sum;
}

const std::vector<Time> times = {0.5, 1.0, 2.0, 3.0, 5.0, 7.0, 10.0, 20.0};

std::vector<Volatility> blackVolsOf(const AbcdFunction& g) {
    std::vector<Volatility> vols;
    for (const Time t : times)
        vols.push_back(std::sqrt(covarianceByQuadrature(g, 0.0, t, t, t) / t));
    return vols;
}

TEST(Abcd, CovarianceIsTheIntegralForEveryDecaySpeed) {
    for (const Real c : {0.0, 1e-9, 1e-4, 0.02, 0.06, 0.5, 50.0}) {
        const AbcdFunction g(-0.04, 0.2, c, 0.15);
        // The upper bound 12 lies past the first expiry, and the integral stops there, at 9.
        EXPECT_NEAR(g.covariance(1.0, 12.0, 9.0, 9.5) / covarianceByQuadrature(g, 1.0, 9.0, 9.0, 9.5), 1.0, 1e-12) << c;
        EXPECT_NEAR(g.primitive(4.0, 30.0, 7.0) / covarianceByQuadrature(g, 0.0, 4.0, 30.0, 7.0), 1.0, 1e-12) << c;
        EXPECT_EQ(g.covariance(9.0, 12.0, 9.0, 9.5), 0.0);
    }
}

TEST(Abcd, DescribesItsHump) {
    const AbcdFunction g(0.1, 0.2, 0.5, 0.05);
    EXPECT_NEAR(g.maximumLocation(), 1.5, 1e-15);
    EXPECT_NEAR(g.maximumVolatility(), 0.4 * std::exp(-0.75) + 0.05, 1e-15);
    EXPECT_DOUBLE_EQ(g.volatility(1.0, 1.0, 2.5), g.maximumVolatility());
    // Neither b gives a hump at a positive time: 1/c - a/b is a minimum at 3 for -0.1 and lies at
    // -8 for 0.01. The maximum is then the value at zero, a + d = 0.15.
    for (const Real b : {-0.1, 0.01})
        EXPECT_DOUBLE_EQ(AbcdFunction(0.1, b, 0.5, 0.05).maximumVolatility(), 0.15);

    EXPECT_FAILS(AbcdFunction(0.1, 0.2, 0.0, 0.05).maximumLocation(), "maximum not available");
    EXPECT_FAILS(AbcdFunction(-0.02, 0.2, -1.0, 0.01), "a (-0.02) + d (0.01) must be non negative");
    EXPECT_FAILS(g.covariance(2.0, 1.0, 3.0, 3.0),
                 "tMax (1) is below tMin (2): the integration bounds are in reverse order");
    EXPECT_FAILS(g.volatility(2.0, 1.0, 3.0), "tMax must be > tMin");
}

TEST(AbcdCalibration, RecoversAShapeAndKeepsFixedParametersExactly) {
    const std::vector<Volatility> vols = blackVolsOf(AbcdFunction(-0.02, 0.12, 0.7, 0.11));
    const AbcdFit fits[] = {
        {},
        {.vegaWeighted = true},
        {.a = {-0.02, true}},
        {.a = {-0.02, true}, .d = {0.0}}, // Not an admissible start.
        {.b = {0.12, true}, .d = {0.11, true}},
        {.c = {0.7, true},
         .endCriteria = boost::make_shared<EndCriteria>(5000, 100, 1e-10, 1e-10, 1e-10),
         .method = boost::make_shared<Simplex>(0.05)},
    };
    for (const AbcdFit& fit : fits) {
        SCOPED_TRACE(&fit - fits);
        AbcdCalibration calibration(times, vols, fit);
        calibration.compute();
        EXPECT_NE(calibration.endCriteria(), EndCriteria::None);
        EXPECT_LT(calibration.maxError(), 1e-6);
        // A tolerance of zero demands that a fixed parameter come back unchanged to the last bit.
        EXPECT_NEAR(calibration.a(), -0.02, fit.a.isFixed ? 0.0 : 1e-4);
        EXPECT_NEAR(calibration.b(), 0.12, fit.b.isFixed ? 0.0 : 1e-4);
        EXPECT_NEAR(calibration.c(), 0.7, fit.c.isFixed ? 0.0 : 1e-4);
        EXPECT_NEAR(calibration.d(), 0.11, fit.d.isFixed ? 0.0 : 1e-4);
    }
}

TEST(AbcdCalibration, MeasuresItsErrors) {
    // With everything fixed the model is 0.2 throughout, so the errors are 0.03 and 0.04 in size
    // and the root of their sum of squares is 0.05.
    AbcdFit flat{{0.0, true}, {0.0, true}, {0.0, true}, {0.2, true}};
    const AbcdCalibration equal({1.0, 4.0}, {0.23, 0.16}, flat);
    EXPECT_NEAR(equal.error(), 0.05, 1e-15);
    EXPECT_NEAR(equal.maxError(), 0.04, 1e-15);
    EXPECT_FAILS(AbcdCalibration({1.0}, {0.2}, flat).error(), "not available");
    EXPECT_FAILS(AbcdCalibration({1.0}, {}, flat), "mismatch between number of times (1) and blackVols (0)");

    flat.vegaWeighted = true;
    AbcdCalibration weighted({1.0, 4.0}, {0.23, 0.16}, flat);
    weighted.compute();
    // The weight is the normal density at half the standard deviation, up to a constant that
    // cancels: the exponent is volatility squared times time over 8.
    const Real first = std::exp(-0.23 * 0.23 / 8), second = std::exp(-0.16 * 0.16 * 4 / 8);
    EXPECT_NEAR(weighted.errors()[1], 0.04 * std::sqrt(second / (first + second)), 1e-15);
    EXPECT_EQ(weighted.endCriteria(), EndCriteria::None);
}

TEST(AbcdInterpolation, CorrectsItsFitToTheNodesAndRefits) {
    std::vector<Volatility> vols = blackVolsOf(AbcdFunction(-0.02, 0.12, 0.7, 0.11));
    AbcdInterpolation interpolation(times, vols);
    EXPECT_NEAR(interpolation(3.0), vols[3], 1e-6);

    // The interpolation reads the caller's vector, so update() sees this change and the vector
    // must outlive the interpolation.
    vols[3] += 0.01;
    interpolation.update();
    EXPECT_GT(interpolation.maxError(), 0.005);
    // k is the ratio of market to fit at a node, and runs linearly between nodes.
    EXPECT_NEAR(interpolation(3.0) * interpolation.k(3.0), vols[3], 1e-15);
    EXPECT_NEAR(interpolation.k(4.0), (interpolation.k()[3] + interpolation.k()[4]) / 2, 1e-15);

    EXPECT_FAILS(interpolation.k(21.0), "extrapolation at 21 not allowed");
    EXPECT_FAILS(interpolation(-0.1, true), "time must be non negative: -0.1 not allowed");
    EXPECT_FAILS(interpolation.derivative(1.0), "Abcd derivative not implemented");
    EXPECT_FAILS(AbcdInterpolation(times, vols, {.c = {-1.0}}), "c (-1) must be non negative");
}

} // namespace
