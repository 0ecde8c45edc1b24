#pragma once

#include "zt/math/statistics/incrementalstatistics.hpp"
#include "zt/math/statistics/riskstatistics.hpp"
#include "zt/types.hpp"

#include <span>
#include <vector>

namespace Zantor {

class Matrix;

/// Statistics of vector samples: one `Scalar` accumulator per dimension, and the covariances between dimensions.
template <class Scalar>
class GenericSequenceStatistics {
public:
    /// The covariances take memory in the square of the dimension.
    static constexpr Size maxDimension = 16384;

    /// With dimension 0 the first sample fixes the dimension.
    explicit GenericSequenceStatistics(Size dimension = 0);

    /// Drops all samples.
    void reset(Size dimension = 0);
    /// A sample of the wrong size or weight fails and changes nothing.
    void add(std::span<const Real> sample, Real weight = 1.0);
    /// Adds each row as a sample; without weights each has weight 1.
    void addRows(const Matrix& rows, std::span<const Real> weights = {});

    /// The dimension.
    Size size() const { return stats_.size(); }
    Size samples() const { return stats_.empty() ? 0 : stats_.front().samples(); }
    Real weightSum() const { return weightSum_; }

    /// A scalar statistic of every dimension: `perDimension(&Statistics::percentile, 0.5)`.
    template <class Statistic, class... Arguments>
    std::vector<Real> perDimension(Statistic statistic, Arguments... arguments) const {
        std::vector<Real> results;
        results.reserve(size());
        for (const Scalar& stats : stats_)
            results.push_back((stats.*statistic)(arguments...));
        return results;
    }
    std::vector<Real> mean() const { return perDimension(&Scalar::mean); }
    std::vector<Real> errorEstimate() const { return perDimension(&Scalar::errorEstimate); }

    /// Corrected by N/(N − 1). A dimension that is constant has variance exactly 0.
    Matrix covariance() const;
    /// Two constant dimensions correlate as 1, a constant and a varying one as 0. The same for samples scaled by any
    /// factor whose covariances are finite and normal.
    Matrix correlation() const;

private:
    void updateComoments(std::span<const Real> sample, Real weight);
    /// Sets the exponent of dimension `i` from a deviation that enters the comoments: the first that is not 0, or one
    /// that the exponent would take past 2^200.
    void fitExponent(Size i, Real deviation);
    /// The covariances of the scaled deviations.
    Matrix scaledCovariance() const;

    std::vector<Scalar> stats_;
    Real weightSum_ = 0.0;
    std::vector<Real> runningMean_;
    std::vector<Real> deviation_; ///< Scratch: the latest sample less the mean before it.
    /// Σ w·(xᵢ − mᵢ)·2^eᵢ·(xⱼ − mⱼ)·2^eⱼ for j ≤ i, row after row. Sized by the first sample.
    std::vector<Real> comoments_;
    /// The eᵢ, which take each dimension's deviations near 1, so that their products stay in range where the
    /// covariances do not.
    std::vector<int> exponents_;
    std::vector<Real> factors_; ///< The 2^eᵢ.
    /// Whether a dimension has had a deviation that sets its exponent.
    std::vector<bool> anyDeviation_;
};

extern template class GenericSequenceStatistics<Statistics>;
extern template class GenericSequenceStatistics<IncrementalStatistics>;

using SequenceStatistics = GenericSequenceStatistics<Statistics>;
using SequenceStatisticsInc = GenericSequenceStatistics<IncrementalStatistics>;

} // namespace Zantor
