#pragma once

#include "zt/math/matrix.hpp"
#include "zt/time/date.hpp"
#include "zt/time/period.hpp"

namespace Zantor {

/// Layers of numbers on a grid of option expiries by swaps. Between the nodes each layer is bilinear in option time
/// and swap length, and beyond them it is flat.
class SwaptionGrid {
public:
    /// Each axis increases strictly.
    struct Axes {
        std::vector<Date> optionDates;
        std::vector<Time> optionTimes;
        std::vector<Period> swapTenors;
        std::vector<Time> swapLengths;
    };

    /// Without nodes or layers.
    SwaptionGrid() = default;
    /// All zero. Each axis needs at least two nodes.
    SwaptionGrid(Axes axes, Size layers);

    const Axes& axes() const { return axes_; }
    Size optionCount() const { return axes_.optionTimes.size(); }
    Size swapCount() const { return axes_.swapLengths.size(); }

    /// The layers at one node. Unchecked.
    std::span<Real> at(Size option, Size swap) { return nodes_.row(option + swap * optionCount()); }
    std::span<const Real> at(Size option, Size swap) const { return nodes_.row(option + swap * optionCount()); }
    void setLayer(Size layer, Real value);

    /// The layers anywhere. No value leaves the range of its four corners, even by rounding.
    Array operator()(Time optionTime, Time swapLength) const;

    /// A row for each node, the option running fastest: swap length, option time and then the layers.
    Matrix toTable() const;

private:
    Axes axes_;
    Matrix nodes_; ///< A row for each node, in the order of the table.
};

/// The nodes of both, each once.
SwaptionGrid::Axes merged(const SwaptionGrid::Axes& first, const SwaptionGrid::Axes& second);

} // namespace Zantor
