#include "tests/support/expectations.hpp"
#include "zt/math/distributions/bivariatenormaldistribution.hpp"
#include "zt/math/distributions/normaldistribution.hpp"
#include "zt/math/integrals/kronrodintegral.hpp"

#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

using namespace Zantor;

namespace {

Real exactCdf(Real x) {
    return 0.5 * std::erfc(-x / std::numbers::sqrt2);
}

Real exactDensity(Real x) {
    return std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
}

} // namespace

TEST(NormalDistribution, MatchesTheComplementaryErrorFunction) {
    const CumulativeNormalDistribution cdf(1.0, 2.0);
    const NormalDistribution density(1.0, 2.0);
    for (Real z = -37.0; z < 9.0; z += 0.125) {
        const Real x = 1.0 + 2.0 * z;
        EXPECT_NEAR(cdf(x), exactCdf(z), std::min(2e-15, 2e-7 * exactCdf(z))) << z;
        EXPECT_NEAR(density(x) / exactDensity(z), 0.5, 1e-13) << z;
        EXPECT_DOUBLE_EQ(cdf.derivative(x), density(x));
    }
    EXPECT_EQ(density(77.0), 0.0);
    EXPECT_EQ(cdf(-INFINITY), 0.0);
    EXPECT_EQ(ErrorFunction()(INFINITY), 1.0 - machineEpsilon);
    EXPECT_TRUE(std::isnan(cdf(NAN)));
    EXPECT_FAILS(NormalDistribution(0.0, 0.0), "sigma must be greater than 0.0 (0 not allowed)");
}

// σ·n(m + zσ; m, σ) is φ(z) at every σ, also where 2σ² or (x − m)² leaves the range of doubles.
TEST(NormalDistribution, TheDensityIsInRangeWhereverItIs) {
    for (const Real sigma : {1e-300, 1e-200, 1e-162, 1.4e-154, 1e-100, 1.0, 1e100, 9.5e153, 1e154, 1e200, 1e300}) {
        const Real mean = -3.0 * sigma;
        const NormalDistribution density(mean, sigma);
        for (const Real z : {0.0, 0.5, -1.0, 2.0, -5.0}) {
            const Real expected = exactDensity(z);
            EXPECT_NEAR(sigma * density(mean + z * sigma), expected, 2e-14 * expected) << sigma << ' ' << z;
        }
        // φ(40)/σ, from mpmath, where it is a normal double, and 0 where it falls below them.
        const Real far = 1.463270250838303178737097e-48 * (1e-300 / sigma);
        EXPECT_NEAR(density(mean + 40.0 * sigma), far < std::numeric_limits<Real>::min() ? 0.0 : far, 1e-12 * far)
            << sigma;
    }
    EXPECT_EQ(NormalDistribution(5.0, 1e-300)(5.0), 0.3989422804014327 / 1e-300);
    EXPECT_EQ(NormalDistribution(0.0, 1e300)(1e308), NormalDistribution()(1e8) / 1e300);
    // Below the normal doubles 1/σ overflows, though five deviations out the density is finite; at the mean it is not.
    // A subnormal σ of 2^-1040 and its multiples by binary fractions are exact.
    const Real subnormal = 0x1p-1040;
    for (const Real z : {5.0, -6.0, 10.0, 30.0}) {
        const Real density = NormalDistribution(0.0, subnormal)(z * subnormal);
        EXPECT_NEAR(density * 0x1p-1040, exactDensity(z), 1e-14 * exactDensity(z)) << z;
    }
    EXPECT_EQ(NormalDistribution(0.0, subnormal)(0.0), std::numeric_limits<Real>::infinity());
}

// The density, and the lower tail that is made of it, are 0 only where their values leave the normal doubles, not
// beyond a number of deviations. The figures are mpmath's.
TEST(NormalDistribution, IsCutWhereItsValueUnderflows) {
    const std::tuple<Real, Real, Real, Real> densities[] = {
        {3.75e-299, 0.0, 1e-300, 1.728233732284105220750793e-6},
        {37.5, 0.0, 1.0, 1.728233732284105220750793e-306},
        {37.6, 0.0, 1.0, 4.044144809348668276751791e-308},
        {39e-200, 0.0, 1e-200, 2.089087249429276073240453e-131},
        {38.5, 0.0, 1.0, 0.0}, // 5.4e-323, below the normal doubles
    };
    for (const auto& [x, mean, sigma, expected] : densities) {
        EXPECT_NEAR(NormalDistribution(mean, sigma)(x), expected, 1e-12 * expected) << x << ' ' << sigma;
        EXPECT_NEAR(CumulativeNormalDistribution(mean, sigma).derivative(x), expected, 1e-12 * expected)
            << x << ' ' << sigma;
    }
    EXPECT_NEAR(CumulativeNormalDistribution()(-37.5), 4.605353009581954843827969e-308, 1e-12 * 4.6e-308);
    EXPECT_NEAR(CumulativeNormalDistribution(0.0, 1e-300)(-37.4e-300), 1.953681561648888338443073e-306,
                1e-12 * 1.95e-306);
}

TEST(NormalDistribution, TheQuantileInvertsIt) {
    const InverseCumulativeNormal quantile;
    for (Real z = -37.0; z < 5.0; z += 0.0625)
        EXPECT_NEAR(quantile(exactCdf(z)), z, 1.2e-9 * std::fabs(z)) << z;
    EXPECT_NEAR(InverseCumulativeNormal(3.0, 2.0)(exactCdf(1.0)), 5.0, 1e-8);
    EXPECT_EQ(quantile(0.0), -maxReal);
    EXPECT_EQ(quantile(1.0 + 10 * machineEpsilon), maxReal);
    EXPECT_FAILS(quantile(-0.1), "InverseCumulativeNormal(-0.1) undefined: must be 0 < x < 1");
    EXPECT_FAILS(quantile(INFINITY), "undefined");
}

TEST(BivariateNormal, MatchesTheIntegralOfTheConditionalDistribution) {
    const GaussKronrodAdaptive integral(1e-13, 100000);
    for (const Real rho : {-0.99, -0.93, -0.8, -0.2, 0.0, 0.29, 0.5, 0.92, 0.95}) {
        const BivariateCumulativeNormalDistributionWe04DP cdf(rho);
        EXPECT_NEAR(cdf(0.0, 0.0), 0.25 + std::asin(rho) / (2.0 * std::numbers::pi), 1e-15);
        for (const auto& [x, y] : {std::pair{0.3, 0.5}, {-1.0, 1.2}, {1.5, -0.7}, {-0.4, -0.2}}) {
            const auto conditional = [&, y = y](Real t) {
                return exactDensity(t) * exactCdf((y - rho * t) / std::sqrt(1.0 - rho * rho));
            };
            EXPECT_NEAR(cdf(x, y), integral(conditional, -9.0, x), 1e-13) << rho << ' ' << x << ' ' << y;
        }
    }
}

// Far out one variable is certain and the other's law is the answer, at every correlation and however far.
TEST(BivariateNormal, BeyondFortyDeviationsIsTheOtherVariablesLaw) {
    for (const Real rho : {-1.0, -0.99, -0.5, 0.0, 0.5, 0.95, 1.0}) {
        const BivariateCumulativeNormalDistributionWe04DP cdf(rho);
        for (const Real far : {40.0, 1e10, 1e100, 1e155, 1e300}) {
            for (const Real y : {-1.5, 0.5, 3.0}) {
                EXPECT_NEAR(cdf(far, y), exactCdf(y), 1e-15) << rho << ' ' << far << ' ' << y;
                EXPECT_NEAR(cdf(y, far), exactCdf(y), 1e-15) << rho << ' ' << far << ' ' << y;
                EXPECT_EQ(cdf(-far, y), 0.0) << rho << ' ' << far << ' ' << y;
                EXPECT_EQ(cdf(y, -far), 0.0) << rho << ' ' << far << ' ' << y;
            }
            EXPECT_NEAR(cdf(far, far), 1.0, 1e-15) << rho << ' ' << far;
            EXPECT_EQ(cdf(far, -far), 0.0) << rho << ' ' << far;
            // NaN is not taken for a number far out.
            EXPECT_TRUE(std::isnan(cdf(NAN, -far))) << rho << ' ' << far;
            EXPECT_TRUE(std::isnan(cdf(far, NAN))) << rho << ' ' << far;
        }
    }
}

// Where a strong negative correlation leaves almost no probability, the formulas' absolute error of about 1e-17 would
// make it negative.
TEST(BivariateNormal, IsNeverBelowZero) {
    for (const auto& [rho, x, y] : {std::tuple{-0.9, -5.0, 1.5},
                                    {-0.9070764746191862, -4.901614448187605, 1.3789286897565791},
                                    {-0.9178717571111954, 0.6155985495158163, -5.031456378446649}}) {
        const BivariateCumulativeNormalDistributionWe04DP cdf(rho);
        // About 1e-20 and below.
        for (const Real p : {cdf(x, y), cdf(y, x)}) {
            EXPECT_GE(p, 0.0) << rho << ' ' << x << ' ' << y;
            EXPECT_LT(p, 1e-16) << rho << ' ' << x << ' ' << y;
        }
    }
}

TEST(BivariateNormal, PerfectCorrelation) {
    using Bivariate = BivariateCumulativeNormalDistributionWe04DP;
    EXPECT_NEAR(Bivariate(1.0)(0.5, -0.2), exactCdf(-0.2), 1e-15);
    EXPECT_NEAR(Bivariate(-1.0)(0.5, -0.2), exactCdf(0.5) - exactCdf(0.2), 1e-15);
    EXPECT_EQ(Bivariate(-1.0)(-0.5, 0.2), 0.0);
    EXPECT_FAILS(Bivariate(1.5), "rho must be <= 1.0 (1.5 not allowed)");
    EXPECT_FAILS(Bivariate(NAN), "rho must be >= -1.0");
}
