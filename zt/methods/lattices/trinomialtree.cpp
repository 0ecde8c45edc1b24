/*
 * Builds the tree forward, one column at a time. The nodes of a column determine where their
 * branches lead and with what probabilities, and the outermost of those successors set the extent
 * of the next column, which the next step then reads.
 */
#include "zt/methods/lattices/trinomialtree.hpp"

#include "zt/errors.hpp"
#include "zt/processes/stochasticprocess.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

TrinomialTree::Branching TrinomialTree::branchingAround(Real mean) {
    const Real middle = std::floor(mean + 0.5);
    ZT_REQUIRE(std::abs(middle) < 1.0e9, "the process drifts too far for a trinomial tree");
    // Rounding keeps e within [−0.5, 0.5], where all three probabilities are positive. A mean of
    // 2.25 gives middle 2, e = 0.25 and probabilities of about 0.073, 0.604 and 0.323.
    const Real e = mean - middle;
    return {static_cast<Integer>(middle),
            {1.0 / 6.0 + 0.5 * (e * e - e), 2.0 / 3.0 - e * e, 1.0 / 6.0 + 0.5 * (e * e + e)}};
}

TrinomialTree::TrinomialTree(const StochasticProcess1D& process, const TimeGrid& grid)
    : x0_(process.x0()), columns_{{.lowest = 0, .size = 1, .dx = 0.0}} {
    for (Size i = 0; i + 1 < grid.size(); ++i) {
        const Real variance = process.variance(grid[i], 0.0, grid.dt(i));
        ZT_REQUIRE(variance > 0.0, "a trinomial tree needs a positive variance");
        const Real spacing = std::sqrt(3.0 * variance);

        std::vector<Branching> step(size(i));
        for (Size j = 0; j < step.size(); ++j)
            step[j] = branchingAround((process.expectation(grid[i], underlying(i, j), grid.dt(i)) - x0_) / spacing);

        // The column must reach one level beyond the outermost middles: middles from −1 to 1 give
        // lowest level −2 and 5 nodes.
        const auto [lowest, highest] = std::ranges::minmax(step, {}, &Branching::middle);
        columns_.push_back({lowest.middle - 1, static_cast<Size>(highest.middle - lowest.middle) + branches, spacing});
        branchings_.push_back(std::move(step));
    }
}

} // namespace Zantor
