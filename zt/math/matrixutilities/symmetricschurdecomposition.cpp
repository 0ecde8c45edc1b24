/*
 * Finds the eigenvalues and eigenvectors of a symmetric matrix by rotating away the elements above
 * the diagonal, in sweeps that go on until their sum is exactly zero. The constructor sets the
 * threshold of each sweep; `JacobiIteration` holds the triangle, the diagonal and the accumulated
 * rotations. The diagonal ends up as the eigenvalues, which are then put in standard order.
 */
#include "zt/math/matrixutilities/symmetricschurdecomposition.hpp"

#include "zt/errors.hpp"

#include <cmath>

namespace Zantor {

namespace {

constexpr Real precision = 1.0e-15;

/// Jacobi's method in Rutishauser's form.
class JacobiIteration {
public:
    explicit JacobiIteration(const Matrix& s)
        : n_(s.rows()), upper_(s), diagonal_(s.diagonal()), shifts_(n_), vectors_(Matrix::identity(n_)) {}

    Real offDiagonalSum() const {
        Real sum = 0.0;
        for (Size p = 0; p < n_; ++p)
            for (Size q = p + 1; q < n_; ++q)
                sum += std::fabs(upper_[p][q]);
        return sum;
    }

    /// Annihilates the elements above `threshold` in turn.
    void sweep(Real threshold, bool dropNegligible) {
        const Array start = diagonal_;
        shifts_ = Array(n_);
        for (Size p = 0; p < n_; ++p) {
            for (Size q = p + 1; q < n_; ++q) {
                const Real size = std::fabs(upper_[p][q]);
                // Lost in the rounding of both diagonal elements, so a rotation would change
                // nothing; setting it to zero lets the sum reach zero.
                if (dropNegligible && size < precision * std::fabs(diagonal_[p]) &&
                    size < precision * std::fabs(diagonal_[q]))
                    upper_[p][q] = 0.0;
                else if (size > threshold)
                    annihilate(p, q);
            }
        }
        // Adding the sweep's shifts in one go loses fewer digits than adding them one by one did.
        diagonal_ = start + shifts_;
    }

    const Array& diagonal() const { return diagonal_; }
    /// One eigenvector in each row.
    const Matrix& vectors() const { return vectors_; }

private:
    /// The tangent of the smaller angle that annihilates `element`.
    static Real tangent(Real element, Real gap) {
        // For a wide gap the tangent is element/gap to working precision, and theta, whose square
        // could overflow, is not needed.
        if (std::fabs(element) < precision * std::fabs(gap))
            return element / gap;
        const Real theta = 0.5 * gap / element;
        const Real t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
        return theta < 0.0 ? -t : t;
    }

    void annihilate(Size p, Size q) {
        const Real t = tangent(upper_[p][q], diagonal_[q] - diagonal_[p]);
        const Real cosine = 1.0 / std::sqrt(1.0 + t * t);
        const Real sine = t * cosine;
        // The tangent of half the angle. With it `rotate` adds a small correction to each old
        // value, equal to cosine·x − sine·y and sine·x + cosine·y.
        const Real tau = sine / (1.0 + cosine);
        const auto rotate = [=](Real& first, Real& second) {
            const Real x = first;
            const Real y = second;
            first = x - sine * (y + tau * x);
            second = y + sine * (x - tau * y);
        };

        // Rows (2, 1) and (1, 2) have no gap, so t = 1 and the shift is 1: the diagonal becomes 1
        // and 3.
        const Real shift = t * std::exchange(upper_[p][q], 0.0);
        shifts_[p] -= shift;
        shifts_[q] += shift;
        // Later rotations of the same sweep need the current diagonal, though `sweep` replaces it
        // at the end.
        diagonal_[p] -= shift;
        diagonal_[q] += shift;
        // With only the upper triangle kept, an element left of the diagonal is reached through
        // its mirror, hence three stretches: before p, between p and q, and after q.
        for (Size r = 0; r < p; ++r)
            rotate(upper_[r][p], upper_[r][q]);
        for (Size r = p + 1; r < q; ++r)
            rotate(upper_[p][r], upper_[r][q]);
        for (Size r = q + 1; r < n_; ++r)
            rotate(upper_[p][r], upper_[q][r]);
        for (Size r = 0; r < n_; ++r)
            rotate(vectors_[p][r], vectors_[q][r]);
    }

    Size n_;
    Matrix upper_; ///< Only the part above the diagonal is used.
    Array diagonal_;
    Array shifts_;
    Matrix vectors_;
};

} // namespace

SymmetricSchurDecomposition::SymmetricSchurDecomposition(const Matrix& s) {
    ZT_REQUIRE(!s.empty(), "null matrix given");
    ZT_REQUIRE(s.rows() == s.columns(), "input matrix must be square");
    requireFinite(s);

    constexpr int maxSweeps = 100;
    JacobiIteration jacobi(s);
    for (int sweep = 1;; ++sweep) {
        ZT_REQUIRE(sweep < maxSweeps, "Too many iterations (" << maxSweeps << ") reached");
        const Real sum = jacobi.offDiagonalSum();
        if (sum == 0.0)
            break;
        // The first four sweeps pass over small elements: for size 3 and a sum of 0.9, those up to
        // 0.2·0.9/9 = 0.02. The fifth rotates whatever is not zero, and later ones drop negligible
        // elements.
        jacobi.sweep(sweep < 5 ? 0.2 * sum / static_cast<Real>(s.rows() * s.rows()) : 0.0, sweep > 5);
    }

    eigenvalues_ = jacobi.diagonal();
    eigenvectors_ = transpose(jacobi.vectors());
    standardize();

    // Relies on the sorting just done. For a zero matrix the quotient is NaN, the comparison fails
    // and the zeros stay.
    const Real largest = eigenvalues_.front();
    for (Real& eigenvalue : eigenvalues_)
        if (std::fabs(eigenvalue / largest) < 1.0e-16)
            eigenvalue = 0.0;
}

} // namespace Zantor
