/*
 * Adds a quoted spread to another curve's zero rate on each query and hands the sum back as the
 * continuous yield that the base class discounts with.
 */
#include "zt/termstructures/yield/spreadedcurves.hpp"

namespace Zantor {

ZeroSpreadedTermStructure::ZeroSpreadedTermStructure(const Handle<YieldTermStructure>& baseCurve,
                                                     const Handle<Quote>& spread, Compounding compounding,
                                                     Frequency frequency)
    : baseCurve_(baseCurve), spread_(spread), compounding_(compounding), frequency_(frequency) {
    registerWith(baseCurve);
    registerWith(spread);
}

Rate ZeroSpreadedTermStructure::zeroYieldImpl(Time t) const {
    // The range was already checked by this curve's own discount, so the base curve is told to
    // extrapolate.
    const InterestRate base = baseCurve_->zeroRate(t, compounding_, frequency_, true);
    const Rate rate = base.rate() + spread_->value();
    if (compounding_ == Continuous)
        return rate;
    // An annual 3% plus 1% over two years grows to 1.04 squared, 1.0816, which is 3.92%
    // continuous.
    const Real growth = InterestRate(rate, base.dayCounter(), compounding_, frequency_).compoundFactor(t);
    return InterestRate::impliedRate(growth, base.dayCounter(), Continuous, NoFrequency, t).rate();
}

} // namespace Zantor
