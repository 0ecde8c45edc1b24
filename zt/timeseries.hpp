#pragma once

#include "zt/time/date.hpp"
#include "zt/types.hpp"

#include <map>
#include <span>
#include <vector>

namespace Zantor {

/// At most one value per date, in ascending order of dates.
class TimeSeries {
public:
    using const_iterator = std::map<Date, Real>::const_iterator;

    TimeSeries() = default;
    /// Fails unless there is one value per date. A date given twice keeps its later value.
    TimeSeries(std::span<const Date> dates, std::span<const Real> values);

    /// Both fail on an empty series.
    Date firstDate() const;
    Date lastDate() const;
    Size size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }

    /// The null real for a date without a value.
    Real operator[](Date date) const;
    std::vector<Date> dates() const;
    std::vector<Real> values() const;

    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }

    void set(Date date, Real value);
    void clear() { values_.clear(); }

private:
    std::map<Date, Real> values_;
};

} // namespace Zantor
