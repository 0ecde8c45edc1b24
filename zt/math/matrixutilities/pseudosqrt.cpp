/*
 * Builds roots A of a symmetric matrix, with A·Aᵀ equal to it or to its repair, either square or
 * cut to the leading components. Both public root functions check the input, decompose it into
 * eigenvalues and choose a route by algorithm. The spectral root is the common piece: it is a
 * result in itself, the start of the hypersphere search and the fallback of the Higham route.
 */
#include "zt/math/matrixutilities/pseudosqrt.hpp"

#include "zt/errors.hpp"
#include "zt/math/matrixutilities/choleskydecomposition.hpp"
#include "zt/math/matrixutilities/covariance.hpp"
#include "zt/math/matrixutilities/salvaging.hpp"
#include "zt/math/matrixutilities/symmetricschurdecomposition.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Zantor {

namespace {

/// Square and finite.
void requireSquare(const Matrix& matrix) {
    ZT_REQUIRE(matrix.rows() == matrix.columns(),
               "non square matrix: " << matrix.rows() << " rows, " << matrix.columns() << " columns");
    requireFinite(matrix);
}

/// The leading `rank` columns of V·√Λ, without negative eigenvalues, scaled to the diagonal of `matrix`.
Matrix spectralRoot(const Matrix& matrix, const Eigensystem& spectrum, Size rank) {
    Matrix root(matrix.rows(), rank);
    // The column of an eigenvalue that is zero or negative stays zero.
    for (Size j = 0; j < rank; ++j)
        if (const Real eigenvalue = spectrum.eigenvalues()[j]; !(eigenvalue <= 0.0))
            for (Size i = 0; i < root.rows(); ++i)
                root[i][j] = spectrum.eigenvectors()[i][j] * std::sqrt(eigenvalue);
    // Cutting off negative eigenvalues lengthens the rows and leaving out positive ones shortens
    // them. Unit variances with an entry of 1.2 between them have eigenvalues 2.2 and −0.2; both
    // rows come out as (√1.1, 0) and are scaled back to (1, 0).
    normalizePseudoRoot(matrix, root);
    return root;
}

/// The projection stops with slightly negative eigenvalues, which a small pivot can magnify until the factor no longer
/// has rows of unit length. They are then cut off first.
Matrix highamRoot(const Matrix& matrix) {
    constexpr Real tolerance = 1.0e-4;
    const Matrix projection = highamProjection(matrix);
    Matrix factor = CholeskyDecomposition(projection, true);
    for (Size i = 0; i < factor.rows(); ++i) {
        const auto row = factor.row(i);
        // The projection has a unit diagonal, so the squares in a row of its factor should add up
        // to 1. Only an excess is tested; a skipped pivot can leave a row shorter.
        if (std::inner_product(row.begin(), row.end(), row.begin(), 0.0) > 1.0 + tolerance) {
            const Matrix root = spectralRoot(projection, SymmetricSchurDecomposition(projection), factor.rows());
            // The product has no negative eigenvalues beyond rounding, and factoring it again
            // makes the result lower triangular.
            return CholeskyDecomposition(root * transpose(root), true);
        }
    }
    return factor;
}

/// How many of the leading eigenvalues make up `fraction` of their sum. All of them make up the whole, even when the
/// sum is zero, as that of a matrix without variance.
Size componentsExplaining(const Array& eigenvalues, Real fraction) {
    if (fraction == 1.0)
        return eigenvalues.size();
    // Eigenvalues 5, 3, 2 and a fraction of 0.75 need 7.5: the first gives 5, the second makes it
    // 8, so the count is 2. It is at least 1.
    const Real enough = fraction * std::accumulate(eigenvalues.begin(), eigenvalues.end(), 0.0);
    Size count = 1;
    for (Real total = eigenvalues[0]; enough > total && count < eigenvalues.size(); ++count)
        total += eigenvalues[count];
    return count;
}

} // namespace

Matrix pseudoSqrt(const Matrix& matrix, SalvagingAlgorithm::Type algorithm) {
    requireSquare(matrix);
    const SymmetricSchurDecomposition spectrum(matrix);
    switch (algorithm) {
    case SalvagingAlgorithm::None:
        // The flexible factorisation below accepts an indefinite matrix, so the refusal has to
        // come first.
        requirePositiveSemiDefinite(spectrum.eigenvalues(), "matrix");
        return CholeskyDecomposition(matrix, true);
    case SalvagingAlgorithm::Spectral: return spectralRoot(matrix, spectrum, matrix.rows());
    case SalvagingAlgorithm::Hypersphere:
    case SalvagingAlgorithm::LowerDiagonal: {
        const Matrix root = spectralRoot(matrix, spectrum, matrix.rows());
        // The eigenvalues decrease, so the last one tells whether any is negative. If none is, the
        // spectral root already reproduces the matrix and the search is skipped.
        const bool indefinite = spectrum.eigenvalues().back() < 0.0;
        return indefinite ? hypersphereOptimize(matrix, root, algorithm == SalvagingAlgorithm::LowerDiagonal) : root;
    }
    case SalvagingAlgorithm::Higham: return highamRoot(matrix);
    }
    ZT_FAIL("unknown salvaging algorithm");
}

Matrix rankReducedSqrt(const Matrix& matrix, Size maxRank, Real componentPercentage,
                       SalvagingAlgorithm::Type algorithm) {
    requireSquare(matrix);
    ZT_REQUIRE(componentPercentage > 0.0, "no eigenvalues retained");
    ZT_REQUIRE(componentPercentage <= 1.0, "percentage to be retained > 100%");
    ZT_REQUIRE(maxRank >= 1, "max rank required < 1");

    const SymmetricSchurDecomposition spectrum(algorithm == SalvagingAlgorithm::Higham ? highamProjection(matrix)
                                                                                       : matrix);
    // This copy serves only to count components; `spectralRoot` reads the unchanged spectrum and
    // leaves out negative eigenvalues itself.
    Array eigenvalues = spectrum.eigenvalues();
    switch (algorithm) {
    case SalvagingAlgorithm::None: requirePositiveSemiDefinite(eigenvalues, "matrix"); break;
    case SalvagingAlgorithm::Spectral:
        // Negative eigenvalues would lower the sum and so the count: for 3, 1, −0.5 and a fraction
        // of 0.8, the target is 3.2 with clamping, which takes two components, but 2.8 without,
        // which takes one.
        for (Real& eigenvalue : eigenvalues)
            eigenvalue = std::max(eigenvalue, 0.0);
        break;
    case SalvagingAlgorithm::Higham: break;
    default: ZT_FAIL("unknown or invalid salvaging algorithm");
    }
    return spectralRoot(matrix, spectrum, std::min(componentsExplaining(eigenvalues, componentPercentage), maxRank));
}

void normalizePseudoRoot(const Matrix& matrix, Matrix& pseudo) {
    ZT_REQUIRE(matrix.rows() == pseudo.rows(), "matrix/pseudo mismatch: matrix rows are "
                                                   << matrix.rows() << " while pseudo rows are " << pseudo.rows());
    requireSquare(matrix);
    for (Size i = 0; i < pseudo.rows(); ++i) {
        if (const Real variance = DotProduct(pseudo.row(i), pseudo.row(i)); variance > 0.0) {
            // A row (3, 4) for a diagonal element of 100 has variance 25 and factor 2, and becomes
            // (6, 8). Scaling a whole row leaves its correlations with the others unchanged.
            const Real factor = std::sqrt(matrix[i][i] / variance);
            for (Real& element : pseudo.row(i))
                element *= factor;
        }
    }
}

} // namespace Zantor
