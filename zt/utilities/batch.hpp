#pragma once

#include "zt/types.hpp"

#include <algorithm>

namespace Zantor {

/// How many items a loop over a sequence takes at a time, into working storage of that fixed size on the stack. Small
/// enough that this storage, a few kilobytes, stays in the first-level cache and never needs the heap; large enough
/// that what is paid once for each batch, such as a virtual call into a curve or an index, is small beside the work on
/// its items.
inline constexpr Size batchSize = 64;

/// `visit(first, count)` for each batch of the `size` items of a sequence, in order: the `count` items from `first`,
/// at most `batchSize` of them.
template <class Visit>
void forEachBatch(Size size, Visit visit) {
    for (Size first = 0; first < size; first += batchSize)
        visit(first, std::min(batchSize, size - first));
}

} // namespace Zantor
