#pragma once

#include "zt/math/matrix.hpp"

namespace Zantor {

/// The matrix σᵢ·σⱼ·ρᵢⱼ, exactly symmetric. `correlations` must be finite, and symmetric with a unit diagonal within
/// `tolerance`, which must not be negative.
Matrix getCovariance(std::span<const Real> volatilities, const Matrix& correlations, Real tolerance = 1.0e-12);

/// Splits a covariance matrix, finite and symmetric within `tolerance`, into variances and correlations. Its lower
/// triangle is used. A variance of 0 gives correlations that are not finite; a negative one fails, as does a negative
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
