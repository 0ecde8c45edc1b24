#pragma once

#include "zt/math/matrix.hpp"

/// Moré's Levenberg-Marquardt algorithm ("The Levenberg-Marquardt algorithm: implementation and theory", 1978).
namespace Zantor::MINPACK {

/// The algorithm's own figure for the relative rounding error. Its stopping tests and difference steps depend on it.
inline constexpr Real machinePrecision = 1.2e-16;

/// The Euclidean norm, safe from overflow and underflow of the squares.
Real euclideanNorm(std::span<const Real> x);
/// The norm of the products scale[i]·x[i].
Real scaledNorm(const Array& scale, Array x);

/// The linear model ‖J·p + f‖ of a least-squares problem, held as the factorisation J·P = Q·R with column pivoting.
class LinearLeastSquares {
public:
    /// Row j of `jacobianColumns` is column j of J. There must be at least as many residuals as variables.
    LinearLeastSquares(Matrix jacobianColumns, Array residuals);

    const Array& columnNorms() const { return columnNorms_; }

    /// The largest cosine between the residuals, whose norm is given, and a column of J.
    Real largestCosine(Real residualNorm) const;

    /// The step p that minimises the model subject to ‖scale·p‖ ≤ radius, to within 10 % of the radius. `damping` is
    /// the λ of (JᵀJ + λ·scale²)·p = −Jᵀf: on entry an estimate, on return the value used.
    Array trustRegionStep(const Array& scale, Real radius, Real& damping) const;

    /// ‖J·step‖.
    Real imageNorm(const Array& step) const;

private:
    /// Rᵀ·Qᵀf, the gradient of half the sum of squares, in pivot order.
    Array gradient() const;
    Array dampedSolution(const Array& scale, Real radius, Real& damping) const;
    Array inPivotOrder(const Array& x) const;

    Array columnNorms_;
    std::vector<Size> pivots_; ///< The variable of each column of R.
    Matrix r_;
    Array qtf_; ///< The leading elements of Qᵀf.
};

} // namespace Zantor::MINPACK
