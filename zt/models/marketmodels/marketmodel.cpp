/*
 * Derives covariances and volatilities from the pseudo-roots that a concrete model supplies.
 * Covariances are computed on first request and cached in step order, so a const call may extend
 * the caches. Total covariances build on those of the steps, and volatilities read the diagonals
 * of the latter.
 */
#include "zt/models/marketmodels/marketmodel.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/evolutiondescription.hpp"

#include <cmath>

namespace Zantor {

const Matrix& MarketModel::covariance(Size step) const {
    const Size steps = numberOfSteps();
    ZT_REQUIRE_INDEX(step, steps, "the number of steps",
                     "i (" << step << ") must be less than covariance_.size() (" << steps << ")");
    covariance_.reserve(steps); // So that references already handed out stay valid.
    // The cache size is the next step to compute: with step 0 cached, a request for step 2 adds
    // steps 1 and 2.
    while (covariance_.size() <= step)
        covariance_.push_back(timesOwnTranspose(pseudoRoot(covariance_.size())));
    return covariance_[step];
}

const Matrix& MarketModel::totalCovariance(Size endIndex) const {
    const Size steps = numberOfSteps();
    ZT_REQUIRE_INDEX(endIndex, steps, "the number of steps",
                     "endIndex (" << endIndex << ") must be less than covariance_.size() (" << steps << ")");
    totalCovariance_.reserve(steps);
    while (totalCovariance_.size() <= endIndex) {
        const Matrix& ofStep = covariance(totalCovariance_.size());
        totalCovariance_.push_back(totalCovariance_.empty() ? ofStep : totalCovariance_.back() + ofStep);
    }
    return totalCovariance_[endIndex];
}

std::vector<Volatility> MarketModel::timeDependentVolatility(Size rate) const {
    ZT_REQUIRE_INDEX(rate, numberOfRates(), "the number of rates",
                     "index (" << rate << ") must be less than number of rates (" << numberOfRates() << ")");
    std::vector<Volatility> volatilities;
    Time stepStart = 0.0;
    for (const Time stepEnd : evolution().evolutionTimes()) {
        // One entry is added per step, so the size doubles as the step index. A variance of 0.02
        // over half a year gives sqrt(0.04) = 0.2.
        volatilities.push_back(std::sqrt(covariance(volatilities.size())[rate][rate] / (stepEnd - stepStart)));
        stepStart = stepEnd;
    }
    return volatilities;
}

} // namespace Zantor
