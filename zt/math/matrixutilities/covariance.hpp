#pragma once

#include "zt/math/matrix.hpp"

namespace Zantor {

/// What rounding may move a correlation, or any entry of at most 1 in magnitude, by.
inline constexpr Real correlationRounding = 42.0 * machineEpsilon;

/// How far below zero, in units of n·λmax, the smallest eigenvalue of an n×n positive semidefinite matrix may come
/// out. Computing the eigenvalues moves them by about n·ε·λmax, some 10⁻¹⁶·n·λmax, and rounding the entries of a
/// correlation to twelve decimals by at most n·5·10⁻¹³: the floor takes both, and refuses any negative direction
/// beyond them.
inline constexpr Real semidefiniteFloor = 1.0e-12;

/// Fails unless the symmetric matrix, of which only the lower triangle is read, has no eigenvalue below
/// −`semidefiniteFloor`·n·λmax. `what` names it in the message.
void requirePositiveSemiDefinite(const Matrix& symmetric, const char* what);
/// The same for the eigenvalues of an n×n matrix, the largest first.
void requirePositiveSemiDefinite(const Array& eigenvalues, const char* what);

/// Fails unless each entry of the square matrix is within `tolerance` of its mirror across the diagonal, naming the
/// first pair that is not, row by row of the lower triangle, by their rows and columns from 1 and their values:
/// "`what` not symmetric: row 2, column 1 holds 0.2, row 1, column 2 holds 0.5".
void requireSymmetric(const Matrix& matrix, Real tolerance, const char* what);

/// The one check of a correlation matrix: square, with a unit diagonal and mirrored entries within
/// `tolerance`, which must not be negative, and with each pair of mirrored entries replaced by their mean, entries in
/// [−1, 1] beyond rounding and positive semidefinite. Where `lowerMaySuffice`, an upper triangle of zeros stands for
/// the mirror of the lower one. Names an entry by its row and column, from 1. Returns the matrix of those means with
/// a diagonal of 1.
Matrix checkedCorrelation(const Matrix& correlations, Real tolerance, bool lowerMaySuffice = false);

/// The matrix σᵢ·σⱼ·ρᵢⱼ, exactly symmetric, of the means of mirrored correlations, which `checkedCorrelation` checks
/// within `tolerance`. The volatilities must be finite and not negative.
Matrix getCovariance(std::span<const Real> volatilities, const Matrix& correlations, Real tolerance = 1.0e-12);

/// Splits a covariance matrix, finite and symmetric within `tolerance`, into variances and correlations. Its lower
/// triangle is used, and must be that of a positive semidefinite matrix: no correlation may lie outside [−1, 1]
/// beyond rounding. A variance of 0 gives correlations that are not finite; a negative one fails, as does a negative
/// `tolerance`.
class CovarianceDecomposition {
public:
    explicit CovarianceDecomposition(const Matrix& covariance, Real tolerance = 1.0e-12);

    const Array& variances() const { return variances_; }
    const Array& standardDeviations() const { return standardDeviations_; }
    const Matrix& correlationMatrix() const { return correlationMatrix_; }

private:
    Array variances_;
    Array standardDeviations_;
    Matrix correlationMatrix_;
};

} // namespace Zantor
