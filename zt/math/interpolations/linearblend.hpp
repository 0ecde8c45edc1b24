#pragma once

#include "zt/errors.hpp"
#include "zt/math/interpolations/nodes.hpp"

namespace Zantor {

/// Linear interpolation for values that are costly or short-lived: `valueAt(i)` is asked only for the two nodes around
/// `x`. Outside the nodes the end segments are prolonged. Nodes may repeat; the later one then holds.
template <class ValueAt>
Real linearBlend(std::span<const Real> nodes, Real x, const ValueAt& valueAt) {
    ZT_REQUIRE(nodes.size() >= 2,
               "not enough points to interpolate: at least 2 required, " << nodes.size() << " provided");
    const Size i = locateInterval(nodes, x);
    const Real width = nodes[i + 1] - nodes[i];
    const Real weight = width > 0.0 ? (x - nodes[i]) / width : 1.0;
    return (1.0 - weight) * valueAt(i) + weight * valueAt(i + 1);
}

} // namespace Zantor
