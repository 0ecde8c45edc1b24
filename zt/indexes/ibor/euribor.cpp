/*
 * Both constructors hand the euro conventions, two settlement days on the TARGET calendar, to
 * TermDepositIndex and differ only in family name and day counter.
 */
#include "zt/indexes/ibor/euribor.hpp"

#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

namespace Zantor {

Euribor::Euribor(Period tenor, const Handle<YieldTermStructure>& forwarding)
    : TermDepositIndex("Euribor", tenor, 2, EURCurrency(), TARGET(), Actual360(), forwarding) {}

Euribor365::Euribor365(Period tenor, const Handle<YieldTermStructure>& forwarding)
    : TermDepositIndex("Euribor365", tenor, 2, EURCurrency(), TARGET(), Actual365Fixed(), forwarding) {}

} // namespace Zantor
