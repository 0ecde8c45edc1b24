#pragma once

#include "zt/indexes/iborindex.hpp"

namespace Zantor {

/// An Ibor index that rolls as the money market does: following for tenors in days or weeks, modified following with
/// the end-of-month rule for months or years. Tenors that are not whole weeks, months or years fail.
class TermDepositIndex : public IborIndex {
protected:
    TermDepositIndex(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
                     const Calendar& fixingCalendar, const DayCounter& dayCounter,
                     const Handle<YieldTermStructure>& forwarding);
};

} // namespace Zantor
