/*
 * Produces Halton points by counting upwards and mirroring the counter's digits in a different
 * prime base for each coordinate. The constructor settles the bases and the optional random
 * offsets and shifts, which stay the same for all draws.
 */
#include "zt/math/randomnumbers/haltonrsg.hpp"

#include "zt/math/primenumbers.hpp"
#include "zt/math/randomnumbers/mersennetwister.hpp"
#include "zt/math/randomnumbers/randomsequencegenerator.hpp"

#include <cmath>

namespace Zantor {

namespace {

/// The digits of `k` mirrored about the radix point.
Real radicalInverse(Natural k, Natural base) {
    Real result = 0.0;
    Real digitWeight = 1.0;
    // For k = 6 in base 2, the digits 110 become 0.011, that is 0.375.
    for (; k != 0; k /= base) {
        digitWeight /= base;
        result += (k % base) * digitWeight;
    }
    return result;
}

} // namespace

HaltonRsg::HaltonRsg(Size dimensionality, Natural seed, bool randomStart, bool randomShift)
    : bases_(checkedDimensionality(dimensionality)), starts_(dimensionality),
      shifts_(dimensionality), sequence_{std::vector<Real>(dimensionality)} {
    for (Size i = 0; i < dimensionality; ++i)
        bases_[i] = PrimeNumbers::get(i);

    // Without either option the offsets and shifts stay 0 and the seed is not used.
    if (randomStart || randomShift) {
        RandomSequenceGenerator<MersenneTwisterUniformRng> uniforms(dimensionality, seed);
        if (randomStart)
            starts_ = uniforms.nextInt32Sequence();
        if (randomShift)
            shifts_ = uniforms.nextSequence().value;
    }
}

const SequenceSample& HaltonRsg::nextSequence() {
    // Raised before use, so the first point has k = 1.
    ++counter_;
    for (Size i = 0; i < dimension(); ++i) {
        const Real shifted = radicalInverse(counter_ + starts_[i], bases_[i]) + shifts_[i];
        // Keeps the fraction: 0.75 shifted by 0.5 gives 1.25 and so 0.25.
        sequence_.value[i] = shifted - std::trunc(shifted);
    }
    return sequence_;
}

} // namespace Zantor
