#pragma once

#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// Fails unless there is a time, the first is positive and each is later than the one before.
void checkIncreasingTimes(const std::vector<Time>& times);

/// The same for at least two times; `taus` becomes the differences of neighbours.
void checkIncreasingTimesAndCalculateTaus(const std::vector<Time>& times, std::vector<Time>& taus);

struct MergedTimes {
    std::vector<Time> times;                     ///< Ascending, without exact duplicates.
    std::vector<std::vector<bool>> presentFlags; ///< [i][j]: whether grid i holds `times[j]`.
};

/// The union of several ascending grids.
MergedTimes mergeTimes(const std::vector<std::vector<Time>>& grids);

} // namespace Zantor
