/*
 * Both overnight indexes fix and settle on the same day, with 0 settlement days, and differ only
 * in name, currency, calendar and day counter.
 */
#include "zt/indexes/ibor/overnight.hpp"

#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

namespace Zantor {

Eonia::Eonia(const Handle<YieldTermStructure>& forwarding)
    : OvernightIndex("Eonia", 0, EURCurrency(), TARGET(), Actual360(), forwarding) {}

Sonia::Sonia(const Handle<YieldTermStructure>& forwarding)
    : OvernightIndex("Sonia", 0, GBPCurrency(), UnitedKingdom(UnitedKingdom::Exchange), Actual365Fixed(), forwarding) {}

} // namespace Zantor
