#pragma once

#include "zt/math/statistics/gaussianstatistics.hpp"
#include "zt/math/statistics/generalstatistics.hpp"
#include "zt/types.hpp"

namespace Zantor {

/// The general statistics of a set of samples, the risk measures of the normal distribution fitted to them, and those
/// of the samples themselves. A sample equal to a target is not below it.
class Statistics : public GeneralStatistics, public GaussianStatistics {
public:
    Real mean() const override { return GeneralStatistics::mean(); }
    Real standardDeviation() const override { return GeneralStatistics::standardDeviation(); }

    /// The gain not exceeded with probability p, in [0.9, 1); at least 0.
    Real potentialUpside(Real p) const;
    /// The loss not exceeded with probability p, in [0.9, 1), as a number of at least 0.
    Real valueAtRisk(Real p) const;
    /// The mean loss beyond the value at risk; fails when no sample lies there.
    Real expectedShortfall(Real p) const;

    /// P(X < target).
    Real shortfall(Real target) const;
    /// E[target − X | X < target]; fails when no sample lies there.
    Real averageShortfall(Real target) const;
    /// E[(target − X)² | X < target] times K/(K − 1), for the K samples below the target; fails unless K > 1.
    Real regret(Real target) const;

    /// The regret at the mean.
    Real semiVariance() const;
    /// Its root, in range wherever it is representable, though the semivariance may not be; so is the downside
    /// deviation.
    Real semiDeviation() const;
    /// The regret at 0.
    Real downsideVariance() const;
    Real downsideDeviation() const;

private:
    /// The regret over deviations multiplied by `scale`.
    Real scaledRegret(Real target, Real scale) const;
    Real rootOfRegret(Real target) const;
};

} // namespace Zantor
