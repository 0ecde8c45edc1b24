#pragma once

#include "zt/errors.hpp"
#include "zt/utilities/formatters.hpp"

#include <functional>
#include <vector>

namespace Zantor {

/// Fails unless the values increase strictly: "non increasing <what>: 1st is 1Y, 2nd is 6M". `shown` formats a value.
template <class T, class Format = std::identity>
void requireIncreasing(const std::vector<T>& values, const char* what, Format shown = {}) {
    for (Size i = 1; i < values.size(); ++i)
        ZT_REQUIRE(values[i - 1] < values[i], "non increasing " << what << ": " << asOrdinal(i) << " is "
                                                                << shown(values[i - 1]) << ", " << asOrdinal(i + 1)
                                                                << " is " << shown(values[i]));
}

} // namespace Zantor
