#pragma once

#include "zt/errors.hpp"
#include "zt/types.hpp"

#include <span>
#include <utility>
#include <vector>

namespace Zantor {

/// Statistics of weighted samples, all of which are kept. The sample count N of the bias corrections includes samples
/// of weight 0; a weighted figure of samples that all have weight 0 fails as for an empty set.
class GeneralStatistics {
public:
    /// Fails for a negative weight or NaN.
    static void checkWeight(Real weight);

    void add(Real value, Real weight = 1.0);
    /// Without weights each value has weight 1. The values before a refused weight stay added.
    void addSequence(std::span<const Real> values, std::span<const Real> weights = {});
    void reset();

    Size samples() const { return samples_.size(); }
    Real weightSum() const;
    Real min() const;
    Real max() const;

    Real mean() const;
    /// Corrected by N/(N − 1).
    Real variance() const;
    /// In range wherever it is representable, though the variance may not be.
    Real standardDeviation() const;
    /// The standard error of the mean, √(variance / N). In range wherever it is representable, as is the standard
    /// deviation.
    Real errorEstimate() const;
    /// Bias-corrected. NaN when the variance is 0, as is the kurtosis. Both are the same for samples scaled by any
    /// factor that keeps them finite and normal.
    Real skewness() const;
    /// The bias-corrected excess kurtosis: 0 for normal data.
    Real kurtosis() const;

    /// The smallest sample up to which the fraction p of the weight lies, for p in (0, 1]. Does not interpolate.
    Real percentile(Real p) const;
    /// The same, counted from the largest sample down.
    Real topPercentile(Real p) const;

    struct Expectation {
        Real value; ///< `nullReal` when no sample is in range.
        Size samples;
    };

    /// The weighted mean of f(x) over the samples for which `inRange(x)` holds.
    template <class Function, class Predicate>
    Expectation expectationValue(Function f, Predicate inRange) const {
        Real sum = 0.0;
        Real weights = 0.0;
        Size count = 0;
        for (const auto& [value, weight] : samples_) {
            if (inRange(value)) {
                sum += f(value) * weight;
                weights += weight;
                ++count;
            }
        }
        if (count == 0)
            return {nullReal, 0};
        ZT_REQUIRE(weights > 0.0, "empty sample set");
        return {sum / weights, count};
    }

    /// The weighted mean of f(x) over all samples; fails when there are none.
    template <class Function>
    Real expectationValue(Function f) const {
        requireSamples();
        return expectationValue(f, [](Real) { return true; }).value;
    }

protected:
    /// The power of two that takes a deviation `largest` into [1, 2), or for a subnormal one the largest power of two;
    /// 1 for 0, infinity or NaN. Deviations multiplied by it are exact, and so are their powers divided by its own.
    static Real scaleNearOne(Real largest);

private:
    void requireSamples() const;
    /// The weighted mean of ((x − mean)·scale)^order over the samples of positive weight.
    Real centralMoment(int order, Real scale) const;
    /// The power of two that takes the largest deviation of a weighted sample from the mean into [1, 2), or 1. For a
    /// subnormal deviation it is the largest power of two, which leaves it below 1.
    Real deviationScale() const;
    /// Returns the fraction p of the samples' weight, and has them sorted.
    Real prepareForPercentile(Real p) const;

    std::vector<std::pair<Real, Real>> samples_; ///< (value, weight), in the order of adding
    /// The samples in increasing order, for percentiles; empty until one is asked. The sums run over `samples_`, so
    /// that no question changes the rounding of another's answer.
    mutable std::vector<std::pair<Real, Real>> sorted_;
};

} // namespace Zantor
