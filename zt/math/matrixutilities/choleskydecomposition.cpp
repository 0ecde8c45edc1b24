#include "zt/math/matrixutilities/choleskydecomposition.hpp"

#include "zt/errors.hpp"

#include <cmath>
#include <limits>

namespace Zantor {

Matrix CholeskyDecomposition(const Matrix& S, bool flexible) {
    ZT_REQUIRE(S.rows() == S.columns(), "input matrix is not a square matrix");
    requireFinite(S);
    const Size n = S.rows();
    Matrix L(n, n);
    const auto unexplained = [&](Size i, Size j) {
        Real rest = S[i][j];
        for (Size k = 0; k < i; ++k)
            rest -= L[i][k] * L[j][k];
        return rest;
    };

    // What rounding leaves of a zero pivot must not be divided by: it would blow up the rounding of its column.
    const Real noise = flexible ? static_cast<Real>(n) * std::numeric_limits<Real>::epsilon() : 0.0;

    for (Size i = 0; i < n; ++i) {
        const Real pivot = unexplained(i, i);
        ZT_REQUIRE(flexible || pivot > 0.0,
                   "input matrix is not positive definite: its pivot in row " << i + 1 << " is " << pivot);
        if (pivot <= noise * S[i][i])
            continue;
        L[i][i] = std::sqrt(pivot);
        for (Size j = i + 1; j < n; ++j)
            L[j][i] = unexplained(i, j) / L[i][i];
    }
    return L;
}

} // namespace Zantor
