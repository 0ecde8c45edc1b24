#pragma once

#include "zt/types.hpp"

namespace Zantor {

/// Risk measures of the normal distribution that has the derived class's mean and standard deviation. All fail unless
/// that deviation is positive. Those conditional on X < target are not finite some 37 deviations below the mean.
class GaussianStatistics {
public:
    virtual ~GaussianStatistics() = default;

    virtual Real mean() const = 0;
    virtual Real standardDeviation() const = 0;

    /// For p in (0, 1).
    Real gaussianPercentile(Real p) const;
    Real gaussianTopPercentile(Real p) const;

    /// The gain not exceeded with probability p, in [0.9, 1); at least 0.
    Real gaussianPotentialUpside(Real p) const;
    /// The loss not exceeded with probability p, in [0.9, 1), as a number of at least 0.
    Real gaussianValueAtRisk(Real p) const;
    /// The mean loss beyond the value at risk.
    Real gaussianExpectedShortfall(Real p) const;

    /// P(X < target).
    Real gaussianShortfall(Real target) const;
    /// E[target − X | X < target].
    Real gaussianAverageShortfall(Real target) const;
    /// E[(target − X)² | X < target].
    Real gaussianRegret(Real target) const;
    /// The regret at 0.
    Real gaussianDownsideVariance() const;
    Real gaussianDownsideDeviation() const;
};

/// A normal distribution given by its mean and standard deviation.
class StatsHolder : public GaussianStatistics {
public:
    StatsHolder(Real mean, Real standardDeviation) : mean_(mean), standardDeviation_(standardDeviation) {}

    Real mean() const override { return mean_; }
    Real standardDeviation() const override { return standardDeviation_; }

private:
    Real mean_;
    Real standardDeviation_;
};

} // namespace Zantor
