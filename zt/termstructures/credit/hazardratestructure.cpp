#include "zt/termstructures/credit/hazardratestructure.hpp"

#include "zt/errors.hpp"
#include "zt/math/integrals/gaussianquadratures.hpp"

#include <cmath>

namespace Zantor {

Probability HazardRateStructure::survivalProbabilityImpl(Time t) const {
    static const GaussianQuadrature integral(48, GaussJacobiPolynomial(-0.5, -0.5));
    // The rule integrates over [−1, 1].
    return std::exp(-integral([&](Real x) { return hazardRateImpl((x + 1.0) * t / 2.0); }) * t / 2.0);
}

Real HazardRateStructure::defaultDensityImpl(Time t) const {
    return hazardRateImpl(t) * survivalProbabilityImpl(t);
}

FlatHazardRate::FlatHazardRate(Natural settlementDays, const Calendar& calendar, const Handle<Quote>& hazardRate,
                               const DayCounter& dayCounter)
    : HazardRateStructure(settlementDays, calendar, dayCounter), hazardRate_(hazardRate) {
    // A quote may move later, and is then checked when used; one that is NaN from the start is refused now.
    ZT_REQUIRE(hazardRate.empty() || !hazardRate->isValid() || !std::isnan(hazardRate->value()),
               "hazard rate is not a number");
    registerWith(hazardRate_);
}

Probability FlatHazardRate::survivalProbabilityImpl(Time t) const {
    return std::exp(-hazardRate_->value() * t);
}

} // namespace Zantor
