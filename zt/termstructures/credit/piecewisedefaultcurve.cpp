/*
 * Fits the hazard rate nodes on demand: the inherited curve reads them through nodes(), which
 * brings the fit up to date before it hands them out.
 */
#include "zt/termstructures/credit/piecewisedefaultcurve.hpp"

#include "zt/termstructures/bootstraptraits.hpp"

#include <utility>

namespace Zantor {

PiecewiseDefaultCurve::PiecewiseDefaultCurve(Date referenceDate, Helpers helpers, const DayCounter& dayCounter,
                                             Real accuracy)
    : InterpolatedHazardRateCurve(referenceDate, dayCounter),
      bootstrap_(*this, nodes_, BootstrapTraits::ofHazardRates(), std::move(helpers), accuracy) {}

const InterpolatedCurve& PiecewiseDefaultCurve::nodes() const {
    calculate();
    nodes_.requireNodes();
    return nodes_;
}

} // namespace Zantor
