/*
 * Finds the eigenvalues of a symmetric tridiagonal matrix by QR steps that overwrite the diagonal
 * and its couplings in place. The constructor works from the last row upwards: it repeats steps on
 * the block that ends there until the coupling above that row is negligible, which leaves an
 * eigenvalue on the diagonal. Each plane rotation of a step is applied to the kept eigenvector
 * rows as well, so both stay in step.
 */
#include "zt/math/matrixutilities/tqreigendecomposition.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

Size keptRows(TqrEigenDecomposition::EigenVectorCalculation calculation, Size size) {
    if (calculation == TqrEigenDecomposition::AllEigenvectors)
        return size;
    return calculation == TqrEigenDecomposition::NoEigenvectors ? 0 : 1;
}

bool allFinite(const Array& values) {
    return std::ranges::all_of(values, [](Real value) { return std::isfinite(value); });
}

} // namespace

TqrEigenDecomposition::TqrEigenDecomposition(const Array& diagonal, const Array& subDiagonal,
                                             EigenVectorCalculation calculation, ShiftStrategy strategy)
    : couplings_(diagonal.size()) {
    const Size n = diagonal.size();
    ZT_REQUIRE(n == subDiagonal.size() + 1, "Wrong dimensions");
    // A NaN compares unequal to itself, so a coupling beside one would never count as negligible
    // and the loop below would run to its limit.
    ZT_REQUIRE(allFinite(diagonal) && allFinite(subDiagonal), "the tridiagonal matrix has a non-finite element");

    eigenvalues_ = diagonal;
    // Slot 0 joins no rows; `step` uses it as working space when a block starts at row 0.
    std::ranges::copy(subDiagonal, couplings_.begin() + 1);
    eigenvectors_ = Matrix(keptRows(calculation, n), n);
    // Rotations mix columns within a row, so the first row can be followed without the others.
    for (Size i = 0; i < eigenvectors_.rows(); ++i)
        eigenvectors_[i][i] = 1.0;

    // Without a shift, two eigenvalues of equal magnitude never separate.
    const Size maxIterations = 100'000 * n;
    // The size check guarantees n ≥ 1, so n − 1 cannot wrap; for n = 1 there is nothing to do.
    for (Size last = n - 1; last >= 1; --last) {
        while (!isDecoupled(last)) {
            // The limit covers the steps for all eigenvalues together.
            ZT_REQUIRE(++iterations_ <= maxIterations, "Too many iterations (" << maxIterations << ") reached");
            Size first = last - 1;
            while (first > 0 && !isDecoupled(first))
                --first;
            step(first, last, shift(last, strategy));
        }
    }
    standardize();
}

bool TqrEigenDecomposition::isDecoupled(Size k) const {
    const Real neighbours = std::fabs(eigenvalues_[k - 1]) + std::fabs(eigenvalues_[k]);
    // Negligible means lost in rounding: beside neighbours that sum to 2, a coupling of 1e-17 is.
    // Between two zeros only an exact zero passes.
    return neighbours == neighbours + std::fabs(couplings_[k]);
}

Real TqrEigenDecomposition::shift(Size last, ShiftStrategy strategy) const {
    if (strategy == Unshifted)
        return 0.0;
    const Real corner = eigenvalues_[last];
    const Real centre = 0.5 * (corner + eigenvalues_[last - 1]);
    const Real spread = std::hypot(0.5 * (corner - eigenvalues_[last - 1]), couplings_[last]);
    // For a trailing block with 2 and 2 on the diagonal and coupling 1, centre is 2 and spread 1;
    // in such a tie the lower eigenvalue, 1, is taken.
    const Real nearer = corner > centre ? centre + spread : centre - spread;
    return strategy == OverrelaxedShift && last + 1 == eigenvalues_.size() ? 1.25 * nearer : nearer;
}

/// One QR step on the block from `first` to `last`: plane rotations chase the bulge down the diagonal.
void TqrEigenDecomposition::step(Size first, Size last, Real shift) {
    Array& d = eigenvalues_;
    Array& e = couplings_;
    Real q = d[first] - shift;
    // Sine and cosine both start at 1, which is no rotation but makes h and p equal to the block's
    // first coupling.
    Real sine = 1.0;
    Real cosine = 1.0;
    Real moved = 0.0; // From d[i] to d[i − 1], by the last rotation.
    for (Size i = first + 1; i <= last; ++i) {
        const Real h = cosine * e[i];
        const Real p = sine * e[i];
        e[i - 1] = std::sqrt(p * p + q * q);
        if (e[i - 1] == 0.0) {
            // Underflow has split the block.
            d[i - 1] -= moved;
            // The loop has used this slot, which lies outside the block, for its first radius. The
            // caller then looks for the block anew.
            e[first] = 0.0;
            return;
        }
        sine = p / e[i - 1];
        cosine = q / e[i - 1];

        const Real g = d[i - 1] - moved;
        const Real t = (d[i] - g) * sine + 2.0 * cosine * h;
        moved = sine * t;
        d[i - 1] = g + moved;
        q = cosine * t - h;

        for (Size r = 0; r < eigenvectors_.rows(); ++r) {
            Real* const row = eigenvectors_[r];
            const Real left = row[i - 1];
            row[i - 1] = sine * row[i] + cosine * left;
            row[i] = cosine * row[i] - sine * left;
        }
    }
    d[last] -= moved;
    e[last] = q;
    e[first] = 0.0;
}

} // namespace Zantor
