#include "zt/math/matrixutilities/covariance.hpp"

#include "zt/errors.hpp"
#include "zt/utilities/formatters.hpp"

#include <cmath>

namespace Zantor {

Matrix getCovariance(std::span<const Real> volatilities, const Matrix& correlations, Real tolerance) {
    const Size n = volatilities.size();
    const Matrix& c = correlations;
    ZT_REQUIRE(c.rows() == n,
               "dimension mismatch between volatilities (" << n << ") and correlation rows (" << c.rows() << ")");
    ZT_REQUIRE(c.columns() == n,
               "correlation matrix is not square: " << n << " rows and " << c.columns() << " columns");
    requireFinite(c);
    ZT_REQUIRE(tolerance >= 0.0, "tolerance (" << tolerance << ") must not be negative");

    Matrix covariance(n, n);
    for (Size i = 0; i < n; ++i) {
        for (Size j = 0; j < i; ++j) {
            ZT_REQUIRE(std::fabs(c[i][j] - c[j][i]) <= tolerance, "correlation matrix not symmetric:\nc["
                                                                      << i << "," << j << "] = " << c[i][j] << "\nc["
                                                                      << j << "," << i << "] = " << c[j][i]);
            covariance[i][j] = covariance[j][i] = (c[i][j] + c[j][i]) * (volatilities[i] * volatilities[j] * 0.5);
        }
        ZT_REQUIRE(std::fabs(c[i][i] - 1.0) <= tolerance, "invalid correlation matrix, diagonal element of the "
                                                              << asOrdinal(i + 1) << " row is " << c[i][i]
                                                              << " instead of 1.0");
        covariance[i][i] = volatilities[i] * volatilities[i];
    }
    return covariance;
}

CovarianceDecomposition::CovarianceDecomposition(const Matrix& covariance, Real tolerance) {
    const Size n = covariance.rows();
    const Matrix& c = covariance;
    ZT_REQUIRE(c.columns() == n, "input covariance matrix must be square, it is [" << n << "x" << c.columns() << "]");
    requireFinite(c);
    ZT_REQUIRE(tolerance >= 0.0, "tolerance (" << tolerance << ") must not be negative");
    for (Size i = 0; i < n; ++i)
        ZT_REQUIRE(c[i][i] >= 0.0, "variance (" << c[i][i] << ") in row " << i + 1 << " must not be negative");

    variances_ = c.diagonal();
    standardDeviations_ = Array(n);
    correlationMatrix_ = Matrix::identity(n);
    for (Size i = 0; i < n; ++i) {
        standardDeviations_[i] = std::sqrt(variances_[i]);
        for (Size j = 0; j < i; ++j) {
            ZT_REQUIRE(std::fabs(c[i][j] - c[j][i]) <= tolerance, "invalid covariance matrix:\nc["
                                                                      << i << ", " << j << "] = " << c[i][j] << "\nc["
                                                                      << j << ", " << i << "] = " << c[j][i]);
            correlationMatrix_[i][j] = correlationMatrix_[j][i] =
                c[i][j] / (standardDeviations_[j] * standardDeviations_[i]);
        }
    }
}

} // namespace Zantor
