#pragma once

#include "zt/math/matrixutilities/eigensystem.hpp"

namespace Zantor {

/// The eigenvalues, and as much of the eigenvectors as is asked for, of a symmetric tridiagonal matrix, by the implicit
/// QR algorithm.
class TqrEigenDecomposition : public Eigensystem {
public:
    /// How many rows `eigenvectors` has: all, none or one.
    enum EigenVectorCalculation { AllEigenvectors, NoEigenvectors, FirstRowOfEigenvectors };

    enum ShiftStrategy {
        Unshifted,
        OverrelaxedShift,      ///< Wilkinson's shift, times 1.25 until the first eigenvalue is found.
        NearestEigenvalueShift ///< Wilkinson's: the nearer eigenvalue of the trailing 2×2 block.
    };

    /// `subDiagonal` is one shorter than `diagonal`. Fails when an element is not finite.
    TqrEigenDecomposition(const Array& diagonal, const Array& subDiagonal,
                          EigenVectorCalculation calculation = AllEigenvectors,
                          ShiftStrategy strategy = NearestEigenvalueShift);

    /// The number of QR steps taken.
    Size iterations() const { return iterations_; }

private:
    bool isDecoupled(Size k) const;
    Real shift(Size last, ShiftStrategy strategy) const;
    void step(Size first, Size last, Real shift);

    Array couplings_; ///< Element k joins rows k − 1 and k.
    Size iterations_ = 0;
};

} // namespace Zantor
