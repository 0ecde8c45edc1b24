#pragma once

#include "zt/math/matrix.hpp"

namespace Zantor {

/// What rounding may move a correlation, or any entry of at most 1 in magnitude, by.
inline constexpr Real correlationRounding = 42.0 * machineEpsilon;

/// Fails unless the symmetric matrix, of which only the lower triangle is read, has no eigenvalue below its largest
/// times −10⁻¹²·n: none that rounding cannot explain. `what` names it in the message.
void requirePositiveSemiDefinite(const Matrix& symmetric, const char* what);

/// The matrix σᵢ·σⱼ·ρᵢⱼ, exactly symmetric. `correlations` must be finite, and symmetric with a unit diagonal within
/// `tolerance`, which must not be negative; with the mean of each pair of mirrored entries and a unit diagonal, it
/// must be positive semidefinite. The volatilities must be finite and not negative.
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
