/*
 * Checks time grids and merges several of them into one. The stricter checks build on
 * checkIncreasingTimes, and mergeTimes relies on ascending input without testing it.
 */
#include "zt/models/marketmodels/utilities.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

void checkIncreasingTimes(const std::vector<Time>& times) {
    ZT_REQUIRE(!times.empty(), "at least one time is required");
    // Written so that a NaN fails as well, since no comparison with it holds; the same goes for
    // the differences below.
    ZT_REQUIRE(times[0] > 0.0, "first time (" << times[0] << ") must be greater than zero");
    for (Size i = 1; i < times.size(); ++i) {
        ZT_REQUIRE(times[i] - times[i - 1] > 0.0, "non increasing rate times: times[" << i - 1 << "]=" << times[i - 1]
                                                                                      << ", times[" << i
                                                                                      << "]=" << times[i]);
    }
    // Increasing times are finite when the last one is.
    ZT_REQUIRE(std::isfinite(times.back()), "last time (" << times.back() << ") must be finite");
}

void checkTaus(const std::vector<Time>& taus) {
    // An empty list passes, as there is nothing to reject.
    for (Size i = 0; i < taus.size(); ++i)
        ZT_REQUIRE(std::isfinite(taus[i]) && taus[i] > 0.0,
                   "tau " << i << " (" << taus[i] << ") must be positive and finite");
}

void checkIncreasingTimesAndCalculateTaus(const std::vector<Time>& times, std::vector<Time>& taus) {
    ZT_REQUIRE(times.size() > 1, "at least two times are required, " << times.size() << " provided");
    checkIncreasingTimes(times);
    // Resized only after the checks, so a failure leaves the caller's vector as it was. Times 0.5,
    // 1, 2 give 0.5 and 1.
    taus.resize(times.size() - 1);
    for (Size i = 0; i < taus.size(); ++i)
        taus[i] = times[i + 1] - times[i];
}

void checkRateTimes(const std::vector<Time>& rateTimes) {
    ZT_REQUIRE(rateTimes.size() > 1, "Rate times must contain at least two values");
    checkIncreasingTimes(rateTimes);
}

std::vector<Time> fixingTimes(const std::vector<Time>& rateTimes) {
    // An empty list would step back before its beginning, so callers must check first.
    return {rateTimes.begin(), rateTimes.end() - 1};
}

void checkOnePerRate(Size rates, Size entries, std::string_view name) {
    ZT_REQUIRE(entries == rates,
               "mismatch between number of rates (" << rates << ") and " << name << " (" << entries << ")");
}

std::ostream& operator<<(std::ostream& out, ListedTimes list) {
    out << "( ";
    for (const Time time : list.times)
        out << time << ' ';
    return out << ')';
}

MergedTimes mergeTimes(const std::vector<std::vector<Time>>& grids) {
    MergedTimes merged;
    for (const auto& grid : grids)
        merged.times.insert(merged.times.end(), grid.begin(), grid.end());
    std::ranges::sort(merged.times);
    // Only neighbours are compared, hence the sort before. Equality is exact: times that differ by
    // a rounding error stay separate steps.
    merged.times.erase(std::unique(merged.times.begin(), merged.times.end()), merged.times.end());

    for (const auto& grid : grids) {
        auto& flags = merged.presentFlags.emplace_back();
        // One flag per merged time, so all rows have the same length: the grid 1, 3 within 1, 2, 3
        // gives true, false, true. An empty grid gives only false.
        for (const Time time : merged.times)
            flags.push_back(std::ranges::binary_search(grid, time));
    }
    return merged;
}

} // namespace Zantor
