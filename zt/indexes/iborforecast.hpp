#pragma once

#include "zt/time/date.hpp"
#include "zt/types.hpp"

#include <span>

namespace Zantor {

class YieldTermStructure;

/// A fixing, and the period over which a caller has laid out its forecast: from `start` to `end`, `time` years long by
/// the index's day counter. A fixing that no Ibor index forecasts over a period of its own has null dates.
struct IborForecast {
    Date fixingDate;
    Date start;
    Date end;
    Time time;
};

/// Discount factors that a caller has already read from `curve`, at dates that go with the items it hands over with
/// them: the i-th date and factor with the i-th item, as a leg's payment dates go with its coupons. A batch of
/// forecasts on that very curve, in the state in which they were read, takes a factor from here rather than ask the
/// curve again. None: no curve, and empty spans.
struct ReadDiscounts {
    const YieldTermStructure* curve = nullptr;
    std::span<const Date> dates;
    std::span<const DiscountFactor> discounts;
    /// Whether the caller knows that the items are forecast periods each of which ends at its date, and each but the
    /// first starts where the one before it ends, so that a batch need not compare them.
    bool alongPeriods = false;

    /// Those that go with the `count` items from `first`; none stays none.
    ReadDiscounts subspan(Size first, Size count) const {
        if (!curve)
            return *this;
        return {curve, dates.subspan(first, count), discounts.subspan(first, count), alongPeriods};
    }
};

} // namespace Zantor
