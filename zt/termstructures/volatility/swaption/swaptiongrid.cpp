/*
 * Stores several layers of numbers for each pair of option expiry and swap length, and
 * interpolates them. The nodes are rows of one matrix, with the option index running fastest, and
 * lookup, table and node access rely on that order. Merging builds the axes of a larger grid
 * before any values exist for it.
 */
#include "zt/termstructures/volatility/swaption/swaptiongrid.hpp"

#include "zt/errors.hpp"
#include "zt/math/interpolations/nodes.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

/// A point on an axis: its interval, and the share of that interval which lies below it.
struct Position {
    Size index;
    Real fraction;
};

// The clamp is what makes the grid flat outside its nodes. With nodes 1, 2 and 5, x = 3 gives
// index 1 and fraction 1/3, while x = 7 would give 5/3 and is cut to 1.
Position clampedPosition(const std::vector<Time>& nodes, Time x) {
    const Size i = locateInterval(nodes, x);
    return {i, std::clamp((x - nodes[i]) / (nodes[i + 1] - nodes[i]), 0.0, 1.0)};
}

/// Adds to an axis, of nodes and their labels, those nodes of another that it lacks.
template <class Label>
void mergeAxis(std::vector<Time>& nodes, std::vector<Label>& labels, const std::vector<Time>& otherNodes,
               const std::vector<Label>& otherLabels) {
    for (Size i = 0; i < otherNodes.size(); ++i) {
        const auto place = std::ranges::lower_bound(nodes, otherNodes[i]);
        if (place != nodes.end() && *place == otherNodes[i])
            continue;
        // The label goes in first, because inserting into the nodes invalidates the iterator that
        // marks the place.
        labels.insert(labels.begin() + (place - nodes.begin()), otherLabels[i]);
        nodes.insert(place, otherNodes[i]);
    }
}

} // namespace

// The matrix is sized from the axes member, which must therefore be declared, and so initialised,
// before it.
SwaptionGrid::SwaptionGrid(Axes axes, Size layers)
    : axes_(std::move(axes)), nodes_(optionCount() * swapCount(), layers) {
    ZT_REQUIRE(optionCount() >= 2, "Cube::Cube(...): optionTimes.size()<2");
    ZT_REQUIRE(swapCount() >= 2, "Cube::Cube(...): swapLengths.size()<2");
    ZT_REQUIRE(axes_.optionDates.size() == optionCount(), "Cube::Cube(...): optionTimes/optionDates mismatch");
    ZT_REQUIRE(axes_.swapTenors.size() == swapCount(), "Cube::Cube(...): swapTenors/swapLengths mismatch");
}

void SwaptionGrid::setLayer(Size layer, Real value) {
    ZT_REQUIRE(layer < nodes_.columns(), "Cube::setLayer: incompatible number of layer ");
    for (Size node = 0; node < nodes_.rows(); ++node)
        nodes_[node][layer] = value;
}

Array SwaptionGrid::operator()(Time optionTime, Time swapLength) const {
    const Position option = clampedPosition(axes_.optionTimes, optionTime);
    const Position swap = clampedPosition(axes_.swapLengths, swapLength);
    Array values(nodes_.columns());
    for (Size layer = 0; layer < values.size(); ++layer) {
        const auto alongOptions = [&](Size k) {
            return std::lerp(at(option.index, k)[layer], at(option.index + 1, k)[layer], option.fraction);
        };
        // With option fraction 0.5, corners 0.20 and 0.24 give 0.22, and 0.30 and 0.34 give 0.32;
        // swap fraction 0.25 then gives 0.245.
        values[layer] = std::lerp(alongOptions(swap.index), alongOptions(swap.index + 1), swap.fraction);
    }
    return values;
}

Matrix SwaptionGrid::toTable() const {
    Matrix table(nodes_.rows(), 2 + nodes_.columns());
    for (Size node = 0; node < nodes_.rows(); ++node) {
        // With three options, node 4 is swap 1 and option 1. A grid without nodes never reaches
        // this division.
        table[node][0] = axes_.swapLengths[node / optionCount()];
        table[node][1] = axes_.optionTimes[node % optionCount()];
        std::ranges::copy(nodes_.row(node), table[node] + 2);
    }
    return table;
}

// Where both have a node at the same time, the label of the first is kept.
SwaptionGrid::Axes merged(const SwaptionGrid::Axes& first, const SwaptionGrid::Axes& second) {
    SwaptionGrid::Axes axes = first;
    mergeAxis(axes.optionTimes, axes.optionDates, second.optionTimes, second.optionDates);
    mergeAxis(axes.swapLengths, axes.swapTenors, second.swapLengths, second.swapTenors);
    return axes;
}

} // namespace Zantor
