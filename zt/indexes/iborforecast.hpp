#pragma once

#include "zt/errors.hpp"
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

/// The dates of a forecast: the fixing's, and the period's.
struct IborForecastDates {
    Date fixingDate;
    Date start;
    Date end;
};

/// Forecasts side by side in two columns of the same size, the dates of each and the times of their periods, so that a
/// pass that needs only the times, as along a leg whose periods follow one another, reads the times alone.
class IborForecasts {
public:
    IborForecasts() = default;
    /// Fails unless there are as many `times` as `dates`.
    IborForecasts(std::span<const IborForecastDates> dates, std::span<const Time> times)
        : dates_(dates), times_(times) {
        ZT_REQUIRE(times.size() == dates.size(),
                   "cannot match " << times.size() << " forecast times with " << dates.size() << " forecasts");
    }

    Size size() const { return dates_.size(); }
    bool empty() const { return dates_.empty(); }
    IborForecast operator[](Size i) const {
        const IborForecastDates& dates = dates_[i];
        return {dates.fixingDate, dates.start, dates.end, times_[i]};
    }
    IborForecast front() const { return (*this)[0]; }
    std::span<const Time> times() const { return times_; }
    IborForecasts subspan(Size first, Size count) const {
        IborForecasts some;
        some.dates_ = dates_.subspan(first, count);
        some.times_ = times_.subspan(first, count);
        return some;
    }
    IborForecasts first(Size count) const { return subspan(0, count); }

private:
    std::span<const IborForecastDates> dates_;
    std::span<const Time> times_;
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
