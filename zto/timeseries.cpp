#include "zto/timeseries.hpp"

#include "zt/errors.hpp"

#include <cmath>

namespace ZantorAddin {

SheetFixings::SheetFixings(const std::vector<Date>& allDates, const std::vector<Real>& allValues) {
    ZT_REQUIRE(allDates.size() == allValues.size(),
               "unmatched size between dates (" << allDates.size() << ") and values(" << allValues.size() << ")");
    for (Size i = 0; i < allDates.size(); ++i) {
        const Real value = allValues[i];
        if (value == 0.0 || value == nullReal)
            continue;
        ZT_REQUIRE(!std::isnan(value), "fixing at date " << allDates[i] << " is not a number");
        ZT_REQUIRE(std::isfinite(value), "fixing (" << value << ") at date " << allDates[i] << " is not finite");
        dates.push_back(allDates[i]);
        values.push_back(value);
    }
}

} // namespace ZantorAddin
