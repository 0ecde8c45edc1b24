#pragma once

#include "zt/math/randomnumbers/sample.hpp"
#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// Points of the unit hypercube whose coordinates are consecutive draws of a uniform generator of weight 1.
template <class Rng>
class RandomSequenceGenerator {
public:
    /// Draws from a copy of `rng`.
    RandomSequenceGenerator(Size dimensionality, const Rng& rng)
        : rng_(rng), sequence_{std::vector<Real>(checkedDimensionality(dimensionality))} {}
    RandomSequenceGenerator(Size dimensionality, Natural seed) : RandomSequenceGenerator(dimensionality, Rng(seed)) {}

    Size dimension() const { return sequence_.value.size(); }

    /// The reference is overwritten by the next draw.
    const SequenceSample& nextSequence() {
        for (Real& coordinate : sequence_.value)
            coordinate = rng_.nextReal();
        return sequence_;
    }
    const SequenceSample& lastSequence() const { return sequence_; }

    std::vector<Natural> nextInt32Sequence() {
        std::vector<Natural> integers(dimension());
        for (Natural& integer : integers)
            integer = rng_.nextInt32();
        return integers;
    }

private:
    Rng rng_;
    SequenceSample sequence_;
};

} // namespace Zantor
