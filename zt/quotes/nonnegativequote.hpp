#pragma once

#include "zt/math/matrix.hpp"
#include "zt/quotes/derivedquote.hpp"

#include <string>
#include <vector>

namespace Zantor {

/// Fails unless `value` is zero or more: "<name> (-0.1)<where> must not be negative", where `where` may place it, as in
/// " in row 2, column 3".
void requireNonNegative(Real value, const std::string& name, const std::string& where = {});
/// The same for each of a list, named "the 2nd of <name>".
void requireNonNegative(const std::vector<Real>& values, const std::string& name);
/// The same for each element of a matrix, placed " in row 2, column 3".
void requireNonNegative(const Matrix& values, const std::string& name);

/// Fails unless `value` is more than zero: "<name> (0) must be positive".
void requirePositive(Real value, const std::string& name);

} // namespace Zantor
