/*
 * Checks a generator's size and hands it back, so that the check can sit inside a member
 * initialiser.
 */
#include "zt/math/randomnumbers/sample.hpp"

#include "zt/errors.hpp"

namespace Zantor {

Size checkedDimensionality(Size dimensionality) {
    ZT_REQUIRE(dimensionality > 0, "dimensionality must be greater than 0");
    ZT_REQUIRE(dimensionality <= maxDimensionality,
               "dimensionality " << dimensionality << " exceeds the maximum (" << maxDimensionality << ")");
    return dimensionality;
}

} // namespace Zantor
