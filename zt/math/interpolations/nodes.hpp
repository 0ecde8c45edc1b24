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

/// Whether `x` lies between the first and the last node, up to rounding.
inline bool isWithinNodes(std::span<const Real> nodes, Real x) {
    return (x >= nodes.front() && x <= nodes.back()) || close(x, nodes.front()) || close(x, nodes.back());
}

} // namespace Zantor
