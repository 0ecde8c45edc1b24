#pragma once

#include "zt/types.hpp"

#include <span>

namespace Zantor {

/// Accumulates weighted samples in constant memory: it keeps running sums and no sample.
class IncrementalStatistics {
public:
    /// Over samples x of weight w; "downside" means x < 0.
    struct Sums {
        Size count = 0;
        Size downsideCount = 0;
        Real weightTotal = 0.0;
        Real downsideWeightTotal = 0.0;
        Real weightedSum = 0.0;       ///< Σ w·x
        Real weightedSquareSum = 0.0; ///< Σ w·x²
        Real downsideWeightedSquareSum = 0.0;
        Real weightedCubeSum = 0.0;
        Real weightedFourthPowerSum = 0.0;
        Real minimum = maxReal;
        Real maximum = -maxReal;
    };

    /// Fails for a negative weight or NaN.
    static void checkWeight(Real weight);

    void add(Real value, Real weight = 1.0);
    /// Without weights each value has weight 1. The values before a refused weight stay added.
    void addSequence(std::span<const Real> values, std::span<const Real> weights = {});
    void reset() { sums_ = {}; }

    const Sums& sums() const { return sums_; }
    Size samples() const { return sums_.count; }
    Real weightSum() const { return sums_.weightTotal; }

    Real mean() const;
    /// The standard error of the mean, from the variance corrected by N/(N − 1).
    Real errorEstimate() const;

private:
    Sums sums_;
};

} // namespace Zantor
