/*
 * Checks the number of weights once, at construction, so that indexing needs no check of its own;
 * an empty span fits any number of samples.
 */
#include "zt/math/statistics/sampleweights.hpp"

#include "zt/errors.hpp"

namespace Zantor {

SampleWeights::SampleWeights(Size samples, std::span<const Real> weights) : weights_(weights) {
    ZT_REQUIRE(weights.empty() || weights.size() == samples, "Mismatch between number of samples ("
                                                                 << samples << ") and number of weights ("
                                                                 << weights.size() << ")");
}

} // namespace Zantor
