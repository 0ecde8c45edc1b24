/*
 * Keeps one rate's variance and volatility per step in two parallel vectors, which `setVariance`
 * writes together. The base constructor checks the times and sizes the vectors; a derived
 * constructor then fills in its steps, and the totals are summed on request.
 */
#include "zt/models/marketmodels/models/piecewiseconstantvariance.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/utilities.hpp"
#include "zt/termstructures/volatility/abcd.hpp"

#include <cmath>
#include <numeric>
#include <utility>

namespace Zantor {

PiecewiseConstantVariance::PiecewiseConstantVariance(std::vector<Time> rateTimes) : rateTimes_(std::move(rateTimes)) {
    checkRateTimes(rateTimes_);
    // The new elements are zero, so a step that no derived constructor sets reports no variance.
    variances_.resize(rateTimes_.size() - 1);
    volatilities_.resize(variances_.size());
}

void PiecewiseConstantVariance::setVariance(Size step, Real variance) {
    variances_[step] = variance;
    // A variance of 0.02 over a step from 1 to 1.5 gives √(0.02/0.5) = 0.2. The times have been
    // checked to increase from above zero, so the length is positive.
    volatilities_[step] = std::sqrt(variance / (rateTimes_[step] - stepStart(step)));
}

void PiecewiseConstantVariance::checkStep(Size step) const {
    ZT_REQUIRE(step < variances_.size(), "invalid step index");
}

Real PiecewiseConstantVariance::variance(Size step) const {
    checkStep(step);
    return variances_[step];
}

Volatility PiecewiseConstantVariance::volatility(Size step) const {
    checkStep(step);
    return volatilities_[step];
}

Real PiecewiseConstantVariance::totalVariance(Size step) const {
    checkStep(step);
    return std::accumulate(variances_.data(), variances_.data() + step + 1, 0.0);
}

Volatility PiecewiseConstantVariance::totalVolatility(Size step) const {
    const Real total = totalVariance(step);
    // `totalVariance` has checked the index before it is used here. A total of 0.09 by time 2.25
    // gives 0.2.
    return std::sqrt(total / rateTimes_[step]);
}

PiecewiseConstantAbcdVariance::PiecewiseConstantAbcdVariance(Real a, Real b, Real c, Real d, Size resetIndex,
                                                             const std::vector<Time>& rateTimes)
    : PiecewiseConstantVariance(rateTimes) {
    ZT_REQUIRE_INDEX(resetIndex, variances().size(), "the number of rates",
                     "resetIndex (" << resetIndex << ") must be less than rateTimes.size()-1 (" << variances().size()
                                    << ")");
    const AbcdFunction abcd(a, b, c, d);
    const Time reset = rateTimes[resetIndex];
    // The step that ends at the reset is included; later ones keep zero variance, because the rate
    // has fixed. Passing `reset` twice makes the covariance that of the rate with itself.
    for (Size step = 0; step <= resetIndex; ++step)
        setVariance(step, abcd.covariance(stepStart(step), rateTimes[step], reset, reset));
}

} // namespace Zantor
