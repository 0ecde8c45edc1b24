/*
 * Gives each index access to the fixings kept under its name, and guards what is written there.
 * The history is looked up once, at construction, and shared with other indexes of that name.
 * Writes go through it and its notification, so observers of every index that shares the history
 * hear of them.
 */
#include "zt/indexes/index.hpp"

#include "zt/errors.hpp"
#include "zt/indexes/indexmanager.hpp"
#include "zt/math/comparison.hpp"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Zantor {

// `name_` is declared before `history_` and so is set first, which the lookup relies on.
Index::Index(std::string name, Calendar fixingCalendar)
    : name_(std::move(name)), fixingCalendar_(std::move(fixingCalendar)),
      history_(IndexManager::instance().history(name_)) {
    registerWith(history_);
}

bool fixingMayBeGiven(Real present, Real value, bool forceOverwrite) {
    // The null test comes before `close`, so the null marker is never compared as if it were a
    // rate.
    return forceOverwrite || present == nullReal || close(present, value);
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

    // Every pair is judged, and the calendar asked about every date, before anything is stored: a call that fails
    // changes nothing. A date given twice is judged against the value that the call gives it first.
    const TimeSeries& stored = history_->fixings;
    // Holds one value per date, so a date repeated under `forceOverwrite` ends with its last
    // value.
    std::map<Date, Real> accepted;
    std::optional<Size> invalid;
    std::optional<Size> duplicated;
    Real duplicatedPresent = nullReal;
    for (Size i = 0; i < dates.size(); ++i) {
        if (!isValidFixingDate(dates[i])) {
            invalid = i;
            continue;
        }
        const auto earlier = accepted.find(dates[i]);
        // Without `forceOverwrite`, 0.02 and then 0.03 for one new date fails, as the second is
        // judged against the first.
        const Real present = earlier != accepted.end() ? earlier->second : stored[dates[i]];
        if (!fixingMayBeGiven(present, values[i], forceOverwrite)) {
            duplicated = i;
            duplicatedPresent = present;
        } else if (forceOverwrite || present == nullReal) {
            // A value close to the present one leaves that one stored.
            accepted.insert_or_assign(dates[i], values[i]);
        }
    }
    // An invalid date is reported ahead of a duplicate, and of several the last one is named.
    ZT_REQUIRE(!invalid, "At least one invalid fixing provided: " << dates[*invalid].weekday() << " " << dates[*invalid]
                                                                  << ", " << values[*invalid]);
    ZT_REQUIRE(!duplicated, "At least one duplicated fixing provided: "
                                << dates[*duplicated] << ", " << values[*duplicated] << " while " << duplicatedPresent
                                << " value is already present");

    for (const auto& [date, value] : accepted)
        history_->fixings.set(date, value);
    // Sent once per call, even when no value was new.
    history_->notifyObservers();
}

void Index::addFixings(const TimeSeries& fixings, bool forceOverwrite) {
    addFixings(fixings.dates(), fixings.values(), forceOverwrite);
}

void Index::addFixing(Date date, Real value, bool forceOverwrite) {
    // Spans over the two parameters, which live until the call returns.
    addFixings({&date, 1}, {&value, 1}, forceOverwrite);
}

void Index::clearFixings() {
    history_->clear();
}

void Index::restoreFixings(const TimeSeries& fixings) {
    history_->fixings = fixings;
    history_->notifyObservers();
}

} // namespace Zantor
