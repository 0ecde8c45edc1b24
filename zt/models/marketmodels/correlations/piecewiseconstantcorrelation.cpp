/*
 * Holds the times and matrices shared by the correlation classes; the base constructor settles the
 * periods, and the derived one then adds the matrices.
 */
#include "zt/models/marketmodels/correlations/piecewiseconstantcorrelation.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <utility>

namespace Zantor {

PiecewiseConstantCorrelation::PiecewiseConstantCorrelation(std::vector<Time> rateTimes, std::vector<Time> times)
    : rateTimes_(std::move(rateTimes)), times_(std::move(times)) {
    checkRateTimes(rateTimes_);
    // Rate times 1, 2 and 3 give periods ending at 1 and 2, as the last time is no fixing.
    if (times_.empty())
        times_ = fixingTimes(rateTimes_);
    checkIncreasingTimes(times_);
}

const Matrix& PiecewiseConstantCorrelation::correlation(Size period) const {
    ZT_REQUIRE_INDEX(period, correlations_.size(), "the number of correlation matrices",
                     "index (" << period << ") must be less than correlations vector size (" << correlations_.size()
                               << ")");
    return correlations_[period];
}

} // namespace Zantor
