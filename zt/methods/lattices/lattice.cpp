/*
 * Carries asset values backward through a recombining tree and state prices forward from its root.
 * A rollback replaces the asset's values step by step, moves its clock to the node just reached
 * and lets it adjust there, while the asset's record of its last adjustment times stops a repeated
 * request from acting twice. A present value multiplies the asset's values by the state prices at
 * its own time, so it can be taken without rolling back to time 0.
 */
#include "zt/methods/lattices/lattice.hpp"

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"

namespace Zantor {

TreeLattice::TreeLattice(TimeGrid timeGrid, Size branches) : Lattice(std::move(timeGrid)), branches_(branches) {
    ZT_REQUIRE(branches > 0, "there is no zeronomial lattice!");
}

const Array& TreeLattice::statePrices(Size until) const {
    ZT_REQUIRE(until < timeGrid().size(), "time index " << until << " is beyond the lattice");
    // The cache already covers times 0 to size − 1, so only later times are computed, each from
    // the one before. With a discount of 0.95 and two branches of 0.5, {1} becomes {0.475, 0.475}.
    for (Size i = statePrices_.size() - 1; i < until; ++i) {
        Array next(size(i + 1));
        for (Size j = 0; j < size(i); ++j) {
            const Real price = statePrices_[i][j] * discount(i, j);
            for (Size branch = 0; branch < branches_; ++branch)
                next[descendant(i, j, branch)] += price * probability(i, j, branch);
        }
        statePrices_.push_back(std::move(next));
    }
    return statePrices_[until];
}

void TreeLattice::initialize(DiscretizedAsset& asset, Time t) const {
    const Size i = timeGrid().index(t);
    asset.time_ = t;
    asset.reset(size(i));
}

void TreeLattice::rollback(DiscretizedAsset& asset, Time to) const {
    partialRollback(asset, to);
    asset.adjustValues();
}

void TreeLattice::partialRollback(DiscretizedAsset& asset, Time to) const {
    const Time from = asset.time();
    if (close(from, to))
        return;
    ZT_REQUIRE(from > to, "cannot roll the asset back to" << to << " (it is already at t = " << from << ")");

    const Size start = timeGrid().index(from);
    const Size target = timeGrid().index(to);
    ZT_REQUIRE(asset.values_.size() == size(start), "the asset does not have one value for each node");
    // The test comes before the decrement, so a roll from index 3 to 1 computes the values at 2
    // and then at 1.
    for (Size i = start; i-- > target;) {
        asset.values_ = stepBack(i, asset.values_);
        asset.time_ = timeGrid()[i];
        // The adjustment at the target is left out so that a caller can act on the bare values
        // first; rollback adds it.
        if (i != target)
            asset.adjustValues();
    }
}

Real TreeLattice::presentValue(const DiscretizedAsset& asset) const {
    return DotProduct(asset.values(), statePrices(timeGrid().index(asset.time())));
}

Array TreeLattice::grid(Time t) const {
    const Size i = timeGrid().index(t);
    Array nodes(size(i));
    for (Size j = 0; j < nodes.size(); ++j)
        nodes[j] = underlying(i, j);
    return nodes;
}

Array TreeLattice::stepBack(Size i, const Array& values) const {
    Array earlier(size(i));
    for (Size j = 0; j < earlier.size(); ++j) {
        Real expectation = 0.0;
        for (Size branch = 0; branch < branches_; ++branch)
            expectation += probability(i, j, branch) * values[descendant(i, j, branch)];
        earlier[j] = expectation * discount(i, j);
    }
    return earlier;
}

void DiscretizedAsset::initialize(const boost::shared_ptr<const Lattice>& lattice, Time t) {
    lattice_ = lattice;
    // maxReal stands for no adjustment so far. Without this reset, an asset put on a lattice again
    // at the time of its last adjustment would skip the new one.
    lastPreAdjustment_ = lastPostAdjustment_ = maxReal;
    lattice_->initialize(*this, t);
}

void DiscretizedAsset::preAdjustValues() {
    if (closeToEither(time_, lastPreAdjustment_))
        return;
    preAdjustValuesImpl();
    lastPreAdjustment_ = time_;
}

void DiscretizedAsset::postAdjustValues() {
    if (closeToEither(time_, lastPostAdjustment_))
        return;
    postAdjustValuesImpl();
    lastPostAdjustment_ = time_;
}

void DiscretizedAsset::adjustValues() {
    preAdjustValues();
    postAdjustValues();
}

bool DiscretizedAsset::isOnTime(Time t) const {
    const TimeGrid& grid = lattice_->timeGrid();
    return closeToEither(grid[grid.index(t)], time_);
}

} // namespace Zantor
