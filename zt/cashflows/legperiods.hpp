#pragma once

#include "zt/cashflows/coupon.hpp"
#include "zt/time/schedule.hpp"

#include <boost/container/small_vector.hpp>

#include <algorithm>

namespace Zantor {

/// A list with an entry per period of a leg, most often a single one, which it holds without allocating.
template <class T>
using PerPeriod = boost::container::small_vector<T, 1>;

/// The entry of a per-period list for period `position` (from 0). A short list repeats its last entry; an empty one
/// gives `fallback`.
template <class List>
typename List::value_type valueForPeriod(const List& values, Size position,
                                         const typename List::value_type& fallback = {}) {
    return values.empty() ? fallback : values[std::min<Size>(position, values.size() - 1)];
}

Size periodCount(const Schedule& schedule);

/// The accrual and reference dates of period `position` (from 0); payment date and nominal are left to the caller.
/// The reference period of a first or last stub is one whole tenor, its new end adjusted with `stubConvention`.
CouponPeriod accrualDates(const Schedule& schedule, Size position, BusinessDayConvention stubConvention);

} // namespace Zantor
