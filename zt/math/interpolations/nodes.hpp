#pragma once

#include "zt/math/comparison.hpp"
#include "zt/types.hpp"

#include <span>

namespace Zantor {

/// The i for which [nodes[i], nodes[i+1]) holds `x`, among at least two increasing nodes. The last node belongs to
/// the last interval, and points outside belong to the interval at their end.
inline Size locateInterval(std::span<const Real> nodes, Real x) {
    Size first = 0;
    // A binary search in a form that compiles without a branch on the comparison.
    for (Size count = nodes.size() - 1; count > 1; count -= count / 2) {
        const Size middle = first + count / 2;
        first = x < nodes[middle] ? first : middle;
    }
    return first;
}

/// As `locateInterval`, trying first the interval `hint`, which must be a valid index, and setting it to the answer.
inline Size locateInterval(std::span<const Real> nodes, Real x, Size& hint) {
    const Size last = nodes.size() - 2;
    if ((hint == 0 || nodes[hint] <= x) && (hint == last || x < nodes[hint + 1]))
        return hint;
    return hint = locateInterval(nodes, x);
}

/// `locateInterval` for points that come mostly in increasing order: from the interval where it stands, a walk moves
/// on to later ones, and a point before that interval starts a new search. It holds the ends of its interval, so that a
/// point that falls in it is compared once and loads no node.
class IntervalWalk {
public:
    /// From the interval `first`, which must be a valid index among at least two increasing nodes.
    IntervalWalk(std::span<const Real> nodes, Size first)
        : nodes_(nodes), last_(nodes.size() - 2), i_(first), start_(nodes[first]), end_(nodes[first + 1]) {}

    /// The interval of `x`, where the walk then stands.
    Size to(Real x) {
        if (x < start_) [[unlikely]] {
            i_ = locateInterval(nodes_, x);
            start_ = nodes_[i_];
            end_ = nodes_[i_ + 1];
        }
        while (!(x < end_) && i_ < last_) {
            start_ = end_;
            end_ = nodes_[++i_ + 1];
        }
        return i_;
    }

private:
    std::span<const Real> nodes_;
    Size last_;
    Size i_;
    Real start_;
    Real end_;
};

/// Whether `x` lies between the first and the last node, up to rounding.
inline bool isWithinNodes(std::span<const Real> nodes, Real x) {
    return (x >= nodes.front() && x <= nodes.back()) || close(x, nodes.front()) || close(x, nodes.back());
}

} // namespace Zantor
