#pragma once

#include "zt/types.hpp"

#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

namespace Zantor {

/// Fails unless there is a time, the first is positive, each is later than the one before and all are finite.
void checkIncreasingTimes(const std::vector<Time>& times);

/// Fails unless each accrual period is positive and finite.
void checkTaus(const std::vector<Time>& taus);

/// The same for at least two times; `taus` becomes the differences of neighbours.
void checkIncreasingTimesAndCalculateTaus(const std::vector<Time>& times, std::vector<Time>& taus);

/// Fails unless there are two or more times, which pass `checkIncreasingTimes`.
void checkRateTimes(const std::vector<Time>& rateTimes);

/// The fixing times of the rates: all rate times but the last, which must exist.
std::vector<Time> fixingTimes(const std::vector<Time>& rateTimes);

/// Fails unless a list that users know as `name` has one entry per rate.
void checkOnePerRate(Size rates, Size entries, std::string_view name);

/// Streams as "( 0.5 1 )".
struct ListedTimes {
    std::span<const Time> times;
};
std::ostream& operator<<(std::ostream& out, ListedTimes list);

struct MergedTimes {
    std::vector<Time> times;                     ///< Ascending, without exact duplicates.
    std::vector<std::vector<bool>> presentFlags; ///< [i][j]: whether grid i holds `times[j]`.
};

/// The union of several ascending grids.
MergedTimes mergeTimes(const std::vector<std::vector<Time>>& grids);

} // namespace Zantor
