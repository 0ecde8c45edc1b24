/*
 * Guards the inputs of the drift calculators: their constructors call `validate` once, and each
 * computation calls `checkSizes`, with the number of taus as the n that everything else must
 * match.
 */
#include "zt/models/marketmodels/driftcomputation/driftterms.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <cmath>

namespace Zantor {

void DriftTerms::validate() const {
    const Size n = numberOfRates();
    ZT_REQUIRE(n > 0, "Dim out of range");
    ZT_REQUIRE(displacements.size() == n, "Displacements out of range");
    ZT_REQUIRE(pseudoRoot.rows() == n, "pseudo.rows() not consistent with dim");
    ZT_REQUIRE(numberOfFactors() > 0 && numberOfFactors() <= n, "pseudo.rows() not consistent with pseudo.columns()");
    ZT_REQUIRE(alive < n, "Alive out of bounds");
    // Equality is allowed because n rates have n + 1 bonds. The numeraire may not mature before
    // the first alive rate starts.
    ZT_REQUIRE(numeraire <= n, "Numeraire larger than dim");
    ZT_REQUIRE(numeraire >= alive, "Numeraire smaller than alive");
    checkTaus(taus);
}

void DriftTerms::checkSizes(Size rates, Size drifts) const {
    const Size n = numberOfRates();
    ZT_REQUIRE(rates == n, "rates mismatch: " << n << " required, " << rates << " provided");
    ZT_REQUIRE(drifts == n, "drifts mismatch: " << n << " required, " << drifts << " provided");
}

} // namespace Zantor
