#include "zt/termstructures/yield/impliedtermstructure.hpp"

namespace Zantor {

ImpliedTermStructure::ImpliedTermStructure(const Handle<YieldTermStructure>& baseCurve, Date referenceDate)
    : YieldTermStructure(referenceDate, Calendar(), DayCounter()), baseCurve_(baseCurve) {
    registerWith(baseCurve);
}

DiscountFactor ImpliedTermStructure::discountImpl(Time t) const {
    const Time shift = baseCurve_->timeFromReference(referenceDate());
    const DiscountFactor atReference = baseCurve_->discount(shift, true);
    return baseCurve_->discount(shift + t, true) / atReference;
}

} // namespace Zantor
