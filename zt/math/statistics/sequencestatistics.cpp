#include "zt/math/statistics/sequencestatistics.hpp"

#include "zt/errors.hpp"
#include "zt/math/matrix.hpp"
#include "zt/math/statistics/sampleweights.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zantor {

namespace {

/// √(a·b) for positive a and b, with each brought near 1 by an even power of two first: exactly √(a·b) as rounded
/// where a·b is a normal double, and in range wherever the root is.
Real rootOfProduct(Real a, Real b) {
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::sqrt(a * b);
    const int halfA = std::ilogb(a) / 2, halfB = std::ilogb(b) / 2;
    return std::ldexp(std::sqrt(std::ldexp(a, -2 * halfA) * std::ldexp(b, -2 * halfB)), halfA + halfB);
}

} // namespace

template <class Scalar>
GenericSequenceStatistics<Scalar>::GenericSequenceStatistics(Size dimension) {
    reset(dimension);
}

template <class Scalar>
void GenericSequenceStatistics<Scalar>::reset(Size dimension) {
    ZT_REQUIRE(dimension <= maxDimension,
               "dimension (" << dimension << ") exceeds the maximum (" << maxDimension << ")");
    stats_.assign(dimension, Scalar());
    weightSum_ = 0.0;
    runningMean_.assign(dimension, 0.0);
    deviation_.resize(dimension);
    comoments_.clear();
    exponents_.assign(dimension, 0);
    factors_.assign(dimension, 1.0);
    anyDeviation_.assign(dimension, false);
}

template <class Scalar>
void GenericSequenceStatistics<Scalar>::add(std::span<const Real> sample, Real weight) {
    if (stats_.empty())
        ZT_REQUIRE(!sample.empty(), "sample error: end<=begin");
    else
        ZT_REQUIRE(sample.size() == size(),
                   "sample size mismatch: " << size() << " required, " << sample.size() << " provided");
    Scalar::checkWeight(weight);

    if (stats_.empty())
        reset(sample.size());
    updateComoments(sample, weight);
    for (Size i = 0; i < size(); ++i)
        stats_[i].add(sample[i], weight);
}

template <class Scalar>
void GenericSequenceStatistics<Scalar>::addRows(const Matrix& rows, std::span<const Real> weights) {
    const SampleWeights weightOf(rows.rows(), weights);
    for (Size i = 0; i < rows.rows(); ++i)
        add(rows.row(i), weightOf[i]);
}

/// West's weighted update about the running mean, which does not cancel as Σ w·xxᵀ/W − mmᵀ does.
template <class Scalar>
void GenericSequenceStatistics<Scalar>::updateComoments(std::span<const Real> sample, Real weight) {
    comoments_.resize(size() * (size() + 1) / 2);
    if (weight == 0.0)
        return;
    const Real share = weight / (weightSum_ + weight);
    const Real scale = weightSum_ * share;
    weightSum_ += weight;

    for (Size i = 0; i < size(); ++i) {
        deviation_[i] = sample[i] - runningMean_[i];
        runningMean_[i] += share * deviation_[i];
        // The first sample counts with scale 0, and its deviation from 0 sets no exponent.
        if (scale > 0.0 && (!anyDeviation_[i] || !(std::fabs(deviation_[i] * factors_[i]) < 0x1p200)))
            fitExponent(i, deviation_[i]);
        deviation_[i] *= factors_[i];
    }
    Real* comoment = comoments_.data();
    for (Size i = 0; i < size(); ++i) {
        const Real scaled = scale * deviation_[i];
        for (Size j = 0; j <= i; ++j)
            *comoment++ += scaled * deviation_[j];
    }
}

template <class Scalar>
void GenericSequenceStatistics<Scalar>::fitExponent(Size i, Real deviation) {
    const Real magnitude = std::fabs(deviation);
    if (!(magnitude > 0.0) || !std::isfinite(magnitude))
        return;
    // Taken into [1, 2), or for a subnormal one as far as 2^1023 goes.
    const int fitting = std::min(-std::ilogb(magnitude), std::numeric_limits<Real>::max_exponent - 1);
    const bool first = !anyDeviation_[i];
    anyDeviation_[i] = true;
    if (!first) {
        // A deviation far larger than those before would overflow in its square: the dimension's comoments are taken
        // down with it, exactly but where they become negligible. Until the first, they are all 0 at any exponent.
        const int shift = fitting - exponents_[i];
        for (Size j = 0; j < size(); ++j) {
            Real& comoment = j <= i ? comoments_[i * (i + 1) / 2 + j] : comoments_[j * (j + 1) / 2 + i];
            comoment = std::ldexp(comoment, j == i ? 2 * shift : shift);
        }
    }
    exponents_[i] = fitting;
    factors_[i] = std::ldexp(1.0, fitting);
}

template <class Scalar>
Matrix GenericSequenceStatistics<Scalar>::scaledCovariance() const {
    ZT_REQUIRE(weightSum_ > 0.0, "sampleWeight=0, unsufficient");
    ZT_REQUIRE(samples() > 1, "sample number <=1, unsufficient");
    const auto n = static_cast<Real>(samples());

    Matrix result(size(), size());
    const Real* comoment = comoments_.data();
    for (Size i = 0; i < size(); ++i) {
        for (Size j = 0; j <= i; ++j)
            result[i][j] = result[j][i] = *comoment++ / weightSum_ * n / (n - 1.0);
    }
    return result;
}

template <class Scalar>
Matrix GenericSequenceStatistics<Scalar>::covariance() const {
    // Each power of two is exact, so that where a covariance is a normal double it is so to the bit.
    Matrix result = scaledCovariance();
    for (Size i = 0; i < size(); ++i)
        for (Size j = 0; j < size(); ++j)
            result[i][j] = std::ldexp(result[i][j], -exponents_[i] - exponents_[j]);
    return result;
}

template <class Scalar>
Matrix GenericSequenceStatistics<Scalar>::correlation() const {
    // From the scaled covariances, whose ratios are those of the covariances, to the bit where these are in range.
    Matrix result = scaledCovariance();
    std::vector<Real> variances(size());
    for (Size i = 0; i < size(); ++i)
        variances[i] = result[i][i];

    for (Size i = 0; i < size(); ++i) {
        for (Size j = 0; j < size(); ++j) {
            if (variances[i] == 0.0 || variances[j] == 0.0)
                result[i][j] = variances[i] == variances[j] ? 1.0 : 0.0;
            else
                result[i][j] /= rootOfProduct(variances[i], variances[j]);
        }
    }
    return result;
}

template class GenericSequenceStatistics<Statistics>;
template class GenericSequenceStatistics<IncrementalStatistics>;

} // namespace Zantor
