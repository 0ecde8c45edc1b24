/*
 * Supplies what volatility structures have in common: the business-day convention, the step from
 * an option tenor to an expiry date, the strike limits and the final check of an answer. That last
 * check returns the value it accepts, so a query can wrap its result in it.
 */
#include "zt/termstructures/volatility/volatilitytermstructure.hpp"

#include "zt/errors.hpp"

#include <cmath>
#include <sstream>

namespace Zantor {

Real requireVolatility(Real volatility, Time time, Rate strike, const char* what) {
    // Zero passes; negative values, infinities and values that are not numbers fail.
    if (!(volatility >= 0.0 && std::isfinite(volatility))) {
        std::ostringstream where;
        where << "at time " << time;
        // A null strike stands for the at-the-money level, so the message says so instead of
        // printing the placeholder.
        if (strike == nullReal)
            where << " at the money";
        else
            where << " and strike " << strike;
        ZT_FAIL("no " << what << " " << where.str() << ": the structure gives " << volatility << " there");
    }
    return volatility;
}

VolatilityTermStructure::VolatilityTermStructure(BusinessDayConvention convention, const DayCounter& dayCounter)
    : TermStructure(dayCounter), convention_(convention) {}

VolatilityTermStructure::VolatilityTermStructure(Date referenceDate, const Calendar& calendar,
                                                 BusinessDayConvention convention, const DayCounter& dayCounter)
    : TermStructure(referenceDate, calendar, dayCounter), convention_(convention) {}

VolatilityTermStructure::VolatilityTermStructure(Natural settlementDays, const Calendar& calendar,
                                                 BusinessDayConvention convention, const DayCounter& dayCounter)
    : TermStructure(settlementDays, calendar, dayCounter), convention_(convention) {}

Date VolatilityTermStructure::optionDateFromTenor(Period tenor) const {
    // Both calls are virtual, so a structure laid over another one uses that one's calendar and
    // reference date.
    return calendar().advance(referenceDate(), tenor, businessDayConvention());
}

void VolatilityTermStructure::checkStrike(Rate strike, bool extrapolate) const {
    // Both limits are inclusive, and a strike that is not a number fails unless extrapolation is
    // allowed.
    ZT_REQUIRE(extrapolate || allowsExtrapolation() || (strike >= minStrike() && strike <= maxStrike()),
               "strike (" << strike << ") is outside the curve domain [" << minStrike() << "," << maxStrike() << "]");
}

} // namespace Zantor
