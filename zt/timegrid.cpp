/*
 * Builds evenly spaced times from zero to an end and finds nodes among them. `closestIndex` picks
 * the nearest node, and `index` accepts it only if it matches the time asked for within rounding.
 */
#include "zt/timegrid.hpp"

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"

#include <algorithm>
#include <iomanip>

namespace Zantor {

TimeGrid::TimeGrid(Time end, Size steps) : dt_(end / static_cast<Real>(steps)), mandatoryTimes_{end} {
    ZT_REQUIRE(end > 0.0, "negative times not allowed");
    ZT_REQUIRE(steps > 0, "at least one time step is required");
    ZT_REQUIRE(steps < times_.max_size(), "too many time steps (" << steps << ")");
    times_.resize(steps + 1);
    // Multiplies rather than adding up `dt_`, so rounding errors do not pile up along the grid.
    for (Size i = 0; i <= steps; ++i)
        times_[i] = static_cast<Real>(i) * dt_;
}

Size TimeGrid::index(Time t) const {
    const Size i = closestIndex(t);
    if (closeToEither(t, times_[i]))
        return i;

    const auto precise = std::setprecision(12);
    ZT_REQUIRE(t > front(), precise << "using inadequate time grid: all nodes are later than the required time t = "
                                    << t << " (earliest node is t1 = " << front() << ")");
    ZT_REQUIRE(t < back(), precise << "using inadequate time grid: all nodes are earlier than the required time t = "
                                   << t << " (latest node is t1 = " << back() << ")");
    // The time lies strictly between the first and last nodes here, so both neighbours exist.
    const Size before = t > times_[i] ? i : i - 1;
    ZT_FAIL(precise << "using inadequate time grid: the nodes closest to the required time t = " << t
                    << " are t1 = " << times_[before] << " and t2 = " << times_[before + 1]);
}

Size TimeGrid::closestIndex(Time t) const {
    const auto i = static_cast<Size>(std::ranges::lower_bound(times_, t) - times_.begin());
    if (i == 0)
        return 0;
    // A tie goes to the earlier node, and a time past the end gives the last one.
    return i < size() && t - times_[i - 1] > times_[i] - t ? i : i - 1;
}

} // namespace Zantor
