/*
 * Gives the correlation matrix of the rates and a root of it. The base class takes a root anew at
 * each call, while the linear-exponential model computes both matrices once in its constructor and
 * returns them for any time.
 */
#include "zt/legacy/libormarketmodels/lmcorrelationmodel.hpp"

#include "zt/errors.hpp"
#include "zt/math/matrixutilities/pseudosqrt.hpp"
#include "zt/models/constraints.hpp"

#include <cmath>

namespace Zantor {

Matrix LmCorrelationModel::pseudoSqrt(Time t) const {
    return Zantor::pseudoSqrt(correlation(t), SalvagingAlgorithm::Spectral);
}

LmLinearExponentialCorrelationModel::LmLinearExponentialCorrelationModel(Size size, Real rho, Real beta, Size factors)
    : LmCorrelationModel(size), factors_(factors == nullSize ? size : factors) {
    ZT_REQUIRE(size <= maxSize, "size (" << size << ") must not be greater than " << maxSize);
    ZT_REQUIRE(std::fabs(rho) <= 1.0, "rho (" << rho << ") must lie in [-1, 1]");
    ZT_REQUIRE(beta > 0.0, "beta (" << beta << ") must be positive");
    arguments_ = {ConstantParameter(rho, BoundaryConstraint(-1.0, 1.0)), ConstantParameter(beta, PositiveConstraint())};

    Matrix full = Matrix::identity(size);
    // The diagonal keeps the identity's 1. With rho = 0.5 and beta = 0.1, neighbours get 0.5 +
    // 0.5·e^(-0.1), about 0.952.
    for (Size i = 0; i < size; ++i)
        for (Size j = 0; j < i; ++j)
            full[i][j] = full[j][i] = rho + (1.0 - rho) * std::exp(-beta * static_cast<Real>(i - j));
    // Tested outside the `try`, so that a wrong number of factors is not blamed on rho and beta.
    ZT_REQUIRE(factors_ >= 1, "factors (" << factors_ << ") must be at least 1");
    try {
        pseudoRoot_ = rankReducedSqrt(full, factors_, 1.0, SalvagingAlgorithm::None);
    } catch (const std::exception& e) {
        // What remains to fail is the matrix, which is theirs.
        ZT_FAIL("rho (" << rho << ") and beta (" << beta << ") give no correlation matrix: " << e.what());
    }
    // Rebuilt from the reduced root, not copied from `full`, so that the root times its transpose
    // is the stored correlation even with fewer factors than rates.
    corrMatrix_ = timesOwnTranspose(pseudoRoot_);
}

} // namespace Zantor
