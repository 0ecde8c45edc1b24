/*
 * Reads stepwise hazard rates and their integral from the nodes, through the virtual nodes() so
 * that a derived class can bring them up to date first.
 */
#include "zt/termstructures/credit/interpolatedhazardratecurve.hpp"

#include "zt/errors.hpp"

#include <cmath>
#include <utility>

namespace Zantor {

namespace {

void checkHazardRate(Size node, Rate rate) {
    ZT_REQUIRE(!std::isnan(rate), "hazard rate " << node + 1 << " is not a number");
    ZT_REQUIRE(rate >= 0.0, "negative hazard rate (" << rate << ") at node " << node + 1);
    ZT_REQUIRE(std::isfinite(rate), "hazard rate " << node + 1 << " is not finite");
}

} // namespace

// The base is built before nodes_, so firstOf has to reject an empty list itself. The dates are
// needed again for the nodes and cannot be moved from here.
InterpolatedHazardRateCurve::InterpolatedHazardRateCurve(const std::vector<Date>& dates, std::vector<Rate> hazardRates,
                                                         const DayCounter& dayCounter, const Calendar& calendar,
                                                         std::vector<Handle<Quote>> jumps, std::vector<Date> jumpDates)
    : HazardRateStructure(InterpolatedCurve::firstOf(dates), calendar, dayCounter, std::move(jumps),
                          std::move(jumpDates)),
      nodes_(dates, std::move(hazardRates), dayCounter, BackwardFlat(), checkHazardRate) {}

InterpolatedHazardRateCurve::InterpolatedHazardRateCurve(Date referenceDate, const DayCounter& dayCounter)
    : HazardRateStructure(referenceDate, Calendar(), dayCounter), nodes_(BackwardFlat()) {}

Rate InterpolatedHazardRateCurve::hazardRateImpl(Time t) const {
    return nodes().value(t);
}

Probability InterpolatedHazardRateCurve::survivalProbabilityImpl(Time t) const {
    // With rates 0.01, 0.02 and 0.03 at times 0, 1 and 2, the integral to 1.5 is 0.02 + 0.015 =
    // 0.035, and the survival about 0.966.
    return std::exp(-nodes().integral(t));
}

} // namespace Zantor
