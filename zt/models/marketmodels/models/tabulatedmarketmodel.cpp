/*
 * Gives checked access to pseudo-roots that derived constructors fill in, and holds the checks and
 * the rank reduction that those constructors share.
 */
#include "zt/models/marketmodels/models/tabulatedmarketmodel.hpp"

#include "zt/errors.hpp"
#include "zt/math/matrixutilities/pseudosqrt.hpp"
#include "zt/models/marketmodels/utilities.hpp"

namespace Zantor {

const Matrix& TabulatedMarketModel::pseudoRoot(Size step) const {
    // The bound is the number of pseudo-roots stored so far, so no index is valid until a derived
    // constructor has added one.
    ZT_REQUIRE_INDEX(step, numberOfSteps(), "the number of steps",
                     "the index " << step << " is invalid: it must be less than number of steps (" << numberOfSteps()
                                  << ")");
    return pseudoRoots_[step];
}

void TabulatedMarketModel::checkNumberOfRates(Size rates) const {
    // Each rate spans two neighbouring rate times, so three rates need four times.
    ZT_REQUIRE(rates + 1 == evolution_.rateTimes().size(),
               "mismatch between number of rates (" << rates << ") and rate times");
    checkOnePerRate(rates, displacements_.size(), "displacements");
}

void TabulatedMarketModel::checkEnoughFactors(Size factors, Size steps) const {
    // Each step adds a covariance of rank at most `factors`, so the ranks sum to at most `factors
    // * steps`. Ten rates with one factor pass with ten steps and fail with nine.
    ZT_REQUIRE(numberOfRates() <= factors * steps, "number of rates ("
                                                       << numberOfRates() << ") greater than number of factors ("
                                                       << factors << ") times number of steps (" << steps << ")");
}

void checkNumberOfFactors(Size factors, Size rates) {
    ZT_REQUIRE(factors <= rates,
               "number of factors (" << factors << ") cannot be greater than numberOfRates (" << rates << ")");
    ZT_REQUIRE(factors > 0, "number of factors (" << factors << ") must be greater than zero");
}

Matrix reducedPseudoRoot(const Matrix& covariance, Size factors, Size step, std::string_view model) {
    Matrix root = rankReducedSqrt(covariance, factors, 1.0, SalvagingAlgorithm::None);
    // All steps must have the same number of columns, because `numberOfFactors()` looks only at
    // the first pseudo-root.
    ZT_REQUIRE(root.columns() == factors, "step " << step << ' ' << model << " wrong number of columns: "
                                                  << root.columns() << " instead of " << factors);
    return root;
}

} // namespace Zantor
