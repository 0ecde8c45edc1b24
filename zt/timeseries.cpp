/*
 * Keeps the series in a map keyed by date, so the first and last dates are its two ends and both
 * lists come out in date order.
 */
#include "zt/timeseries.hpp"

#include "zt/errors.hpp"

namespace Zantor {

TimeSeries::TimeSeries(std::span<const Date> dates, std::span<const Real> values) {
    // Checked before the loop, which indexes both spans by the size of the first.
    ZT_REQUIRE(dates.size() == values.size(),
               "size mismatch between dates (" << dates.size() << ") and values (" << values.size() << ")");
    for (Size i = 0; i < dates.size(); ++i)
        set(dates[i], values[i]);
}

Date TimeSeries::firstDate() const {
    ZT_REQUIRE(!empty(), "empty timeseries");
    return values_.begin()->first;
}

Date TimeSeries::lastDate() const {
    ZT_REQUIRE(!empty(), "empty timeseries");
    return values_.rbegin()->first;
}

Real TimeSeries::operator[](Date date) const {
    const auto found = values_.find(date);
    return found == values_.end() ? nullReal : found->second;
}

// Plain loops: clang 14 cannot form `std::views::keys` of a map.
std::vector<Date> TimeSeries::dates() const {
    std::vector<Date> dates;
    dates.reserve(values_.size());
    for (const auto& [date, value] : values_)
        dates.push_back(date);
    return dates;
}

std::vector<Real> TimeSeries::values() const {
    std::vector<Real> values;
    values.reserve(values_.size());
    for (const auto& [date, value] : values_)
        values.push_back(value);
    return values;
}

// The end is only a hint: a later date goes in without a search, an earlier one still lands in its
// place, and one already there has its value replaced.
void TimeSeries::set(Date date, Real value) {
    // Series mostly grow at the end.
    values_.insert_or_assign(values_.end(), date, value);
}

} // namespace Zantor
