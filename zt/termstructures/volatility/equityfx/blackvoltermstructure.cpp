/*
 * Answers volatility and variance queries by checking the range and the strike, then calling the
 * protected blackVolImpl or blackVarianceImpl. The two intermediate classes each derive one of
 * these from the other, so a concrete structure supplies just one. Date queries convert to times
 * and reach the same functions, and forward queries work on the difference of two total variances.
 * A visitor is offered the most derived class first, then its bases in turn.
 */
#include "zt/termstructures/volatility/equityfx/blackvoltermstructure.hpp"

#include "zt/errors.hpp"
#include "zt/patterns/visitor.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

/// Stands in for a period of no length.
constexpr Time instant = 1.0e-5;

} // namespace

BlackVolTermStructure::BlackVolTermStructure(Date referenceDate, const Calendar& calendar,
                                             BusinessDayConvention convention, const DayCounter& dayCounter)
    : VolatilityTermStructure(referenceDate, calendar, convention, dayCounter) {}

template <class DateOrTime>
void BlackVolTermStructure::checkQuery(DateOrTime from, DateOrTime to, Real strike, bool extrapolate) const {
    ZT_REQUIRE(from <= to, from << " later than " << to);
    // The later end alone needs the range check, since the earlier one cannot lie beyond the
    // maximum if this one does not.
    checkRange(to, extrapolate);
    checkStrike(strike, extrapolate);
}

Volatility BlackVolTermStructure::blackVol(Date maturity, Real strike, bool extrapolate) const {
    checkRange(maturity, extrapolate);
    checkStrike(strike, extrapolate);
    return blackVolImpl(timeFromReference(maturity), strike);
}

Volatility BlackVolTermStructure::blackVol(Time maturity, Real strike, bool extrapolate) const {
    checkRange(maturity, extrapolate);
    checkStrike(strike, extrapolate);
    return blackVolImpl(maturity, strike);
}

Real BlackVolTermStructure::blackVariance(Date maturity, Real strike, bool extrapolate) const {
    checkRange(maturity, extrapolate);
    checkStrike(strike, extrapolate);
    const Time t = timeFromReference(maturity);
    return requireVolatility(blackVarianceImpl(t, strike), t, strike, "variance");
}

Real BlackVolTermStructure::blackVariance(Time maturity, Real strike, bool extrapolate) const {
    checkRange(maturity, extrapolate);
    checkStrike(strike, extrapolate);
    return requireVolatility(blackVarianceImpl(maturity, strike), maturity, strike, "variance");
}

Volatility BlackVolTermStructure::blackForwardVol(Date from, Date to, Real strike, bool extrapolate) const {
    checkQuery(from, to, strike, extrapolate);
    // The dates are checked before conversion, so that an error names dates. Two different dates
    // may share one time under some day counters; they then get the instantaneous volatility.
    return blackForwardVol(timeFromReference(from), timeFromReference(to), strike, extrapolate);
}

Volatility BlackVolTermStructure::blackForwardVol(Time from, Time to, Real strike, bool extrapolate) const {
    checkQuery(from, to, strike, extrapolate);
    // Variances of 0.04 at 1 year and 0.09 at 2 years give √0.05, about 0.224.
    if (from < to)
        return std::sqrt(varianceIncrease(from, to, strike) / (to - from));
    // Nothing lies before time 0, so the average volatility from there to `instant` stands in.
    if (from == 0.0)
        return std::sqrt(requireVolatility(blackVarianceImpl(instant, strike), instant, strike, "variance") / instant);
    // A centred difference around the date. The half-width shrinks to `from` so that the window
    // cannot begin before time 0: for from = 4e-6 it runs from 0 to 8e-6. It may end up to 1e-5
    // after the time that was checked, which is one reason why the implementations must
    // extrapolate.
    const Time step = std::min(instant, from);
    return std::sqrt(varianceIncrease(from - step, from + step, strike) / (2.0 * step));
}

Real BlackVolTermStructure::blackForwardVariance(Date from, Date to, Real strike, bool extrapolate) const {
    checkQuery(from, to, strike, extrapolate);
    return blackForwardVariance(timeFromReference(from), timeFromReference(to), strike, extrapolate);
}

Real BlackVolTermStructure::blackForwardVariance(Time from, Time to, Real strike, bool extrapolate) const {
    checkQuery(from, to, strike, extrapolate);
    return varianceIncrease(from, to, strike);
}

// Calls the implementation without range checks, so callers must have made them. Each variance is
// validated by itself before the two are compared.
Real BlackVolTermStructure::varianceIncrease(Time from, Time to, Real strike) const {
    const Real earlier = requireVolatility(blackVarianceImpl(from, strike), from, strike, "variance");
    const Real later = requireVolatility(blackVarianceImpl(to, strike), to, strike, "variance");
    // Equal variances pass and give 0. Any fall is refused, which keeps the square root in
    // blackForwardVol real.
    ZT_REQUIRE(later >= earlier, "variances must be non-decreasing");
    return later - earlier;
}

bool BlackVolTermStructure::isFlatInTime(Time) const {
    return false;
}

// The last stop of the accept chain: a visitor that handles none of the classes on the way up
// fails here and is not silently ignored.
void BlackVolTermStructure::accept(AcyclicVisitor& visitor) {
    ZT_REQUIRE(tryVisit(visitor, *this), "not a Black-volatility term structure visitor");
}

Real BlackVolatilityTermStructure::blackVarianceImpl(Time t, Real strike) const {
    const Volatility volatility = blackVolImpl(t, strike);
    return volatility * volatility * t;
}

void BlackVolatilityTermStructure::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        BlackVolTermStructure::accept(visitor);
}

Volatility BlackVarianceTermStructure::blackVolImpl(Time t, Real strike) const {
    // At time 0 the division below would be 0/0, so variance and time are both taken at `instant`.
    // The error message still reports the time that was asked for.
    const Time maturity = t == 0.0 ? instant : t;
    const Real variance = blackVarianceImpl(maturity, strike);
    // Written as a test for what is allowed, so that a variance that is not a number fails too.
    ZT_REQUIRE(variance >= 0.0, "negative variance (" << variance << ") at time " << t << " and strike " << strike);
    return std::sqrt(variance / maturity);
}

void BlackVarianceTermStructure::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        BlackVolTermStructure::accept(visitor);
}

BlackConstantVol::BlackConstantVol(Date referenceDate, const Calendar& calendar, Volatility volatility,
                                   const DayCounter& dayCounter)
    : BlackVolatilityTermStructure(referenceDate, calendar, Following, dayCounter), volatility_(volatility) {}

void BlackConstantVol::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        BlackVolatilityTermStructure::accept(visitor);
}

} // namespace Zantor
