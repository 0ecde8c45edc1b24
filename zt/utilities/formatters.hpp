#pragma once

#include "zt/types.hpp"

#include <iosfwd>

namespace Zantor {

namespace detail {

struct ordinal_holder {
    Size count;
};
struct percent_holder {
    Real value;
};
struct distinct_holder {
    Real value, other;
};

std::ostream& operator<<(std::ostream& out, ordinal_holder ordinal);
std::ostream& operator<<(std::ostream& out, percent_holder percent);
std::ostream& operator<<(std::ostream& out, distinct_holder distinct);

} // namespace detail

/// Streams as 1st, 2nd, 3rd, 4th... Only 11, 12 and 13 themselves are exceptions: 111 is "111st".
inline detail::ordinal_holder asOrdinal(Size count) {
    return {count};
}

/// Streams 0.05 as "5.000000 %" and the null real as "null".
inline detail::percent_holder asPercent(Real value) {
    return {value};
}

/// Streams `value` with the fewest significant digits, from the stream's precision up to the 17 that tell any two
/// doubles apart, at which it reads other than `other` does: 0.5 beside 0.500000000002 as "0.5", and the other way
/// round as "0.500000000002", where both read "0.5" to six digits. Streamed both ways, the two take the same digits.
inline detail::distinct_holder asDistinctFrom(Real value, Real other) {
    return {value, other};
}

} // namespace Zantor
