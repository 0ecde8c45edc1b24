/*
 * Repairs matrices that are not positive semidefinite, in two ways. One alternates between
 * projecting onto positive semidefinite matrices and onto those with a unit diagonal until both
 * iterates settle. The other describes the unit rows of a root by angles, lets a
 * conjugate-gradient search move these to bring the product near the target, and scales the rows
 * by the target's deviations at the end. Unit rows keep the diagonal right whatever the angles, so
 * the search needs no constraint. Its cost function carries rows and correlations over from one
 * evaluation to the next.
 */
#include "zt/math/matrixutilities/salvaging.hpp"

#include "zt/errors.hpp"
#include "zt/math/matrixutilities/choleskydecomposition.hpp"
#include "zt/math/matrixutilities/symmetricschurdecomposition.hpp"
#include "zt/math/optimization/linesearchbasedmethod.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

// Clips the spectrum: V·max(Λ, 0)·Vᵀ. The matrix with rows (1, 2) and (2, 1) has eigenvalues 3 and
// −1, and becomes one with 1.5 everywhere.
Matrix projectToPositiveSemidefiniteMatrix(const Matrix& m) {
    const SymmetricSchurDecomposition spectrum(m);
    Matrix scaled = spectrum.eigenvectors();
    for (Size i = 0; i < scaled.rows(); ++i)
        for (Size j = 0; j < scaled.columns(); ++j)
            scaled[i][j] *= std::max(spectrum.eigenvalues()[j], 0.0);
    return scaled * transpose(spectrum.eigenvectors());
}

// Works on its own copy, as the caller still needs the semidefinite matrix unchanged.
Matrix projectToUnitDiagonalMatrix(Matrix m) {
    for (Size i = 0; i < m.rows(); ++i)
        m[i][i] = 1.0;
    return m;
}

// The infinity norm: rows (1, −2) and (3, 4) give 7.
Real maxAbsRowSum(const Matrix& m) {
    Real largest = 0.0;
    for (Size i = 0; i < m.rows(); ++i) {
        Real sum = 0.0;
        for (const Real element : m.row(i))
            sum += std::fabs(element);
        largest = std::max(largest, sum);
    }
    return largest;
}

// The first argument sets the scale, so swapping the two changes the result.
Real relativeDistance(const Matrix& m, const Matrix& other) {
    return maxAbsRowSum(m - other) / maxAbsRowSum(m);
}

Array rootsOfDiagonal(const Matrix& m) {
    Array roots = m.diagonal();
    for (Real& element : roots)
        element = std::sqrt(element);
    return roots;
}

/// Square matrices whose rows are unit vectors, in spherical coordinates: a row is
/// (cos θ₀, sin θ₀·cos θ₁, …, sin θ₀·…·sin θₖ₋₁), with k = n − 1 angles, or k = i for row i of a triangular matrix.
class SphericalCoordinates {
public:
    SphericalCoordinates(Size size, bool lowerDiagonal) : size_(size), lowerDiagonal_(lowerDiagonal) {}

    // Inverts `setRow` for unit rows: each element, divided by the sines of the angles before it,
    // is the cosine of its own angle.
    Array anglesOf(const Matrix& rows) const {
        const auto clamp = [](Real cosine) {
            // Holding cosines short of ±1 keeps the angles off 0 and π, where the sine that later
            // elements are divided by would vanish.
            constexpr Real belowOne = 1.0 - machineEpsilon / 2.0;
            return std::clamp(cosine, -belowOne, belowOne);
        };
        // For size 3 there are 6 angles, or 3 when triangular.
        Array angles(size_ * (size_ - 1) / (lowerDiagonal_ ? 2 : 1));
        for (Size i = 0; i < size_; ++i) {
            const Size count = angleCount(i);
            for (Size j = 0; j < count; ++j) {
                Real cosine = clamp(rows[i][j]);
                for (Size k = 0; k < j; ++k)
                    cosine = clamp(cosine / std::sin(angles[position(i, k)]));
                // The arc cosine gives angles whose sine is not negative, so only the last angle
                // can carry the sign of the last element: (0.6, −0.8) has the angle −acos 0.6.
                const bool negative = j + 1 == count && rows[i][count] < 0.0;
                angles[position(i, j)] = negative ? -std::acos(cosine) : std::acos(cosine);
            }
        }
        return angles;
    }

    // The squares of the elements written add up to 1 for any angles. In a triangular matrix the
    // elements right of the diagonal are not touched and must already be zero.
    void setRow(Matrix& rows, Size i, const Array& angles) const {
        Real sines = 1.0;
        for (Size j = 0; j < angleCount(i); ++j) {
            const Real angle = angles[position(i, j)];
            rows[i][j] = sines * std::cos(angle);
            sines *= std::sin(angle);
        }
        rows[i][angleCount(i)] = sines;
    }

    Matrix rowsOf(const Array& angles) const {
        Matrix rows(size_, size_);
        for (Size i = 0; i < size_; ++i)
            setRow(rows, i, angles);
        return rows;
    }

    bool giveSameRow(Size i, const Array& angles, const Array& others) const {
        for (Size j = 0; j < angleCount(i); ++j)
            if (angles[position(i, j)] != others[position(i, j)])
                return false;
        return true;
    }

private:
    Size angleCount(Size row) const { return lowerDiagonal_ ? row : size_ - 1; }
    // Triangular rows are packed one after another, row 3 starting at 3·2/2 = 3. Otherwise the
    // first angles of all rows come first, then the second ones: for size 3, row 1 and j = 1 give
    // 1·3 + 1 = 4.
    Size position(Size row, Size j) const { return lowerDiagonal_ ? row * (row - 1) / 2 + j : j * size_ + row; }

    Size size_;
    bool lowerDiagonal_;
};

/// The squared Frobenius distance from the target of the covariance that the angles give.
class HypersphereCostFunction final : public CostFunction {
public:
    HypersphereCostFunction(const Matrix& target, const Array& deviations, const SphericalCoordinates& coordinates,
                            const Array& angles)
        : target_(target), deviations_(deviations), coordinates_(coordinates), angles_(angles),
          rows_(coordinates.rowsOf(angles)), correlations_(timesOwnTranspose(rows_)) {}

    // Both triangles are summed, so an error off the diagonal counts twice.
    Real value(const Array& angles) const override {
        moveTo(angles);
        Real sum = 0.0;
        for (Size i = 0; i < target_.rows(); ++i) {
            for (Size j = 0; j < target_.rows(); ++j) {
                const Real error = deviations_[i] * correlations_[i][j] * deviations_[j] - target_[i][j];
                sum += error * error;
            }
        }
        return sum;
    }

    Array values(const Array&) const override { ZT_FAIL("values method not implemented"); }

private:
    /// Most evaluations serve a gradient and move a single angle, so only the rows that changed are recomputed.
    void moveTo(const Array& angles) const {
        for (Size i = 0; i < rows_.rows(); ++i) {
            if (coordinates_.giveSameRow(i, angles, angles_))
                continue;
            coordinates_.setRow(rows_, i, angles);
            // If a later row has changed too, the product with it is out of date here, but is
            // computed again when that row's turn comes.
            for (Size j = 0; j < rows_.rows(); ++j)
                correlations_[i][j] = correlations_[j][i] = DotProduct(rows_.row(i), rows_.row(j));
        }
        angles_ = angles;
    }

    // Held by reference, so the target and the deviations must outlive this object.
    const Matrix& target_;
    const Array& deviations_;
    SphericalCoordinates coordinates_;
    // The state of the last evaluation, which `moveTo` must keep in step. As `value` changes it
    // despite being const, one object cannot serve two threads at once. `correlations_` is built
    // from `rows_` and has to be declared after it.
    mutable Array angles_;
    mutable Matrix rows_;
    mutable Matrix correlations_;
};

/// A row without length stays zero, and so still has angles.
Matrix dividedByRow(Matrix m, const Array& lengths) {
    for (Size i = 0; i < m.rows(); ++i)
        for (Real& element : m.row(i))
            element = lengths[i] == 0.0 ? 0.0 : element / lengths[i];
    return m;
}

// Replaces the root by the lower-triangular one with the same product, with its rows scaled to
// unit length. The factorisation is flexible because a repaired matrix is typically singular.
Matrix triangularUnitRows(const Matrix& root) {
    const Matrix product = timesOwnTranspose(root);
    return dividedByRow(CholeskyDecomposition(product, true), rootsOfDiagonal(product));
}

} // namespace

Matrix highamProjection(const Matrix& matrix, Size maxIterations, Real tolerance) {
    ZT_REQUIRE(matrix.rows() == matrix.columns(), "matrix not square");
    Matrix semidefinite = matrix;
    Matrix unitDiagonal = matrix;
    Matrix correction(matrix.rows(), matrix.columns()); // Dykstra's.
    for (Size iteration = 0; iteration < maxIterations; ++iteration) {
        const Matrix corrected = unitDiagonal - correction;
        // The old iterates are kept for the convergence test, and the unit-diagonal projection
        // starts from the new semidefinite matrix.
        const Matrix lastSemidefinite = std::exchange(semidefinite, projectToPositiveSemidefiniteMatrix(corrected));
        const Matrix lastUnitDiagonal = std::exchange(unitDiagonal, projectToUnitDiagonalMatrix(semidefinite));
        // What the projection just added is taken off before the next one. Without this the
        // iteration would still approach a matrix in both sets, but not in general the nearest.
        correction = semidefinite - corrected;
        // Stops only when the two iterates agree with each other and neither has moved much since
        // the last round.
        if (relativeDistance(unitDiagonal, semidefinite) <= tolerance &&
            relativeDistance(unitDiagonal, lastUnitDiagonal) <= tolerance &&
            relativeDistance(semidefinite, lastSemidefinite) <= tolerance)
            break;
    }
    // Rounding in the matrix product can leave mirrored elements slightly apart; copying the upper
    // triangle makes the symmetry exact.
    for (Size i = 0; i < unitDiagonal.rows(); ++i)
        for (Size j = 0; j < i; ++j)
            unitDiagonal[i][j] = unitDiagonal[j][i];
    return unitDiagonal;
}

Matrix hypersphereOptimize(const Matrix& target, const Matrix& root, bool lowerDiagonal) {
    const Size n = target.rows();
    ZT_REQUIRE(target.columns() == n && root.rows() == n && root.columns() == n, "matrix not square");
    const Array deviations = rootsOfDiagonal(target);
    const SphericalCoordinates coordinates(n, lowerDiagonal);
    const Array start = coordinates.anglesOf(lowerDiagonal ? triangularUnitRows(root) : dividedByRow(root, deviations));

    const HypersphereCostFunction cost(target, deviations, coordinates, start);
    Problem problem(cost, NoConstraint(), start);
    ConjugateGradient().minimize(problem, EndCriteria(100, 10, 1.0e-8, 1.0e-8, 1.0e-8));

    Matrix result = coordinates.rowsOf(problem.currentValue());
    // A unit row (0.6, 0.8) for a variance of 4 becomes (1.2, 1.6), whose squares add up to 4.
    for (Size i = 0; i < n; ++i)
        for (Real& element : result.row(i))
            element *= deviations[i];
    return result;
}

} // namespace Zantor
