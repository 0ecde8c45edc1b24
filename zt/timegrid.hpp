#pragma once

#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// The evenly spaced times, from 0, on which a lattice works. Indices are not checked.
class TimeGrid {
public:
    using const_iterator = std::vector<Time>::const_iterator;

    /// Both must be positive. The last node can differ from `end` by rounding.
    TimeGrid(Time end, Size steps);

    /// The node that equals `t` up to rounding; fails if there is none.
    Size index(Time t) const;
    /// The node nearest to `t`; halfway goes to the earlier one.
    Size closestIndex(Time t) const;

    Size size() const { return times_.size(); }
    Time operator[](Size i) const { return times_[i]; }
    Time front() const { return times_.front(); }
    Time back() const { return times_.back(); }
    const_iterator begin() const { return times_.begin(); }
    const_iterator end() const { return times_.end(); }

    /// The length of the step from the given node to the next.
    Time dt(Size) const { return dt_; }
    /// The times that the grid was asked to contain.
    const std::vector<Time>& mandatoryTimes() const { return mandatoryTimes_; }

private:
    std::vector<Time> times_;
    Time dt_;
    std::vector<Time> mandatoryTimes_;
};

} // namespace Zantor
