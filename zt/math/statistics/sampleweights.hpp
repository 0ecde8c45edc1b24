#pragma once

#include "zt/types.hpp"

#include <span>

namespace Zantor {

/// The weights of a batch of samples, where none at all means 1 for each. Refers to the caller's storage.
class SampleWeights {
public:
    /// Fails unless `weights` is empty or has one element per sample.
    SampleWeights(Size samples, std::span<const Real> weights);

    Real operator[](Size sample) const { return weights_.empty() ? 1.0 : weights_[sample]; }

private:
    std::span<const Real> weights_;
};

} // namespace Zantor
