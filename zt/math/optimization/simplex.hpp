#pragma once

#include "zt/math/optimization/problem.hpp"

namespace Zantor {

/// The downhill simplex of Nelder and Mead, which needs no derivatives. It stops when the mean distance of the vertices
/// from their centre falls below `rootEpsilon`, after `maxIterations`, or when the constraint leaves it no move.
class Simplex : public OptimizationMethod {
public:
    /// The first simplex extends by `lambda`, positive and finite, along each coordinate.
    explicit Simplex(Real lambda);

    EndCriteria::Type minimize(Problem& problem, const EndCriteria& endCriteria) override;

private:
    Real lambda_;
};

} // namespace Zantor
