#pragma once

#include "zt/math/matrix.hpp"

namespace Zantor {

/// The lower-triangular L with L·Lᵀ = S, from the upper triangle of S, which must be positive definite unless
/// `flexible` is set. Then a pivot that is not positive beyond rounding gives a column of zeros.
Matrix CholeskyDecomposition(const Matrix& S, bool flexible = false);

} // namespace Zantor
