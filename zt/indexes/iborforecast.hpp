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

/// The simple rate at which money grows by `growth` in `t` years, (growth − 1) / t: an Ibor index's forecast over a
/// period with growth P(start) / P(end). `Reals` may hold several, each operation made on each and each rounded as it
/// would be alone; always inline, for the kernel of swaplets that takes four at a time (`swapletRate`, in
/// zt/cashflows/legkernel.hpp, says why).
template <class Reals>
[[gnu::always_inline]] inline Reals simpleForwardRate(Reals growth, Reals t) {
    return (growth - 1.0) / t;
}

} // namespace Zantor
