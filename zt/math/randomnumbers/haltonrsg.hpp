#pragma once

#include "zt/math/randomnumbers/sample.hpp"
#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// Halton's low-discrepancy sequence: coordinate i of point k is the radical inverse of k in the i-th prime base.
/// The origin (k = 0) is left out.
class HaltonRsg {
public:
    /// `randomStart` adds a random offset to k in each coordinate, modulo 2³²; `randomShift` adds a random vector to
    /// every point, modulo 1. Both are drawn from `seed`, where 0 stands for a fresh one.
    explicit HaltonRsg(Size dimensionality, Natural seed = 0, bool randomStart = true, bool randomShift = false);

    Size dimension() const { return bases_.size(); }

    /// The reference is overwritten by the next draw.
    const SequenceSample& nextSequence();

private:
    std::vector<Natural> bases_;
    std::vector<Natural> starts_;
    std::vector<Real> shifts_;
    SequenceSample sequence_;
    Natural counter_ = 0;
};

} // namespace Zantor
