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

std::ostream& operator<<(std::ostream& out, ordinal_holder ordinal);
std::ostream& operator<<(std::ostream& out, percent_holder percent);

} // namespace detail

/// Streams as 1st, 2nd, 3rd, 4th... Only 11, 12 and 13 themselves are exceptions: 111 is "111st".
inline detail::ordinal_holder asOrdinal(Size count) {
    return {count};
}

/// Streams 0.05 as "5.000000 %" and the null real as "null".
inline detail::percent_holder asPercent(Real value) {
    return {value};
}

} // namespace Zantor
