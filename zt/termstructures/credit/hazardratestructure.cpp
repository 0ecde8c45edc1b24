/*
 * Turns a hazard rate into survival probabilities and default densities, by quadrature in general
 * and in closed form for a flat rate.
 */
#include "zt/termstructures/credit/hazardratestructure.hpp"

#include "zt/errors.hpp"
#include "zt/math/integrals/gaussianquadratures.hpp"

#include <cmath>

namespace Zantor {

Probability HazardRateStructure::survivalProbabilityImpl(Time t) const {
    // Static, so the nodes and weights are built once and shared by all curves. For t = 4, x = 0
    // samples the rate at time 2, and the sum is scaled by t / 2 = 2.
    static const GaussianQuadrature integral(48, GaussJacobiPolynomial(-0.5, -0.5));
    // The rule integrates over [−1, 1].
    return std::exp(-integral([&](Real x) { return hazardRateImpl((x + 1.0) * t / 2.0); }) * t / 2.0);
}

Real HazardRateStructure::defaultDensityImpl(Time t) const {
    return hazardRateImpl(t) * survivalProbabilityImpl(t);
}

namespace {

Rate checkedHazardRate(Rate rate) {
    // Tested first, because a NaN would also fail the next comparison and be reported as negative.
    ZT_REQUIRE(!std::isnan(rate), "hazard rate is not a number");
    ZT_REQUIRE(rate >= 0.0, "negative hazard rate (" << rate << ")");
    ZT_REQUIRE(std::isfinite(rate), "hazard rate (" << rate << ") is not finite");
    return rate;
}

} // namespace

FlatHazardRate::FlatHazardRate(Natural settlementDays, const Calendar& calendar, const Handle<Quote>& hazardRate,
                               const DayCounter& dayCounter)
    : HazardRateStructure(settlementDays, calendar, dayCounter), hazardRate_(hazardRate) {
    registerWith(hazardRate_);
}

Rate FlatHazardRate::hazardRateImpl(Time) const {
    return checkedHazardRate(hazardRate_->value());
}

Probability FlatHazardRate::survivalProbabilityImpl(Time t) const {
    // A rate of 0.02 over 5 years gives e^(−0.1), about 0.905.
    return std::exp(-checkedHazardRate(hazardRate_->value()) * t);
}

} // namespace Zantor
