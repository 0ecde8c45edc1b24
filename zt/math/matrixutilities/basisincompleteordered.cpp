/*
 * Grows an orthonormal set one vector at a time and returns it as matrix rows in order of
 * acceptance.
 */
#include "zt/math/matrixutilities/basisincompleteordered.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

bool BasisIncompleteOrdered::addVector(Array vector) {
    ZT_REQUIRE(vector.size() == euclideanDimension_, "missized vector passed to BasisIncompleteOrdered::addVector");
    // A full basis spans the whole space, so nothing orthogonal could be left.
    if (basis_.size() == euclideanDimension_)
        return false;

    // Each projection is taken from what the earlier ones left: (1, 1) against (1, 0) leaves (0,
    // 1).
    for (const Array& known : basis_)
        vector -= DotProduct(known, vector) * known;
    const Real norm = std::sqrt(DotProduct(vector, vector));
    if (norm < 1.0e-12)
        return false;

    for (Real& element : vector)
        element /= norm;
    basis_.push_back(std::move(vector));
    return true;
}

Matrix BasisIncompleteOrdered::basisAsRows() const {
    Matrix rows(basis_.size(), euclideanDimension_);
    for (Size i = 0; i < basis_.size(); ++i)
        std::ranges::copy(basis_[i], rows[i]);
    return rows;
}

} // namespace Zantor
