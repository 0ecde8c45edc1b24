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

/// As `locateInterval`, for points that come mostly in increasing order: from the interval `hint`, which must be a
/// valid index, it moves on to later ones, and sets `hint` to the answer. A point before the hint starts a new search.
inline Size locateOnwards(std::span<const Real> nodes, Real x, Size& hint) {
    if (x < nodes[hint])
        hint = locateInterval(nodes, x);
    const Size last = nodes.size() - 2;
    while (hint < last && !(x < nodes[hint + 1]))
        ++hint;
    return hint;
}

/// Whether `x` lies between the first and the last node, up to rounding.
inline bool isWithinNodes(std::span<const Real> nodes, Real x) {
    return (x >= nodes.front() && x <= nodes.back()) || close(x, nodes.front()) || close(x, nodes.back());
}

} // namespace Zantor
