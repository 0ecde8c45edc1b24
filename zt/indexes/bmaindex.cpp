/*
 * Finds the weekly index's fixing and maturity dates by stepping back to a Wednesday and applying
 * the fixing calendar, and forecasts the simple forward rate between them.
 */
#include "zt/indexes/bmaindex.hpp"

#include "zt/errors.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualactual.hpp"

namespace Zantor {

namespace {

Date wednesdayOnOrBefore(Date date) {
    // Adding 7 keeps the remainder from going negative: a Tuesday gives (−1 + 7) % 7 = 6 days
    // back, a Wednesday 0.
    return date - (date.weekday() - Wednesday + 7) % 7;
}

} // namespace

BMAIndex::BMAIndex(const Handle<YieldTermStructure>& forwarding)
    : InterestRateIndex("BMA", Period(1, Weeks), 1, USDCurrency(), UnitedStates(UnitedStates::NYSE),
                        ActualActual(ActualActual::ISDA), "BMA"),
      forwarding_(forwarding) {
    registerWith(forwarding_);
}

bool BMAIndex::isValidFixingDate(Date date) const {
    return fixingCalendar().adjust(wednesdayOnOrBefore(date), Following) == date;
}

Date BMAIndex::maturityDate(Date valueDate) const {
    // A fixing delayed to Thursday still leads to the following week's Wednesday: 7 days on is a
    // Thursday, and one step back corrects it.
    return fixingCalendar().advance(wednesdayOnOrBefore(fixingDate(valueDate) + 7), 1, Days);
}

Rate BMAIndex::forecastFixing(Date fixingDate) const {
    ZT_REQUIRE(!forwarding_.empty(), "null term structure set to this instance of " << name());
    const Date start = fixingCalendar().advance(fixingDate, 1, Days);
    return forwarding_->forwardRate(start, maturityDate(start), dayCounter(), Simple).rate();
}

} // namespace Zantor
