#pragma once

#include "zt/math/matrix.hpp"

namespace Zantor {

/// The result of an eigen-decomposition, in an order and with signs that do not depend on the method. The roots of
/// market models, and so their simulated paths, rest on both.
class Eigensystem {
public:
    /// In decreasing order; equal ones by their eigenvectors, lexicographically decreasing.
    const Array& eigenvalues() const { return eigenvalues_; }
    /// Column i is the unit eigenvector of eigenvalue i. Its first component is not negative.
    const Matrix& eigenvectors() const { return eigenvectors_; }

protected:
    Eigensystem() = default;
    ~Eigensystem() = default;

    /// Brings the two members into the order and signs above.
    void standardize();

    Array eigenvalues_;
    Matrix eigenvectors_;
};

} // namespace Zantor
