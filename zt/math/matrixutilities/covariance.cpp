#include "zt/math/matrixutilities/covariance.hpp"

#include "zt/errors.hpp"
#include "zt/math/matrixutilities/symmetricschurdecomposition.hpp"
#include "zt/utilities/formatters.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {} // namespace

void requirePositiveSemiDefinite(const Matrix& symmetric, const char* what) {
    if (symmetric.empty())
        return;
    // The decomposition reads the upper triangle, and gives the largest eigenvalue first.
    const Array eigenvalues = SymmetricSchurDecomposition(transpose(symmetric)).eigenvalues();
    const Real smallest = eigenvalues[eigenvalues.size() - 1];
    const Real floor = -1.0e-12 * static_cast<Real>(symmetric.rows()) * std::max(eigenvalues[0], 0.0);
    ZT_REQUIRE(smallest >= floor, what << " is not positive semidefinite: its smallest eigenvalue is " << smallest);
}

Matrix getCovariance(std::span<const Real> volatilities, const Matrix& correlations, Real tolerance) {
    const Size n = volatilities.size();
    const Matrix& c = correlations;
    ZT_REQUIRE(c.rows() == n,
               "dimension mismatch between volatilities (" << n << ") and correlation rows (" << c.rows() << ")");
    ZT_REQUIRE(c.columns() == n,
               "correlation matrix is not square: " << n << " rows and " << c.columns() << " columns");
    requireFinite(c);
    ZT_REQUIRE(tolerance >= 0.0, "tolerance (" << tolerance << ") must not be negative");
    for (Size i = 0; i < n; ++i)
        ZT_REQUIRE(std::isfinite(volatilities[i]) && volatilities[i] >= 0.0,
                   "volatility (" << volatilities[i] << ") in row " << i + 1 << " must be finite and not negative");

    Matrix covariance(n, n);
    Matrix correlation = Matrix::identity(n); // As the covariance uses it.
    for (Size i = 0; i < n; ++i) {
        for (Size j = 0; j < i; ++j) {
            ZT_REQUIRE(std::fabs(c[i][j] - c[j][i]) <= tolerance, "correlation matrix not symmetric:\nc["
                                                                      << i << "," << j << "] = " << c[i][j] << "\nc["
                                                                      << j << "," << i << "] = " << c[j][i]);
            covariance[i][j] = covariance[j][i] = (c[i][j] + c[j][i]) * (volatilities[i] * volatilities[j] * 0.5);
            correlation[i][j] = correlation[j][i] = (c[i][j] + c[j][i]) * 0.5;
            ZT_REQUIRE(std::fabs(correlation[i][j]) <= 1.0 + correlationRounding,
                       "correlation (" << correlation[i][j] << ") in row " << i + 1 << ", column " << j + 1
                                       << " must lie in [-1, 1]");
        }
        ZT_REQUIRE(std::fabs(c[i][i] - 1.0) <= tolerance, "invalid correlation matrix, diagonal element of the "
                                                              << asOrdinal(i + 1) << " row is " << c[i][i]
                                                              << " instead of 1.0");
        covariance[i][i] = volatilities[i] * volatilities[i];
    }
    requirePositiveSemiDefinite(correlation, "correlation matrix");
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
            ZT_REQUIRE(std::fabs(c[i][j]) <=
                           (1.0 + correlationRounding) * standardDeviations_[j] * standardDeviations_[i],
                       "covariance (" << c[i][j] << ") in row " << i + 1 << ", column " << j + 1
                                      << " exceeds the product of the standard deviations ("
                                      << standardDeviations_[j] * standardDeviations_[i] << ")");
            correlationMatrix_[i][j] = correlationMatrix_[j][i] =
                c[i][j] / (standardDeviations_[j] * standardDeviations_[i]);
        }
    }
    requirePositiveSemiDefinite(c, "covariance matrix");
}

} // namespace Zantor
