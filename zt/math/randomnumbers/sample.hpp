#pragma once

#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// A random draw with its Monte Carlo weight.
template <class T>
struct Sample {
    T value;
    Real weight = 1.0;
};

using SequenceSample = Sample<std::vector<Real>>;

/// The most coordinates that a sequence generator takes, so that a stray size is an error and not an allocation.
inline constexpr Size maxDimensionality = 1 << 20;

/// Returns its argument; fails unless it lies between 1 and `maxDimensionality`.
Size checkedDimensionality(Size dimensionality);

} // namespace Zantor
