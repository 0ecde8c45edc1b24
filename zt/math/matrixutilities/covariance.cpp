/*
 * Checks matrices for symmetry and positive semidefiniteness, and converts between covariances on
 * one side and volatilities with correlations on the other. Composing goes through
 * `checkedCorrelation`, whose averaged matrix is then scaled; splitting checks the covariance
 * itself and divides. Both share the mirror test and the eigenvalue test. The eigenvalue test
 * comes after the checks of single entries, so a bad entry is reported by its position where
 * possible.
 */
#include "zt/math/matrixutilities/covariance.hpp"

#include "zt/errors.hpp"
#include "zt/math/matrixutilities/symmetricschurdecomposition.hpp"
#include "zt/utilities/formatters.hpp"

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace Zantor {

void requirePositiveSemiDefinite(const Array& eigenvalues, const char* what) {
    if (eigenvalues.empty())
        return;
    const Real smallest = eigenvalues[eigenvalues.size() - 1];
    // The floor scales with the largest eigenvalue: 3 eigenvalues led by 2 may go down to −6e-12.
    // When even the largest is negative the floor is zero, so a negative definite matrix is
    // refused.
    const Real floor = -semidefiniteFloor * static_cast<Real>(eigenvalues.size()) * std::max(eigenvalues[0], 0.0);
    ZT_REQUIRE(smallest >= floor, what << " is not positive semidefinite: its smallest eigenvalue is " << smallest);
}

namespace {

/// Fails unless the entry in row i and column j is within `tolerance` of its mirror, naming both from 1, each with the
/// digits that tell it from the other.
void requireMirrored(const Matrix& c, Size i, Size j, Real tolerance, const char* what) {
    // The tolerance is absolute. A NaN in either entry fails too, since its comparison is false.
    ZT_REQUIRE(std::fabs(c[i][j] - c[j][i]) <= tolerance, what << " not symmetric: row " << i + 1 << ", column "
                                                               << j + 1 << " holds " << asDistinctFrom(c[i][j], c[j][i])
                                                               << ", row " << j + 1 << ", column " << i + 1 << " holds "
                                                               << asDistinctFrom(c[j][i], c[i][j]));
}

} // namespace

void requireSymmetric(const Matrix& matrix, Real tolerance, const char* what) {
    for (Size i = 0; i < matrix.rows(); ++i)
        for (Size j = 0; j < i; ++j)
            requireMirrored(matrix, i, j, tolerance, what);
}

void requirePositiveSemiDefinite(const Matrix& symmetric, const char* what) {
    // The decomposition refuses an empty matrix, so it has to be let through before that.
    if (symmetric.empty())
        return;
    // The decomposition reads the upper triangle, and gives the largest eigenvalue first.
    requirePositiveSemiDefinite(SymmetricSchurDecomposition(transpose(symmetric)).eigenvalues(), what);
}

Matrix checkedCorrelation(const Matrix& c, Real tolerance, bool lowerMaySuffice) {
    const Size n = c.rows();
    ZT_REQUIRE(c.columns() == n,
               "correlation matrix is not square: " << n << " rows and " << c.columns() << " columns");
    ZT_REQUIRE(tolerance >= 0.0, "tolerance (" << tolerance << ") must not be negative");
    // One nonzero entry above the diagonal clears this for the whole matrix, and the mirror test
    // then applies to each pair.
    bool lowerOnly = lowerMaySuffice;
    for (Size i = 0; i < n; ++i)
        for (Size j = i + 1; j < n; ++j)
            lowerOnly = lowerOnly && c[i][j] == 0.0;

    // Starting from the identity gives a diagonal of exactly 1, whatever `c` holds there within
    // the tolerance.
    Matrix correlation = Matrix::identity(n);
    for (Size i = 0; i < n; ++i) {
        ZT_REQUIRE(std::fabs(c[i][i] - 1.0) <= tolerance,
                   "correlation (" << std::setprecision(16) << c[i][i] << std::setprecision(6) << ") in row " << i + 1
                                   << ", column " << i + 1 << " must be 1");
        for (Size j = 0; j < i; ++j) {
            if (!lowerOnly)
                requireMirrored(c, i, j, tolerance, "correlation matrix");
            // With a tolerance of 0.1, mirrored entries of 0.50 and 0.54 both become 0.52.
            const Real mean = lowerOnly ? c[i][j] : (c[i][j] + c[j][i]) * 0.5;
            ZT_REQUIRE(std::fabs(mean) <= 1.0 + correlationRounding, "correlation (" << mean << ") in row " << i + 1
                                                                                     << ", column " << j + 1
                                                                                     << " must lie in [-1, 1]");
            correlation[i][j] = correlation[j][i] = mean;
        }
    }
    // Entries within [−1, 1] are not enough: three variables with pairwise correlations of −0.9
    // have an eigenvalue of 1 − 2·0.9 = −0.8 and fail here. The test is made on the means, since
    // these are what the caller gets.
    requirePositiveSemiDefinite(correlation, "correlation matrix");
    return correlation;
}

Matrix getCovariance(std::span<const Real> volatilities, const Matrix& correlations, Real tolerance) {
    const Size n = volatilities.size();
    ZT_REQUIRE(correlations.rows() == n, "dimension mismatch between volatilities (" << n << ") and correlation rows ("
                                                                                     << correlations.rows() << ")");
    requireFinite(correlations);
    for (Size i = 0; i < n; ++i)
        ZT_REQUIRE(std::isfinite(volatilities[i]) && volatilities[i] >= 0.0,
                   "volatility (" << volatilities[i] << ") in row " << i + 1 << " must be finite and not negative");
    const Matrix correlation = checkedCorrelation(correlations, tolerance);

    // Volatilities of 0.2 and 0.3 with a correlation of 0.5 give variances of 0.04 and 0.09 and a
    // covariance of 0.03. Scaling rows and columns alike keeps the matrix positive semidefinite,
    // so it is not tested again.
    Matrix covariance(n, n);
    for (Size i = 0; i < n; ++i) {
        for (Size j = 0; j < i; ++j)
            covariance[i][j] = covariance[j][i] = correlation[i][j] * (volatilities[i] * volatilities[j]);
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
    // Must come before the square roots below, which would turn a negative variance into NaN.
    for (Size i = 0; i < n; ++i)
        ZT_REQUIRE(c[i][i] >= 0.0, "variance (" << c[i][i] << ") in row " << i + 1 << " must not be negative");

    variances_ = c.diagonal();
    standardDeviations_ = Array(n);
    correlationMatrix_ = Matrix::identity(n);
    for (Size i = 0; i < n; ++i) {
        // Row i needs the deviations of rows up to i only, and the earlier ones are already in
        // place.
        standardDeviations_[i] = std::sqrt(variances_[i]);
        for (Size j = 0; j < i; ++j) {
            requireMirrored(c, i, j, tolerance, "covariance matrix");
            // Compared with a product, not as a quotient, so that a zero variance can be judged:
            // the bound is then 0 and only a covariance of 0 passes, whose correlation becomes
            // 0/0.
            ZT_REQUIRE(std::fabs(c[i][j]) <=
                           (1.0 + correlationRounding) * standardDeviations_[j] * standardDeviations_[i],
                       "covariance (" << c[i][j] << ") in row " << i + 1 << ", column " << j + 1
                                      << " exceeds the product of the standard deviations ("
                                      << standardDeviations_[j] * standardDeviations_[i] << ")");
            correlationMatrix_[i][j] = correlationMatrix_[j][i] =
                c[i][j] / (standardDeviations_[j] * standardDeviations_[i]);
        }
    }
    // Tests the covariance, not the correlations, because the decomposition demands finite entries
    // and a zero variance leaves NaN among the correlations.
    requirePositiveSemiDefinite(c, "covariance matrix");
}

} // namespace Zantor
