#include "zt/indexes/index.hpp"

#include "zt/errors.hpp"
#include "zt/indexes/indexmanager.hpp"
#include "zt/math/comparison.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace Zantor {

Index::Index(std::string name, Calendar fixingCalendar)
    : name_(std::move(name)), fixingCalendar_(std::move(fixingCalendar)),
      history_(IndexManager::instance().history(name_)) {
    registerWith(history_);
}

bool Index::isValidFixingDate(Date date) const {
    return fixingCalendar_.isBusinessDay(date);
}

const TimeSeries& Index::timeSeries() const {
    return history_->fixings;
}

void Index::addFixings(std::span<const Date> dates, std::span<const Real> values, bool forceOverwrite) {
    ZT_REQUIRE(dates.size() == values.size(),
               "size mismatch between dates (" << dates.size() << ") and values (" << values.size() << ")");

    // The calendar may fail, so it is asked about every date before anything is stored.
    std::vector<Size> onFixingDates;
    std::optional<Size> invalid;
    for (Size i = 0; i < dates.size(); ++i) {
        if (isValidFixingDate(dates[i]))
            onFixingDates.push_back(i);
        else
            invalid = i;
    }

    TimeSeries& stored = history_->fixings;
    std::optional<Size> duplicated;
    for (const Size i : onFixingDates) {
        const Real present = stored[dates[i]];
        if (forceOverwrite || present == nullReal)
            stored.set(dates[i], values[i]);
        else if (!close(present, values[i]))
            duplicated = i;
    }
    history_->notifyObservers();

    ZT_REQUIRE(!invalid, "At least one invalid fixing provided: " << dates[*invalid].weekday() << " " << dates[*invalid]
                                                                  << ", " << values[*invalid]);
    ZT_REQUIRE(!duplicated, "At least one duplicated fixing provided: "
                                << dates[*duplicated] << ", " << values[*duplicated] << " while "
                                << stored[dates[*duplicated]] << " value is already present");
}

void Index::addFixings(const TimeSeries& fixings, bool forceOverwrite) {
    addFixings(fixings.dates(), fixings.values(), forceOverwrite);
}

void Index::addFixing(Date date, Real value, bool forceOverwrite) {
    addFixings({&date, 1}, {&value, 1}, forceOverwrite);
}

void Index::clearFixings() {
    history_->clear();
}

} // namespace Zantor
