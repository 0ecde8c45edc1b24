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

/// `quote` behind a `CheckedQuote` that refuses its value while it is negative: for an input that no model reads as
/// negative, such as a volatility. The failure names the input; the quote behind it may still be set to anything. A
/// present value is checked at once.
Handle<Quote> nonNegative(const Handle<Quote>& quote, std::string name);
/// The same for each of a list, named "the 2nd of <name>".
std::vector<Handle<Quote>> nonNegative(const std::vector<Handle<Quote>>& quotes, const std::string& name);
/// The same for each of a table given row by row, placed " in row 2, column 3".
std::vector<std::vector<Handle<Quote>>> nonNegative(const std::vector<std::vector<Handle<Quote>>>& rows,
                                                    const std::string& name);

/// Fails unless `value` is more than zero: "<name> (0) must be positive".
void requirePositive(Real value, const std::string& name);

} // namespace Zantor
