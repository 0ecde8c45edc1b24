#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/math/distributions/normaldistribution.hpp"
#include "zt/math/matrixutilities/choleskydecomposition.hpp"
#include "zt/math/matrixutilities/covariance.hpp"
#include "zt/math/matrixutilities/pseudosqrt.hpp"
#include "zt/math/matrixutilities/symmetricschurdecomposition.hpp"
#include "zt/math/primenumbers.hpp"

#include <cmath>

namespace ZantorAddin {

ZT_CATEGORY(matrix, math);

ZT_ROOT_OBJECT(CovarianceDecomposition);
ZT_ROOT_OBJECT(SymmetricSchurDecomposition);

namespace {

constexpr auto symmetricMatrix = arg<Matrix>("Matrix", "symmetric matrix (hopefully positive semi-definite at least).");
/// For a decomposition that reads one triangle, which a matrix that is not symmetric would make the factor of another.
constexpr auto checkedSymmetricMatrix = symmetricMatrix.checkedBy(&Checks::symmetricMatrix);
// Not 1.0e-12: sheets with slightly asymmetric matrices rely on this default, and object files hold it.
constexpr auto tolerance =
    arg<Real>("Tolerance", "numerical tolerance for non symmetric matrix. Default value = 1.0e12.")
        .byDefault(1.0e12)
        .omittedMeaning("1e+12, so that no asymmetry is refused: give a small one, such as 1e-12, to have it checked")
        .checkedBy(&Checks::notNegative);
constexpr auto salvagingAlgorithm = arg<Zantor::SalvagingAlgorithm::Type>("SalvagingAlgorithm",
    "Salvaging algorithm for symmetric matrix not positive semi-definite (None, Spectral).");

constexpr const char* variateHelp = "is the value for which you want the distribution.";
constexpr auto probability = arg<Real>("Probability",
    "is a probability corresponding to the normal distribution, a number above 0 and below 1: at 0 and 1 the "
    "quantile is minus and plus infinity, which is no number.")
    .checkedBy(&Checks::openProbability);
constexpr auto mean =
    arg<Real>("Mean", "is the arithmetic mean of the distribution. Default value = 0.0.").byDefault(0.0);
constexpr auto standardDeviation = arg<Real>("Standard_dev",
    "is the standard deviation of the distribution, a positive number. Default value = 1.0.").byDefault(1.0)
    .checkedBy(&Checks::positive);

/// π(2³¹): how many primes fit the function's signed result.
constexpr Size signedPrimes = 105'097'565;

void requirePrimeIndex(const std::any& value) {
    const auto index = std::any_cast<Size>(value);
    ZT_REQUIRE(index < signedPrimes, "prime number index (" << index << ") must be less than " << signedPrimes);
}

/// A root of the Matrix argument, refused by it where an element is not a finite number: a salvage assumes a matrix
/// near a correlation or covariance, and one far from it, such as one with a negative or huge variance, may leave
/// none.
Matrix finiteRoot(const Matrix& root) {
    for (Size i = 0; i < root.rows(); ++i)
        for (Size j = 0; j < root.columns(); ++j)
            ZT_REQUIRE(std::isfinite(root[i][j]), "argument 'Matrix': its square root is not a finite number in row "
                                                      << i + 1 << ", column " << j + 1);
    return root;
}

} // namespace

ZT_FUNCTION(ztCholeskyDecomposition) = function("Returns the Cholesky decomposition of a real symmetric matrix.",
    checkedSymmetricMatrix,
    arg<bool>("Flexible", "If TRUE it returns a result also for positive semi-definite matrix. Default value = false.")
        .byDefault(false),
    [](const Matrix& matrix, bool flexible) {
        // What the decomposition refuses is the matrix: one that is not positive definite, or semidefinite where
        // flexible.
        return Checks::blaming("Matrix", [&] {
            Matrix factor = Zantor::CholeskyDecomposition(matrix, flexible);
            // A flexible factor passes over every pivot that is not positive, which only a semidefinite matrix may
            // have.
            if (flexible)
                Zantor::requirePositiveSemiDefinite(matrix, "matrix");
            return factor;
        });
    });

ZT_FUNCTION(ztPseudoSqrt) = function("Returns the pseudo square root of a real symmetric matrix.",
    checkedSymmetricMatrix,
    salvagingAlgorithm,
    // With the salvage chosen from its list, what the root refuses is the matrix: one that is not positive
    // semidefinite where None salvages nothing.
    [](const Matrix& matrix, Zantor::SalvagingAlgorithm::Type salvage) {
        return finiteRoot(Checks::blaming("Matrix", [&] { return Zantor::pseudoSqrt(matrix, salvage); }));
    });

/// The salvages that reduce a rank: the others only mend a matrix.
constexpr const char* notReducingTheRank[] = {"Hypersphere", "LowerDiagonal"};
constexpr Choices rankReducingSalvages{Choices::Registry::Values,
                                       registeredUnder<Zantor::SalvagingAlgorithm::Type>.key,
                                       nullptr,
                                       nullptr,
                                       notReducingTheRank};

// A negative `MaxRank` is no limit.
ZT_FUNCTION(ztRankReducedSqrt) = function("Returns the rank reduced pseudo square root of a real symmetric matrix.",
    checkedSymmetricMatrix,
    arg<Integer>("MaxRank",
        "number of principal components retained, i.e. max rank for the result matrix; a negative number sets no "
        "limit.")
        .checkedBy(&Checks::positiveCount<Integer>),
    arg<Real>("ComponentPercentage", "principal components retained as percentage of eigenvalues' sum.")
        .checkedBy(&Checks::positiveFraction),
    arg<Zantor::SalvagingAlgorithm::Type>("SalvagingAlgorithm",
        "Salvaging algorithm for symmetric matrix not positive semi-definite (None, Spectral, Higham); Hypersphere "
        "and LowerDiagonal, which do not reduce the rank, are refused.")
        .choosingFrom(rankReducingSalvages)
        .checkedBy([](const std::any& value) {
            const auto salvage = std::any_cast<Zantor::SalvagingAlgorithm::Type>(value);
            ZT_REQUIRE(salvage != Zantor::SalvagingAlgorithm::Hypersphere &&
                           salvage != Zantor::SalvagingAlgorithm::LowerDiagonal,
                       "the rank reduction salvages by None, Spectral or Higham only");
        }),
    // With the rank, the percentage and the salvage checked, what the root refuses is the matrix.
    [](const Matrix& matrix, Integer maxRank, Real percentage, Zantor::SalvagingAlgorithm::Type salvage) {
        return finiteRoot(Checks::blaming(
            "Matrix", [&] { return Zantor::rankReducedSqrt(matrix, maxRank, percentage, salvage); }));
    });

ZT_FUNCTION(ztGetCovariance) = function(
    "Returns the covariance matrix generated using the correlation matrix and the standard deviation "
    "(i.e. volatility times square root of time) array.",
    // A covariance holds each volatility's square, and the products of two, which the correlations, at most 1 in size,
    // keep below the larger square.
    arg<vector<Real>>("Vols", "volatility vector.").checkedBy(&Checks::volatilities),
    symmetricMatrix,
    tolerance,
    [](const vector<Real>& volatilities, const Matrix& correlations, Real asymmetry) {
        Ravlin::requireMatchingLength("Matrix", correlations.rows(), "Vols", volatilities.size(), "rows");
        // With the volatilities and the tolerance checked, what the covariance refuses is the correlation matrix.
        return Checks::blaming("Matrix", [&] { return Zantor::getCovariance(volatilities, correlations, asymmetry); });
    });

ZT_FUNCTION(ztCovarianceDecomposition) = constructor<CovarianceDecomposition>(
    arg<Matrix>("SymmetricMatrix", "Symmetrix covariance matrix to be decomposed."),
    tolerance,
    // Whatever the decomposition refuses, an asymmetry or a negative eigenvalue, is the matrix's.
    [](const Matrix& covariance, Real asymmetry) {
        using Zantor::CovarianceDecomposition;
        return Checks::blaming("SymmetricMatrix",
                               [&] { return boost::make_shared<CovarianceDecomposition>(covariance, asymmetry); });
    });

ZT_FUNCTION(ztCovarianceDecompositionVariances) = member<Zantor::CovarianceDecomposition>(
    "Returns the variance vector for the given CovarianceDecomposition object.",
    &Zantor::CovarianceDecomposition::variances);

ZT_FUNCTION(ztCovarianceDecompositionStandardDeviations) = member<Zantor::CovarianceDecomposition>(
    "Returns the standard deviation (i.e. volatility times square root of time) vector for the given "
    "CovarianceDecomposition object.",
    &Zantor::CovarianceDecomposition::standardDeviations);

ZT_FUNCTION(ztCovarianceDecompositionCorrelationMatrix) = member<Zantor::CovarianceDecomposition>(
    "Returns the correlation matrix for the given CovarianceDecomposition object.",
    &Zantor::CovarianceDecomposition::correlationMatrix);

// Whatever the decomposition refuses, a matrix that is not square, is the matrix's.
ZT_FUNCTION(ztSymmetricSchurDecomposition) = constructor<SymmetricSchurDecomposition>(
    arg<Matrix>("SymmetricMatrix", "Symmetrix matrix to be decomposed.").checkedBy(&Checks::symmetricMatrix),
    [](const Matrix& matrix) {
        return Checks::blaming("SymmetricMatrix",
                               [&] { return boost::make_shared<Zantor::SymmetricSchurDecomposition>(matrix); });
    });

ZT_FUNCTION(ztSymmetricSchurDecompositionEigenvalues) = member<Zantor::SymmetricSchurDecomposition>(
    "Returns the eigenvalues for the given SymmetricSchurDecomposition object.",
    &Zantor::SymmetricSchurDecomposition::eigenvalues);

ZT_FUNCTION(ztSymmetricSchurDecompositionEigenvectors) = member<Zantor::SymmetricSchurDecomposition>(
    "Returns the eigenvectors  for the given SymmetricSchurDecomposition object. Eigenvectors are returned columnwise.",
    &Zantor::SymmetricSchurDecomposition::eigenvectors);

ZT_FUNCTION(ztNormDist) = function(
    "Returns the normal cumulative distribution for the specified mean and standard deviation.",
    // At either end of the line the distribution is 0 or 1, and the density 0.
    arg<Real>("X", variateHelp).admittingInfinity(),
    mean,
    standardDeviation,
    arg<bool>("Cumulative", "is a logical value: for the cumulative distribution function, use TRUE; for the "
        "probability mass function, use FALSE. Default value = TRUE.").byDefault(true),
    [](Real x, Real average, Real sigma, bool cumulative) {
        return cumulative ? Zantor::CumulativeNormalDistribution(average, sigma)(x)
                          : Zantor::NormalDistribution(average, sigma)(x);
    });

ZT_FUNCTION(ztNormInv) = function(
    "Returns the inverse of the normal cumulative distribution for the specified mean and standard deviation.",
    probability,
    mean,
    standardDeviation,
    [](Real p, Real average, Real sigma) { return Zantor::InverseCumulativeNormal(average, sigma)(p); });

ZT_FUNCTION(ztNormSDist) = function(
    "Returns the standard normal cumulative distribution (has a mean of zero and standard deviation of one).",
    arg<Real>("Z", variateHelp).admittingInfinity(),
    Zantor::CumulativeNormalDistribution());

ZT_FUNCTION(ztNormSInv) = function(
    "Returns the inverse of the standard normal cumulative distribution "
    "(has a mean of zero and standard deviation of one).",
    probability,
    Zantor::InverseCumulativeNormal());

// Against its help, it counts from 0, and sheets rely on that: 2 gives 5.
ZT_FUNCTION(ztPrimeNumber) = function("returns the N-th prime number.",
    arg<Size>("N", "the position of the prime number, counted from 0: 0 gives 2, 1 gives 3, 2 gives 5 and 10 gives "
                   "31.").checkedBy(&requirePrimeIndex),
    [](Size index) { return Zantor::PrimeNumbers::get(index); });

} // namespace ZantorAddin
