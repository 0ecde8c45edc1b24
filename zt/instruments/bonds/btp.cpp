/*
 * Builds both bonds by passing fixed market conventions to the general fixed-rate and
 * floating-rate constructors, on the same half-yearly schedule. Accrued interest comes from `Bond`
 * and is only rounded here.
 */
#include "zt/instruments/bonds/btp.hpp"

#include "zt/indexes/ibor/euribor.hpp"
#include "zt/math/rounding.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/nullcalendar.hpp"
#include "zt/time/daycounters/actualactual.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

namespace Zantor {

namespace {

constexpr Natural daysToSettle = 3;
constexpr Rounding toFiveDecimals(5);

// Period dates ignore weekends and holidays, so adjusting a payment never changes the interest
// accrued. An odd period falls at the start: from 1 January to a 15 September maturity, the first
// one ends on 15 March.
Schedule halfYears(Date startDate, Date maturityDate) {
    return {startDate, maturityDate, 6 * Months, NullCalendar(), Unadjusted, Unadjusted, DateGeneration::Backward,
            true};
}

} // namespace

BTP::BTP(Date maturityDate, Rate fixedRate, Date startDate, Date issueDate)
    : BTP(maturityDate, fixedRate, 100.0, startDate, issueDate) {}

// `TARGET()` must be passed, as the base would otherwise take the schedule's null calendar and no
// payment would move.
BTP::BTP(Date maturityDate, Rate fixedRate, Real redemption, Date startDate, Date issueDate)
    : FixedRateBond({.settlementDays = daysToSettle,
                     .paymentConvention = ModifiedFollowing,
                     .redemption = redemption,
                     .issueDate = issueDate},
                    halfYears(startDate, maturityDate), {fixedRate}, ActualActual(ActualActual::ISMA), TARGET()) {}

// Rounds the amount per 100: 1.2345678 becomes 1.23457.
Real BTP::accruedAmount(Date date) const {
    return toFiveDecimals(Bond::accruedAmount(date));
}

CCTEU::CCTEU(Date maturityDate, Spread spread, const Handle<YieldTermStructure>& fwdCurve, Date startDate,
             Date issueDate)
    : FloatingRateBond({.settlementDays = daysToSettle, .issueDate = issueDate}, halfYears(startDate, maturityDate),
                       boost::make_shared<Euribor6M>(fwdCurve), {.dayCounter = Actual360(), .spreads = {spread}}) {}

Real CCTEU::accruedAmount(Date date) const {
    return toFiveDecimals(Bond::accruedAmount(date));
}

} // namespace Zantor
