#pragma once

#include "zt/time/date.hpp"
#include "zto/objects.hpp"

#include <vector>

namespace Zantor {
class TimeSeries;
}

namespace ZantorAddin {

class TimeSeriesDef : public LibraryObject<Zantor::TimeSeries> {};
ZT_STORES(TimeSeriesDef, Zantor::TimeSeries);

/// Whether a value given as a fixing, 0 or null as a blank cell reads, stands for none.
bool standsForNoFixing(Real value);

/// Dated values as a sheet gives them, in their order, without those that are 0 or null: blank cells.
struct SheetFixings {
    /// Fails unless there is one value for each date, and on a value that is not finite. A rate may be negative. A date
    /// given twice with two values, by the closeness by which an index judges a fixing given again, is refused by its
    /// elements in the list `datesArgument`; given twice with one value, it stands once.
    SheetFixings(const std::vector<Date>& allDates, const std::vector<Real>& allValues, const char* datesArgument);

    std::vector<Date> dates;
    std::vector<Real> values;
};

} // namespace ZantorAddin
