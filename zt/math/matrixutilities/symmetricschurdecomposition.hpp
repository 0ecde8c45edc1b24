#pragma once

#include "zt/math/matrixutilities/eigensystem.hpp"

namespace Zantor {

/// All eigenvalues and eigenvectors of a symmetric matrix, by cyclic Jacobi rotations. Only the upper triangle is
/// read. Eigenvalues below 1e-16 of the largest are reported as zero.
class SymmetricSchurDecomposition : public Eigensystem {
public:
    explicit SymmetricSchurDecomposition(const Matrix& s);
};

} // namespace Zantor
