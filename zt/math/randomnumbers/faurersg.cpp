#include "zt/math/randomnumbers/faurersg.hpp"

#include "zt/errors.hpp"
#include "zt/math/primenumbers.hpp"

#include <utility>

namespace Zantor {

namespace {

Integer smallestPrimeNotBelow(Size bound) {
    Size index = 0;
    while (PrimeNumbers::get(index) < bound)
        ++index;
    return static_cast<Integer>(PrimeNumbers::get(index));
}

} // namespace

FaureRsg::FaureRsg(Size dimensionality)
    : integers_(checkedDimensionality(dimensionality)), sequence_{std::vector<Real>(dimensionality)},
      base_(smallestPrimeNotBelow(dimensionality)) {
    while (normalizationFactor_ <= std::numeric_limits<Integer>::max() / base_) {
        digitWeights_.insert(digitWeights_.begin(), normalizationFactor_);
        normalizationFactor_ *= base_;
    }
    digits_.resize(dimensionality * digitWeights_.size());
    buildGeneratorColumns();
}

/// The generator matrix of coordinate s is the s-th power of Pascal's, G(k, i) = C(i, k)·sⁱ⁻ᵏ modulo b, and so obeys
/// G(k, i) = s·G(k, i − 1) + G(k − 1, i − 1).
void FaureRsg::buildGeneratorColumns() {
    generatorColumns_.emplace_back(dimension(), 1);
    for (Size i = 1; i < digitWeights_.size(); ++i) {
        std::vector<Integer> columns(dimension() * (i + 1), 1);
        for (Size s = 0; s < dimension(); ++s) {
            const Integer* previous = &generatorColumns_.back()[s * i];
            for (Size k = 0; k < i; ++k) {
                const std::int64_t entry = static_cast<std::int64_t>(s) * previous[k] + (k > 0 ? previous[k - 1] : 0);
                columns[s * (i + 1) + k] = static_cast<Integer>(entry % base_);
            }
        }
        generatorColumns_.push_back(std::move(columns));
    }
}

const std::vector<Integer>& FaureRsg::generateNextIntSequence() {
    ZT_REQUIRE(counter_ + 1 < normalizationFactor_, "Error processing Faure sequence.");
    // From one Gray code to the next a single digit rises by one: the counter's lowest that is not 0.
    Size risen = 0;
    for (Integer rest = ++counter_; rest % base_ == 0; rest /= base_)
        ++risen;

    for (Size s = 0; s < dimension(); ++s) {
        const Integer* column = &generatorColumns_[risen][s * (risen + 1)];
        Integer* digits = &digits_[s * digitWeights_.size()];
        for (Size k = 0; k <= risen; ++k) {
            const Integer digit = (digits[k] + column[k]) % base_;
            integers_[s] += (digit - digits[k]) * digitWeights_[k];
            digits[k] = digit;
        }
    }
    return integers_;
}

const SequenceSample& FaureRsg::nextSequence() {
    generateNextIntSequence();
    for (Size s = 0; s < dimension(); ++s)
        sequence_.value[s] = static_cast<Real>(integers_[s]) / normalizationFactor_;
    return sequence_;
}

} // namespace Zantor
