/*
 * Derives the business day convention and the end-of-month rule from the unit of the tenor alone.
 */
#include "zt/indexes/ibor/termdepositindex.hpp"

#include "zt/errors.hpp"

namespace Zantor {

namespace {

bool rollsByMonth(Period tenor) {
    switch (tenor.units()) {
    case Days:
    case Weeks: return false;
    case Months:
    case Years: return true;
    }
    ZT_FAIL("invalid time units");
}

} // namespace

// The tenor is judged here before the base normalizes it, which changes no answer: days and weeks
// roll alike, as do months and years.
TermDepositIndex::TermDepositIndex(const std::string& familyName, Period tenor, Natural settlementDays,
                                   const Currency& currency, const Calendar& fixingCalendar,
                                   const DayCounter& dayCounter, const Handle<YieldTermStructure>& forwarding)
    : IborIndex(familyName, tenor, settlementDays, currency, fixingCalendar,
                rollsByMonth(tenor) ? ModifiedFollowing : Following, rollsByMonth(tenor), dayCounter, forwarding) {
    // Checked on the normalized tenor: 14 days pass as two weeks, 10 days fail.
    ZT_REQUIRE(this->tenor().units() != Days,
               "for daily tenors (" << this->tenor() << ") dedicated DailyTenor constructor must be used");
}

} // namespace Zantor
