/*
 * Checks two parametric model pieces against values worked out by hand: a correlation matrix
 * rebuilt from its factors, and a volatility whose closed-form covariance is compared with a
 * numerical integral.
 */
#include "tests/support/expectations.hpp"
#include "zt/legacy/libormarketmodels/lmcorrelationmodel.hpp"
#include "zt/legacy/libormarketmodels/lmvolatilitymodel.hpp"

#include <gmock/gmock.h>

#include <cmath>

using namespace Zantor;
using testing::DoubleNear;
using testing::Each;
using testing::Pointwise;

TEST(LmCorrelationModel, ReportsWhatItsFactorsReproduce) {
    const LmLinearExponentialCorrelationModel full(3, 0.5, std::log(2.0));
    EXPECT_EQ(full.factors(), 3u);
    // Entries are 0.5 + 0.5 * exp(-ln 2 * |i - j|): 0.75 for neighbours and 0.625 two apart.
    const Matrix expected{{1, 0.75, 0.625}, {0.75, 1, 0.75}, {0.625, 0.75, 1}};
    EXPECT_THAT(full.correlation(0.0) - expected, Each(DoubleNear(0, 1e-14)));

    const LmLinearExponentialCorrelationModel single(3, 0.5, std::log(2.0), 1);
    EXPECT_EQ(single.pseudoSqrt(0.0).columns(), 1u);
    EXPECT_NEAR(single.correlation(0, 2, 0.0), 1.0, 1e-14);

    // With rho at 1 the matrix is all ones and has rank one, so its other eigenvalues are zero and
    // rounding may leave them slightly negative; no size may be refused for that.
    for (Size size = 1; size <= 40; ++size)
        EXPECT_THAT(LmLinearExponentialCorrelationModel(size, 1.0, 0.1).correlation(0.0), Each(DoubleNear(1, 1e-14)));

    EXPECT_FAILS(LmLinearExponentialCorrelationModel(3, 0.5, std::nan("")), "beta (nan) must be positive");
    EXPECT_FAILS(LmLinearExponentialCorrelationModel(3, 0.5, 0.0), "beta (0) must be positive");
    EXPECT_FAILS(LmLinearExponentialCorrelationModel(3, std::nan(""), 0.1), "rho (nan) must lie in [-1, 1]");
    // Each parameter is in range, but ten variables cannot all be correlated at about -0.9: the
    // common limit is -1/9.
    EXPECT_FAILS(LmLinearExponentialCorrelationModel(10, -0.9, 10),
                 "rho (-0.9) and beta (10) give no correlation matrix: matrix is not positive semidefinite");
}

TEST(LmVolatilityModel, TheClosedFormIsTheIntegral) {
    const LmExtLinearExponentialVolModel model({2.0, 3.5}, 0.3, 0.7, 0.1, 0.05);
    // At time 2 the first rate has fixed and has no volatility left. The second has 1.5 years to
    // go: (0.3 * 1.5 + 0.05) * exp(-0.7 * 1.5) + 0.1.
    EXPECT_THAT(model.volatilities(2.0), Pointwise(DoubleNear(1e-15), {0.0, 0.5 * std::exp(-1.05) + 0.1}));

    constexpr int slices = 10'000;
    Real midpointSum = 0.0;
    for (int k = 0; k < slices; ++k) {
        // Midpoints of equal slices up to 1.5, before the first fixing at 2, so both volatilities
        // are smooth over the whole range.
        const Time t = 1.5 * (k + 0.5) / slices;
        midpointSum += model.volatility(0, t) * model.volatility(1, t) * 1.5 / slices;
    }
    EXPECT_NEAR(model.integratedVariance(0, 1, 1.5), midpointSum, 1e-9);
}
