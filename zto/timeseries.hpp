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

/// Dated values as a sheet gives them, in their order, without those that are 0 or null: blank cells.
struct SheetFixings {
    /// Fails unless there is one value for each date, and on a value that is not finite. A rate may be negative.
    SheetFixings(const std::vector<Date>& allDates, const std::vector<Real>& allValues);

    std::vector<Date> dates;
    std::vector<Real> values;
};

} // namespace ZantorAddin
