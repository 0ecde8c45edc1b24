/*
 * Reduces every at-the-money query to a time: a tenor becomes a date, a date becomes a time, and
 * the time overload checks the range before it asks the derived class. Volatility and variance
 * have separate implementations, so neither is computed here from the other. Both results pass
 * through requireVolatility before they reach the caller.
 */
#include "zt/experimental/volatility/blackatmvolcurve.hpp"

#include "zt/errors.hpp"
#include "zt/patterns/visitor.hpp"

namespace Zantor {

Volatility BlackAtmVolCurve::atmVol(Period optionTenor, bool extrapolate) const {
    return atmVol(optionDateFromTenor(optionTenor), extrapolate);
}

Volatility BlackAtmVolCurve::atmVol(Date optionDate, bool extrapolate) const {
    return atmVol(timeFromReference(optionDate), extrapolate);
}

Volatility BlackAtmVolCurve::atmVol(Time optionTime, bool extrapolate) const {
    checkRange(optionTime, extrapolate);
    return requireVolatility(atmVolImpl(optionTime), optionTime, nullReal);
}

Real BlackAtmVolCurve::atmVariance(Period optionTenor, bool extrapolate) const {
    return atmVariance(optionDateFromTenor(optionTenor), extrapolate);
}

Real BlackAtmVolCurve::atmVariance(Date optionDate, bool extrapolate) const {
    return atmVariance(timeFromReference(optionDate), extrapolate);
}

Real BlackAtmVolCurve::atmVariance(Time optionTime, bool extrapolate) const {
    checkRange(optionTime, extrapolate);
    // Checked like a volatility, but labelled so that a failure speaks of the variance.
    return requireVolatility(atmVarianceImpl(optionTime), optionTime, nullReal, "variance");
}

void BlackAtmVolCurve::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        ZT_FAIL("not a BlackAtmVolCurve visitor");
}

} // namespace Zantor
