#pragma once

#include "zt/math/matrix.hpp"

namespace Zantor {

/// An orthonormal basis that grows one vector at a time, by modified Gram-Schmidt.
class BasisIncompleteOrdered {
public:
    explicit BasisIncompleteOrdered(Size euclideanDimension) : euclideanDimension_(euclideanDimension) {}

    /// Appends the normalised part of `vector` that is orthogonal to the basis. Returns false, and changes nothing,
    /// when that part is shorter than 1e-12.
    bool addVector(Array vector);

    Size basisSize() const { return basis_.size(); }
    Size euclideanDimension() const { return euclideanDimension_; }
    Matrix basisAsRows() const;

private:
    std::vector<Array> basis_;
    Size euclideanDimension_;
};

} // namespace Zantor
