/*
 * Sorts eigenpairs and fixes their signs, reading from copies because the members are overwritten
 * on the way.
 */
#include "zt/math/matrixutilities/eigensystem.hpp"

#include <algorithm>
#include <numeric>

namespace Zantor {

void Eigensystem::standardize() {
    const Array values = eigenvalues_;
    // Transposed so that each eigenvector is a row and can be viewed as a span.
    const Matrix vectors = transpose(eigenvectors_);

    std::vector<Size> order(values.size());
    std::iota(order.begin(), order.end(), Size{0});
    std::ranges::stable_sort(order, [&](Size a, Size b) {
        return values[a] != values[b] ? values[a] > values[b]
                                      : std::ranges::lexicographical_compare(vectors.row(b), vectors.row(a));
    });

    // Values 1, 3, 2 give the order 1, 2, 0.
    for (Size j = 0; j < order.size(); ++j) {
        eigenvalues_[j] = values[order[j]];
        const std::span<const Real> vector = vectors.row(order[j]);
        for (Size i = 0; i < vector.size(); ++i)
            eigenvectors_[i][j] = vector[0] < 0.0 ? -vector[i] : vector[i];
    }
}

} // namespace Zantor
