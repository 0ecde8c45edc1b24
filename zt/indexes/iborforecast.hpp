#pragma once

#include "zt/time/date.hpp"
#include "zt/types.hpp"

namespace Zantor {

/// A fixing, and the period over which a caller has laid out its forecast: from `start` to `end`, `time` years long by
/// the index's day counter. A fixing that no Ibor index forecasts over a period of its own has null dates.
struct IborForecast {
    Date fixingDate;
    Date start;
    Date end;
    Time time;
};

} // namespace Zantor
