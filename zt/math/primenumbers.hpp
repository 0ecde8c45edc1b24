#pragma once

#include "zt/types.hpp"

namespace Zantor {

/// The primes that fit 32 bits, sieved on demand. The work is remembered for the life of the process.
class PrimeNumbers {
public:
    /// π(2³²): how many primes there are to ask for.
    static constexpr Size count = 203'280'221;

    /// Counts from 0: `get(0)` is 2. Fails unless `index` is below `count`.
    static Natural get(Size index);
};

} // namespace Zantor
