#pragma once

#include "zt/timegrid.hpp"

#include <array>
#include <vector>

namespace Zantor {

class StochasticProcess1D;

/// A recombining trinomial tree that matches the mean and variance of a process over each step. The variance must be
/// positive and may not depend on the state. Node (i, j) is the j-th from the bottom at the i-th time; branches 0, 1
/// and 2 lead down, to the middle and up. Indices are not checked.
class TrinomialTree {
public:
    static constexpr Size branches = 3;

    TrinomialTree(const StochasticProcess1D& process, const TimeGrid& grid);

    Size size(Size i) const { return columns_[i].size; }
    /// The distance between neighbouring nodes.
    Real dx(Size i) const { return columns_[i].dx; }
    Real underlying(Size i, Size j) const { return x0_ + (columns_[i].lowest + Real(j)) * dx(i); }
    Size descendant(Size i, Size j, Size branch) const {
        return static_cast<Size>(branchings_[i][j].middle - 1 - columns_[i + 1].lowest) + branch;
    }
    Probability probability(Size i, Size j, Size branch) const { return branchings_[i][j].probabilities[branch]; }

private:
    /// The nodes of one time. A node's level counts steps of `dx` from x₀.
    struct Column {
        Integer lowest;
        Size size;
        Real dx;
    };
    struct Branching {
        Integer middle; ///< The level of the middle successor.
        std::array<Probability, branches> probabilities;
    };

    /// From a node whose successors have the given mean, in units of their spacing √(3·variance) and counted from x₀.
    static Branching branchingAround(Real mean);

    Real x0_;
    std::vector<Column> columns_;
    std::vector<std::vector<Branching>> branchings_;
};

} // namespace Zantor
