#pragma once

#include "zt/math/matrix.hpp"

namespace Zantor {

/// How a matrix that is not positive semidefinite is repaired.
struct SalvagingAlgorithm {
    enum Type : Integer {
        None,          ///< It is refused unless positive semidefinite, as `requirePositiveSemiDefinite` has it.
        Spectral,      ///< Negative eigenvalues count as zero.
        Hypersphere,   ///< The spectral root, improved by an optimisation.
        LowerDiagonal, ///< The same among lower-triangular roots.
        Higham         ///< It is replaced by the nearest correlation matrix, even if it was a covariance.
    };
};

/// A square matrix A with A·Aᵀ equal to the given symmetric matrix, or to its repair. `None` and `Higham` give a
/// Cholesky factor.
Matrix pseudoSqrt(const Matrix& matrix, SalvagingAlgorithm::Type algorithm = SalvagingAlgorithm::None);

/// A root from the leading principal components, the largest first: as many as explain the fraction
/// `componentPercentage` of the variance, and at most `maxRank`. Its rows are scaled to keep the matrix's diagonal.
/// The two optimising algorithms are not available.
Matrix rankReducedSqrt(const Matrix& matrix, Size maxRank, Real componentPercentage,
                       SalvagingAlgorithm::Type algorithm);

/// Scales the rows of `pseudo`, other than zero rows, so that pseudo·pseudoᵀ has the diagonal of `matrix`.
void normalizePseudoRoot(const Matrix& matrix, Matrix& pseudo);

} // namespace Zantor
