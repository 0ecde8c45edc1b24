/*
 * Keeps the checks and failure messages for one root search, apart from the solver templates that
 * run it. A search fills the bracket and the function values at its ends first, since the checks
 * and messages here read those fields. The range is checked before the function is called at all,
 * the sign change only once both end values are stored.
 */
#include "zt/math/solvers1d/solver1d.hpp"

#include "zt/errors.hpp"

#include <algorithm>

namespace Zantor {

RootSearch::RootSearch(Real requestedAccuracy, Size evaluationLimit)
    : accuracy(std::max(requestedAccuracy, machineEpsilon)), maxEvaluations(evaluationLimit) {
    // The test is on the argument, because the member has already been raised to machine epsilon
    // and would pass even for a request of -1.
    ZT_REQUIRE(requestedAccuracy > 0.0, "accuracy (" << requestedAccuracy << ") must be positive");
}

void RootSearch::requireRange() const {
    ZT_REQUIRE(xMin < xMax,
               "the search range is empty: its lower end (" << xMin << ") is not below its upper end (" << xMax << ")");
}

void RootSearch::requireBracketAround(Real guess) const {
    // The product is negative only for values of opposite sign. A zero at an end fails here, so
    // the solver returns such an end as the root beforehand.
    ZT_REQUIRE(fxMin * fxMax < 0.0, "root not bracketed: f[" << xMin << "," << xMax << "] -> [" << std::scientific
                                                             << fxMin << "," << fxMax << "]");
    try {
        ZT_REQUIRE(guess > xMin,
                   "the guess (" << guess << ") is not above the lower end of the search range (" << xMin << ")");
        ZT_REQUIRE(guess < xMax,
                   "the guess (" << guess << ") is not below the upper end of the search range (" << xMax << ")");
    } catch (const Error& e) {
        // The distinct type lets a caller tell a misplaced guess from a missing sign change, and
        // read the ends to pick another guess.
        throw GuessOutsideRange(e.what(), xMin, xMax);
    }
}

void RootSearch::failToBracket() const {
    ZT_FAIL("unable to bracket root in " << maxEvaluations << " function evaluations (last bracket attempt: f[" << xMin
                                         << "," << xMax << "] -> [" << fxMin << "," << fxMax << "])");
}

void RootSearch::failEvaluations() const {
    ZT_FAIL("maximum number of function evaluations (" << maxEvaluations << ") exceeded");
}

} // namespace Zantor
