/*
 * Filters a sheet's dates and values into parallel lists of fixings, skipping blanks and refusing
 * contradictory repeats.
 */
#include "zto/timeseries.hpp"

#include "rv/excel/arguments.hpp"
#include "rv/excel/results.hpp"
#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"

#include <cmath>
#include <map>

namespace ZantorAddin {

bool standsForNoFixing(Real value) {
    return value == 0.0 || value == nullReal;
}

SheetFixings::SheetFixings(const std::vector<Date>& allDates, const std::vector<Real>& allValues,
                           const char* datesArgument) {
    ZT_REQUIRE(allDates.size() == allValues.size(),
               "unmatched size between dates (" << allDates.size() << ") and values(" << allValues.size() << ")");
    // Places count in the lists as given, not in the filtered ones, so that a failure points at
    // the user's own elements even after skipped blanks.
    std::map<Date, Size> firstPlace;
    for (Size i = 0; i < allDates.size(); ++i) {
        const Real value = allValues[i];
        // Skipped before a place is taken, so that 0 and then 1.5 for the same date is no conflict
        // and leaves 1.5.
        if (standsForNoFixing(value))
            continue;
        ZT_REQUIRE(!std::isnan(value), "fixing at date " << allDates[i] << " is not a number");
        ZT_REQUIRE(std::isfinite(value), "fixing (" << value << ") at date " << allDates[i] << " is not finite");
        // `try_emplace` leaves an earlier entry as it is, so a repeat is compared with the first
        // value given for its date.
        const auto [earlier, isNew] = firstPlace.try_emplace(allDates[i], i);
        if (!isNew && !Zantor::close(allValues[earlier->second], value))
            Ravlin::failGivenTwice(datesArgument, Ravlin::toText(allDates[i]), earlier->second, i,
                                   Ravlin::toText(allValues[earlier->second]), Ravlin::toText(value));
        dates.push_back(allDates[i]);
        values.push_back(value);
    }
}

} // namespace ZantorAddin
