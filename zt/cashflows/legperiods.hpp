#pragma once

#include "zt/cashflows/coupon.hpp"
#include "zt/time/schedule.hpp"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Zantor {

/// The entry of a per-period list for period `position` (from 0). A short list repeats its last entry; an empty one
/// gives `fallback`.
template <class T>
T valueForPeriod(const std::vector<T>& values, Size position, const std::type_identity_t<T>& fallback = T()) {
    return values.empty() ? fallback : values[std::min(position, values.size() - 1)];
}

Size periodCount(const Schedule& schedule);

/// The accrual and reference dates of period `position` (from 0); payment date and nominal are left to the caller.
/// The reference period of a first or last stub is one whole tenor, its new end adjusted with `stubConvention`.
CouponPeriod accrualDates(const Schedule& schedule, Size position, BusinessDayConvention stubConvention);

} // namespace Zantor
