#pragma once

#include "zt/math/matrix.hpp"

namespace Zantor {

/// The nearest matrix with a unit diagonal and no negative eigenvalue, by Higham's alternating projections
/// ("Computing the nearest correlation matrix", 2002). Running out of iterations is no failure.
Matrix highamProjection(const Matrix& matrix, Size maxIterations = 40, Real tolerance = 1.0e-6);

/// A square root whose product has the diagonal of `target` and is otherwise as near to it as a conjugate-gradient
/// search from `root` gets. Each row is a point on a sphere, and the search moves its angles (Rebonato and Jäckel).
Matrix hypersphereOptimize(const Matrix& target, const Matrix& root, bool lowerDiagonal);

} // namespace Zantor
