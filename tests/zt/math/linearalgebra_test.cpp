/*
 * Tests matrix arithmetic, decompositions, matrix square roots and the tridiagonal operator. Since
 * a factorisation is rarely unique, many tests multiply the factors back together and bound the
 * distance to the input instead of comparing the factors themselves. Random input comes from fixed
 * seeds, so a failure can be repeated. The square-root and covariance tests turn on matrices that
 * look like correlations but have a negative eigenvalue, and separate the algorithms that repair
 * them from the checks that refuse them.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/matrixutilities/basisincompleteordered.hpp"
#include "zt/math/matrixutilities/choleskydecomposition.hpp"
#include "zt/math/matrixutilities/covariance.hpp"
#include "zt/math/matrixutilities/pseudosqrt.hpp"
#include "zt/math/matrixutilities/salvaging.hpp"
#include "zt/math/matrixutilities/symmetricschurdecomposition.hpp"
#include "zt/math/matrixutilities/tqreigendecomposition.hpp"
#include "zt/math/matrixutilities/tridiagonaloperator.hpp"

#include <boost/make_shared.hpp>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

using namespace Zantor;

namespace {

/// The Frobenius distance, which is NaN when any element is.
Real distance(const Matrix& a, const Matrix& b) {
    const Matrix difference = a - b;
    return std::sqrt(DotProduct(difference, difference));
}

Real distance(const Array& a, const Array& b) {
    const Array difference = a - b;
    return std::sqrt(DotProduct(difference, difference));
}

Matrix randomMatrix(Size rows, Size columns, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed but not that of its distributions.
    // Scaling the raw 32-bit numbers by hand to [−1, 1) therefore gives the same matrix with every
    // library.
    std::mt19937 generator(seed);
    Matrix m(rows, columns);
    for (Real& element : m)
        element = static_cast<Real>(generator()) / 2147483648.0 - 1.0;
    return m;
}

Matrix diagonalMatrix(const Array& diagonal) {
    // Elements off the diagonal are not written here, so this relies on a new matrix being filled
    // with zeros.
    Matrix m(diagonal.size(), diagonal.size());
    for (Size i = 0; i < diagonal.size(); ++i)
        m[i][i] = diagonal[i];
    return m;
}

// V·D·Vᵀ, with the eigenvectors in the columns of V. This gives back the decomposed matrix when V
// is orthogonal.
Matrix recomposed(const Eigensystem& system) {
    return system.eigenvectors() * diagonalMatrix(system.eigenvalues()) * transpose(system.eigenvectors());
}

// Each pair is a valid correlation, but the three do not fit together: the eigenvalues are 1.9,
// 1.9 and −0.8.
const Matrix indefinite{{1.0, 0.9, 0.9}, {0.9, 1.0, -0.9}, {0.9, -0.9, 1.0}};

} // namespace

TEST(Matrix, Arithmetic) {
    const Matrix a{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(a * transpose(a), (Matrix{{14, 32}, {32, 77}}));
    EXPECT_EQ(timesOwnTranspose(a), (Matrix{{14, 32}, {32, 77}}));
    EXPECT_EQ((a * Array{1, 0, -1}), (Array{-2, -2}));
    EXPECT_EQ(3.0 * a - a, a + a);
    EXPECT_EQ(outerProduct(Array{1, 2}, Array{3, 4, 5}), (Matrix{{3, 4, 5}, {6, 8, 10}}));
    // With an inner dimension of 0 every element is an empty sum, so the product must be filled
    // with zeros rather than left unset.
    EXPECT_EQ(Matrix(2, 0) * Matrix(0, 3), Matrix(2, 3, 0.0));
}

TEST(Matrix, RefusesShapesThatDoNotFit) {
    Matrix a(2, 3);
    EXPECT_FAILS(a + Matrix(3, 2), "matrices with different sizes (2x3, 3x2) cannot be added");
    // A compound assignment names its right operand first, unlike the binary operators.
    EXPECT_FAILS(a -= Matrix(3, 2), "matrices with different sizes (3x2, 2x3) cannot be subtracted");
    EXPECT_FAILS(a * a, "(2x3, 2x3) cannot be multiplied");
    EXPECT_FAILS(a * Array(2), "vectors and matrices with different sizes (2, 2x3) cannot be multiplied");
    EXPECT_FAILS(Array(2) - Array(3), "arrays with different sizes (2, 3) cannot be subtracted");
    EXPECT_FAILS(Array(3).at(3), "index (3) must be less than 3: array access out of range");
    EXPECT_FAILS(outerProduct({}, {}), "null first vector");
    // With a 64-bit Size, the element count 2^64 wraps round to 0. The constructor has to notice
    // this instead of creating a matrix without storage.
    EXPECT_THROW(Matrix(Size{1} << 32, Size{1} << 32), std::bad_alloc);
}

TEST(Matrix, Inverse) {
    const Matrix m = randomMatrix(9, 9, 1);
    EXPECT_LT(distance(m * inverse(m), Matrix::identity(9)), 1e-12);
    // The leading element is 0, so elimination works here only if it exchanges rows.
    EXPECT_EQ(inverse({{0, 1}, {1, 0}}), (Matrix{{0, 1}, {1, 0}}));
    // In floating point 49·(1/49) does not round to 1. Elimination by reciprocals can thus leave a
    // tiny pivot instead of 0, and the matrix must still be reported as singular.
    EXPECT_FAILS(inverse({{49, 1}, {49, 1}}), "singular matrix given");
    EXPECT_FAILS(inverse(Matrix(2, 3)), "matrix is not square");
}

TEST(Cholesky, FactorsTheUpperTriangle) {
    // The 99 below the diagonal is not read. The upper triangle gives 2, then 2/2 = 1, then √(3 −
    // 1²) = √2.
    EXPECT_EQ(CholeskyDecomposition({{4, 2}, {99, 3}}), (Matrix{{2, 0}, {1, std::sqrt(2.0)}}));
    // Flexible mode puts 0 where the remaining pivot is negative, here 1 − 2² = −3. The strict
    // mode below already refuses a pivot of 0.
    EXPECT_EQ(CholeskyDecomposition({{1, 2}, {2, 1}}, true), (Matrix{{1, 0}, {2, 0}}));
    EXPECT_FAILS(CholeskyDecomposition({{1, 1}, {1, 1}}), "input matrix is not positive definite");
    EXPECT_FAILS(CholeskyDecomposition(Matrix(1, 2)), "input matrix is not a square matrix");
}

TEST(Cholesky, FlexibleModeFactorsRankDeficientMatrices) {
    for (unsigned seed = 0; seed < 300; ++seed) {
        // The factors have one or two columns, so the 12×12 product has rank 1 or 2 at most. Later
        // pivots are mere rounding noise of either sign, and dividing by their roots would blow up
        // the remaining columns.
        const Matrix s = timesOwnTranspose(randomMatrix(12, 1 + seed % 2, seed));
        EXPECT_LT(distance(timesOwnTranspose(CholeskyDecomposition(s, true)), s), 1e-7) << "seed " << seed;
    }
}

TEST(SymmetricSchur, RecomposesWithOrderedAndSignedVectors) {
    const Matrix m = randomMatrix(12, 12, 2);
    const Matrix s = m + transpose(m);
    const SymmetricSchurDecomposition schur(s);
    EXPECT_LT(distance(recomposed(schur), s), 1e-12);
    EXPECT_LT(distance(timesOwnTranspose(schur.eigenvectors()), Matrix::identity(12)), 1e-13);
    EXPECT_TRUE(std::ranges::is_sorted(schur.eigenvalues(), std::greater()));
    // Row 0 holds the first component of each eigenvector. An eigenvector's sign is arbitrary, so
    // the decomposition settles it by making this component non-negative.
    EXPECT_GE(std::ranges::min(schur.eigenvectors().row(0)), 0.0);
}

TEST(SymmetricSchur, TiesTinyEigenvaluesAndFailures) {
    const SymmetricSchurDecomposition tied(diagonalMatrix({1e-17, 2, 2}));
    // An eigenvalue that is negligible beside the largest is returned as exactly 0. The tied pair
    // comes in a definite order too, the second unit vector before the third.
    EXPECT_EQ(tied.eigenvalues(), (Array{2, 2, 0}));
    EXPECT_EQ(tied.eigenvectors(), (Matrix{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_FAILS(SymmetricSchurDecomposition(Matrix()), "null matrix given");
    EXPECT_FAILS(SymmetricSchurDecomposition(Matrix(2, 3)), "input matrix must be square");
    EXPECT_FAILS(SymmetricSchurDecomposition(Matrix(2, 2, NAN)), "non-finite element (nan) in row 1, column 1");
}

TEST(TqrEigenDecomposition, FindsTheSpectrumOfTheSecondDifference) {
    constexpr Size n = 6;
    Array expected(n);
    Matrix full = 2.0 * Matrix::identity(n);
    for (Size k = 0; k < n; ++k)
        expected[k] = 2.0 + 2.0 * std::cos(static_cast<Real>(k + 1) * std::numbers::pi / (n + 1));
    for (Size k = 1; k < n; ++k)
        full[k][k - 1] = full[k - 1][k] = -1.0;

    using enum TqrEigenDecomposition::ShiftStrategy;
    for (const auto strategy : {Unshifted, OverrelaxedShift, NearestEigenvalueShift}) {
        // `tqr` is already in scope within its own initialiser. It serves only to name the
        // enumerator, and no value is read from the unfinished object.
        const TqrEigenDecomposition tqr(Array(n, 2.0), Array(n - 1, -1.0), tqr.AllEigenvectors, strategy);
        EXPECT_LT(distance(tqr.eigenvalues(), expected), 1e-13);
        EXPECT_LT(distance(recomposed(tqr), full), 1e-13);
    }
    EXPECT_FAILS(TqrEigenDecomposition(Array(3), Array(3)), "Wrong dimensions");
    EXPECT_FAILS(TqrEigenDecomposition({1.0, NAN}, {1.0}), "non-finite");
}

TEST(PseudoSqrt, ReproducesAPositiveDefiniteMatrix) {
    // Five rows of seven random numbers are practically certain to be independent, which makes the
    // product positive definite. There is nothing to repair then, so each algorithm must return a
    // root of the matrix itself.
    const Matrix s = timesOwnTranspose(randomMatrix(5, 7, 3));
    using enum SalvagingAlgorithm::Type;
    for (const auto algorithm : {None, Spectral, Hypersphere, LowerDiagonal})
        EXPECT_LT(distance(timesOwnTranspose(pseudoSqrt(s, algorithm)), s), 1e-12) << algorithm;
}

// The example of Rebonato and Jäckel, "The most general methodology to create a valid correlation matrix".
TEST(PseudoSqrt, SalvagesThePublishedExample) {
    const Matrix c{{1.0, 0.9, 0.7}, {0.9, 1.0, 0.3}, {0.7, 0.3, 1.0}};
    const auto repaired = [&](auto algorithm) { return timesOwnTranspose(pseudoSqrt(c, algorithm)); };
    // The spectral method drops the negative eigenvalue and rescales to a unit diagonal. That is
    // valid but not the closest correlation matrix; the other three methods arrive at `nearest`.
    const Matrix spectral{{1.0, 0.89402, 0.69632}, {0.89402, 1.0, 0.30100}, {0.69632, 0.30100, 1.0}};
    const Matrix nearest{{1.0, 0.89458, 0.69662}, {0.89458, 1.0, 0.30254}, {0.69662, 0.30254, 1.0}};

    EXPECT_FAILS(pseudoSqrt(c), "matrix is not positive semidefinite: its smallest eigenvalue is -0.00735");
    EXPECT_LT(distance(repaired(SalvagingAlgorithm::Spectral), spectral), 1e-4);
    EXPECT_LT(distance(repaired(SalvagingAlgorithm::Higham), nearest), 1e-4);
    EXPECT_LT(distance(repaired(SalvagingAlgorithm::Hypersphere), nearest), 1e-4);
    EXPECT_LT(distance(repaired(SalvagingAlgorithm::LowerDiagonal), nearest), 1e-4);
    // The root of this method is lower triangular, so the element above the diagonal is exactly 0.
    EXPECT_EQ(pseudoSqrt(c, SalvagingAlgorithm::LowerDiagonal)[1][2], 0.0);
}

TEST(PseudoSqrt, OptimisedRootsKeepTheVariances) {
    // Volatilities of 1, 2 and 0 with a correlation of 1.1 between the first two.
    const Matrix covariance{{1.0, 2.2, 0.0}, {2.2, 4.0, 0.0}, {0.0, 0.0, 0.0}};
    for (const auto algorithm : {SalvagingAlgorithm::Hypersphere, SalvagingAlgorithm::LowerDiagonal})
        EXPECT_LT(distance(timesOwnTranspose(pseudoSqrt(covariance, algorithm)), {{1, 2, 0}, {2, 4, 0}, {0, 0, 0}}),
                  1e-6);
}

TEST(PseudoSqrt, HighamsOwnExample) {
    const Matrix nearest{{1.0, 0.7607, 0.1573}, {0.7607, 1.0, 0.7607}, {0.1573, 0.7607, 1.0}};
    EXPECT_LT(distance(highamProjection({{1, 1, 0}, {1, 1, 1}, {0, 1, 1}}), nearest), 1e-4);
}

TEST(PseudoSqrt, HighamsRootReproducesTheRepairedMatrix) {
    for (unsigned seed = 0; seed < 100; ++seed) {
        Matrix s = randomMatrix(8, 8, seed);
        // Copies the upper triangle onto the lower and sets the diagonal to 1. The result is
        // symmetric with elements in [−1, 1], but nothing makes it positive semidefinite.
        for (Size i = 0; i < s.rows(); ++i)
            for (Size j = 0; j <= i; ++j)
                s[i][j] = i == j ? 1.0 : s[j][i];
        EXPECT_LT(distance(timesOwnTranspose(pseudoSqrt(s, SalvagingAlgorithm::Higham)), highamProjection(s)), 1e-3)
            << "seed " << seed;
    }
}

TEST(RankReducedSqrt, KeepsTheLeadingComponents) {
    const Matrix s{{1.0, 0.8, 0.0}, {0.8, 1.0, 0.0}, {0.0, 0.0, 1.2}}; // Eigenvalues 1.8, 1.2 and 0.2.
    const auto root = [&](Size rank, Real fraction) {
        return rankReducedSqrt(s, rank, fraction, SalvagingAlgorithm::None);
    };
    // The leading component alone gives √0.9 ≈ 0.949 in the first two rows, and rescaling to the
    // variances of `s` raises it to 1. The third row has no part in this component and stays 0, as
    // there is nothing to rescale.
    EXPECT_LT(distance(root(1, 1.0), {{1}, {1}, {0}}), 1e-15);
    // The largest eigenvalue holds 1.8/3.2 = 0.5625 of the total, so a share of 0.56 needs one
    // column and 0.57 needs two. The rank of 9 exceeds the size of the matrix and sets no limit.
    EXPECT_EQ(root(9, 0.56).columns(), 1u);
    EXPECT_EQ(root(9, 0.57).columns(), 2u);
    EXPECT_LT(distance(timesOwnTranspose(root(9, 1.0)), s), 1e-14);

    // Comparisons with NaN are false, so no eigenvalue counts towards the requested share.
    EXPECT_FAILS(root(1, NAN), "no eigenvalues retained");
    EXPECT_FAILS(root(1, 1.5), "percentage to be retained > 100%");
    EXPECT_FAILS(root(0, 1.0), "max rank required < 1");
    EXPECT_FAILS(rankReducedSqrt(s, 1, 1.0, SalvagingAlgorithm::Hypersphere), "unknown or invalid salvaging algorithm");
}

TEST(RankReducedSqrt, IgnoresTheNegativeEigenvalueThatHighamLeaves) {
    // The repaired matrix has the eigenvalues 1.5, 1.5 and 0. It lies on the boundary, where the
    // iteration can leave the last one slightly below 0, and the square root of that would be NaN.
    const Matrix root = rankReducedSqrt(indefinite, 3, 1.0, SalvagingAlgorithm::Higham);
    EXPECT_LT(distance(timesOwnTranspose(root), {{1.0, 0.5, 0.5}, {0.5, 1.0, -0.5}, {0.5, -0.5, 1.0}}), 1e-5);
}

TEST(Covariance, ComposesAndDecomposes) {
    const Matrix lopsided{{1.0, 0.5}, {0.4, 1.0}};
    // The entries 0.5 and 0.4 differ by 0.1, within the tolerance of 0.2, and are replaced by
    // their mean: 0.45·1·2 = 0.9. The next check narrows the tolerance to 0.05 and the same matrix
    // is refused.
    EXPECT_LT(distance(getCovariance(Array{1, 2}, lopsided, 0.2), {{1.0, 0.9}, {0.9, 4.0}}), 1e-15);
    EXPECT_FAILS(getCovariance(Array{1, 2}, lopsided, 0.05),
                 "not symmetric: row 2, column 1 holds 0.4, row 1, column 2 holds 0.5");
    EXPECT_FAILS(getCovariance(Array{1, 2}, diagonalMatrix({1.0, 0.9})),
                 "correlation (0.9) in row 2, column 2 must be 1");
    EXPECT_FAILS(getCovariance(Array(3), lopsided), "between volatilities (3) and correlation rows (2)");

    const Matrix covariance{{4.0, 2.0}, {2.1, 9.0}};
    const CovarianceDecomposition parts(covariance, 0.2);
    EXPECT_EQ(parts.standardDeviations(), (Array{2, 3}));
    // The correlation comes from the lower triangle, 2.1/(2·3) = 0.35, and not from the mean of
    // the two entries as in getCovariance.
    EXPECT_LT(distance(parts.correlationMatrix(), {{1.0, 0.35}, {0.35, 1.0}}), 1e-15);
    EXPECT_FAILS(CovarianceDecomposition(covariance, 0.05),
                 "covariance matrix not symmetric: row 2, column 1 holds 2.1, row 1, column 2 holds 2");
    EXPECT_FAILS(CovarianceDecomposition(Matrix(3, 2)), "must be square, it is [3x2]");
}

// Three rates with the same correlation ρ between each two have the eigenvalues 1 + 2ρ and 1 − ρ, twice: below −0.5
// the smallest is negative. The floor is −1e-12·n·λmax, here about −4.5e-12: one check holds it for every use.
TEST(Covariance, EveryCheckRefusesTheSameNegativeDirections) {
    const auto equicorrelated = [](Real rho) { return Matrix{{1, rho, rho}, {rho, 1, rho}, {rho, rho, 1}}; };
    // Every entry point that takes such a matrix, in one table, so that all see the same cases.
    // One scales the matrix by 0.04; a floor relative to the largest eigenvalue does not shift
    // with such a factor, so the verdict must be the same.
    const std::pair<const char*, std::function<void(const Matrix&)>> checks[] = {
        {"requirePositiveSemiDefinite", [](const Matrix& m) { requirePositiveSemiDefinite(m, "matrix"); }},
        {"getCovariance",
         [](const Matrix& m) {
             getCovariance(Array{0.2, 0.3, 0.1}, m);
         }},
        {"CovarianceDecomposition", [](const Matrix& m) { CovarianceDecomposition{m * 0.04}; }},
        {"pseudoSqrt", [](const Matrix& m) { pseudoSqrt(m, SalvagingAlgorithm::None); }},
        {"rankReducedSqrt", [](const Matrix& m) { rankReducedSqrt(m, 3, 1.0, SalvagingAlgorithm::None); }},
    };
    const struct {
        Real rho;
        bool taken;
    } cases[] = {
        {-0.5, true},          // Singular.
        {-0.5 - 1e-12, true},  // −2e-12, above the floor.
        {-0.5 - 3e-12, false}, // −6e-12, below it.
        {-0.50075, false},     // −1.5e-3, about −1e-3 of the largest.
    };
    for (const auto& [name, check] : checks) {
        for (const auto& [rho, taken] : cases) {
            if (taken)
                EXPECT_NO_THROW(check(equicorrelated(rho))) << name << " at " << rho;
            else
                EXPECT_FAILS(check(equicorrelated(rho)), "is not positive semidefinite") << name << " at " << rho;
        }
    }
}

TEST(Covariance, RefusesWhatNoMarketHas) {
    const Real nan = std::nan("");
    // Each pair is a correlation, but no three rates can have them: the eigenvalues are 1.9, 1.9 and -0.8.
    const Matrix threeWays{{1, -0.9, -0.9}, {-0.9, 1, -0.9}, {-0.9, -0.9, 1}};
    // The tolerance of 1e12 applies to symmetry alone. However wide it is, the bounds on
    // correlations and eigenvalues still hold.
    EXPECT_FAILS(getCovariance(Array{0.2, 0.3}, {{1, 1.5}, {1.5, 1}}, 1e12),
                 "correlation (1.5) in row 2, column 1 must lie in [-1, 1]");
    EXPECT_FAILS(getCovariance(Array{0.2, 0.3, 0.4}, threeWays, 1e12),
                 "correlation matrix is not positive semidefinite: its smallest eigenvalue is -0.8");
    EXPECT_FAILS(getCovariance(Array{0.2, -0.3}, {{1, 0.5}, {0.5, 1}}),
                 "volatility (-0.3) in row 2 must be finite and not negative");
    EXPECT_FAILS(getCovariance(Array{nan, 0.3}, {{1, 0.5}, {0.5, 1}}), "volatility (nan) in row 1");
    // Mirrored entries of 1.2 and 0.6 within the tolerance are taken at their mean, a correlation of 0.9.
    EXPECT_LT(distance(getCovariance(Array{1, 2}, {{1, 1.2}, {0.6, 1}}, 1e12), {{1, 1.8}, {1.8, 4}}), 1e-15);

    // The standard deviations are 0.2 and 0.3, so no covariance between them can exceed 0.06.
    EXPECT_FAILS(CovarianceDecomposition({{0.04, 0.09}, {0.09, 0.09}}, 1e12),
                 "covariance (0.09) in row 2, column 1 exceeds the product of the standard deviations (0.06)");
    EXPECT_FAILS(CovarianceDecomposition(threeWays * 0.04, 1e12), "covariance matrix is not positive semidefinite");
    // Perfect correlation, and the upper triangle off by its tolerance, are still a covariance.
    const CovarianceDecomposition perfect({{0.04, 0.05}, {0.06, 0.09}}, 0.01);
    EXPECT_LT(distance(perfect.correlationMatrix(), {{1, 1}, {1, 1}}), 1e-15);
}

TEST(BasisIncompleteOrdered, TakesOnlyIndependentVectors) {
    BasisIncompleteOrdered basis(2);
    EXPECT_TRUE(basis.addVector({3, 4}));
    // A multiple of the first vector adds no direction and is refused without changing the basis.
    EXPECT_FALSE(basis.addVector({6, 8}));
    // Removing the part along (0.6, 0.8) leaves (0.64, −0.48), which has length 0.8 and is stored
    // as (0.8, −0.6). With two vectors the basis is full, so the next one is refused whatever its
    // direction.
    EXPECT_TRUE(basis.addVector({1, 0}));
    EXPECT_FALSE(basis.addVector({0, 1}));
    EXPECT_LT(distance(basis.basisAsRows(), {{0.6, 0.8}, {0.8, -0.6}}), 1e-15);
    EXPECT_FAILS(basis.addVector(Array(3)), "missized vector");
}

TEST(TridiagonalOperator, AppliesAndSolvesInPlace) {
    const TridiagonalOperator L({1, 2, 3}, {4, 5, 6, 7}, {-1, -2, -3});
    Array v{1, 2, 3, 4};
    // Input and output are the same array. The second row still needs the old first value, 1·1 +
    // 5·2 − 2·3 = 5, after that element has been overwritten with 2, so old values have to be kept
    // along the way.
    L.applyTo(v, v);
    EXPECT_EQ(v, (Array{2, 5, 10, 37}));
    L.solveFor(v, v);
    EXPECT_LT(distance(v, {1, 2, 3, 4}), 1e-14);
    EXPECT_EQ((2.0 * L - L + TridiagonalOperator::identity(4)).applyTo({1, 2, 3, 4}), (Array{3, 7, 13, 41}));
}

TEST(TridiagonalOperator, CopiesShareTheTimeSetterButResultsDoNot) {
    struct Setter : TridiagonalOperator::TimeSetter {
        // Writes to the operator it is handed, which lets one setter serve several copies.
        void setTime(Time t, TridiagonalOperator& L) const override { L.setMidRow(1, 0.0, t, 0.0); }
    };
    TridiagonalOperator L(3);
    L.setTimeSetter(boost::make_shared<Setter>());
    TridiagonalOperator copy = L;
    copy.setTime(2.5);
    EXPECT_EQ(copy.diagonal(), (Array{0.0, 2.5, 0.0}));
    // The result of arithmetic is a new operator with fixed coefficients. The setter would
    // overwrite them with those of `L` and lose the factor 2.
    EXPECT_FALSE((2.0 * L).isTimeDependent());
}

TEST(TridiagonalOperator, Failures) {
    Array x(2);
    EXPECT_FAILS(TridiagonalOperator(1), "invalid size (1) for tridiagonal operator");
    EXPECT_FAILS(TridiagonalOperator(Array(), Array(1), Array()), "invalid size (1)");
    EXPECT_FAILS(TridiagonalOperator::identity(0), "at least 2");
    EXPECT_FAILS(TridiagonalOperator(Array(1), Array(2), Array(2)), "high diagonal vector of size 2 instead of 1");
    EXPECT_FAILS(TridiagonalOperator().applyTo(x), "uninitialized TridiagonalOperator");
    // Row 1 of a 2×2 operator is its last row, which has no upper neighbour and so is not a middle
    // row.
    EXPECT_FAILS(TridiagonalOperator(2).setMidRow(1, 0, 0, 0), "out of range");
    EXPECT_FAILS(TridiagonalOperator(3).solveFor(x, x), "rhs vector of size 2 instead of 3");
    EXPECT_FAILS(TridiagonalOperator(2).solveFor(x, x), "diagonal's first element (0) cannot be close to zero");
    // A matrix of ones is singular. The first pivot is fine, but elimination leaves 1 − 1·1 = 0
    // for the second, so this fails later than the case above.
    EXPECT_FAILS(TridiagonalOperator({1.0}, {1.0, 1.0}, {1.0}).solveFor(x, x), "division by zero");
}
