/*
 * Adds range checks and jumps to the survival probability and density that a derived class
 * supplies, and derives default probabilities and hazard rates from them.
 */
#include "zt/termstructures/defaulttermstructure.hpp"

#include "zt/errors.hpp"

#include <utility>

namespace Zantor {

// CurveJumps at once asks the curve for its reference date and registers it with the quotes, which
// works because the TermStructure base is complete by then.
DefaultProbabilityTermStructure::DefaultProbabilityTermStructure(Date referenceDate, const Calendar& calendar,
                                                                 const DayCounter& dayCounter,
                                                                 std::vector<Handle<Quote>> jumps,
                                                                 std::vector<Date> jumpDates)
    : TermStructure(referenceDate, calendar, dayCounter), jumps_(*this, std::move(jumps), std::move(jumpDates)) {}

DefaultProbabilityTermStructure::DefaultProbabilityTermStructure(Natural settlementDays, const Calendar& calendar,
                                                                 const DayCounter& dayCounter,
                                                                 std::vector<Handle<Quote>> jumps,
                                                                 std::vector<Date> jumpDates)
    : TermStructure(settlementDays, calendar, dayCounter), jumps_(*this, std::move(jumps), std::move(jumpDates)) {}

Probability DefaultProbabilityTermStructure::survivalProbability(Time t, bool extrapolate) const {
    checkRange(t, extrapolate);
    const std::vector<Time>& jumpTimes = jumps_.times(*this);
    Real factor = 1.0;
    // A jump exactly at t does not count yet. With jump times 1, 3 and 2 and t = 2.5, the loop
    // stops at 3 and applies the first factor alone.
    for (Size i = 0; i < jumpTimes.size() && jumpTimes[i] < t; ++i)
        factor *= jumps_.factor(i);
    return factor * survivalProbabilityImpl(t);
}

Probability DefaultProbabilityTermStructure::defaultProbability(Date d1, Date d2, bool extrapolate) const {
    ZT_REQUIRE(d1 <= d2, "initial date (" << d1 << ") later than final date (" << d2 << ")");
    // Nothing has defaulted before the reference date, so an earlier d1 counts as 0 and is never
    // turned into a time. Survival of 0.98 at d1 and 0.95 at d2 gives 0.05 − 0.02 = 0.03.
    const Probability before = d1 < referenceDate() ? 0.0 : defaultProbability(d1, extrapolate);
    return defaultProbability(d2, extrapolate) - before;
}

Real DefaultProbabilityTermStructure::defaultDensity(Time t, bool extrapolate) const {
    checkRange(t, extrapolate);
    return defaultDensityImpl(t);
}

Rate DefaultProbabilityTermStructure::hazardRate(Time t, bool extrapolate) const {
    // This call also checks the range, which defaultDensityImpl relies on.
    const Probability survival = survivalProbability(t, extrapolate);
    return survival == 0.0 ? 0.0 : defaultDensityImpl(t) / survival;
}

} // namespace Zantor
