/*
 * Restates a base curve from a later date by dividing two of its discount factors.
 */
#include "zt/termstructures/yield/impliedtermstructure.hpp"

#include "zt/errors.hpp"

namespace Zantor {

// The base class gets an empty calendar and day counter because the overrides answer with those of
// `baseCurve_`.
ImpliedTermStructure::ImpliedTermStructure(const Handle<YieldTermStructure>& baseCurve, Date referenceDate)
    : YieldTermStructure(referenceDate, Calendar(), DayCounter()), baseCurve_(baseCurve) {
    registerWith(baseCurve);
}

DiscountFactor ImpliedTermStructure::discountImpl(Time t) const {
    const Time shift = baseCurve_->timeFromReference(referenceDate());
    ZT_REQUIRE(shift >= 0.0, "the implied curve's reference date, "
                                 << referenceDate() << ", is before that of its base curve, "
                                 << baseCurve_->referenceDate() << ", where the base begins");
    // With P(1) = 0.95 and P(3) = 0.855, a shift of 1 gives 0.855 / 0.95 = 0.9 at t = 2.
    const DiscountFactor atReference = baseCurve_->discount(shift, true);
    return baseCurve_->discount(shift + t, true) / atReference;
}

} // namespace Zantor
