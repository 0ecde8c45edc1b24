#pragma once

#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// The variance that one rate accrues step by step. Of n + 1 rate times, step k < n ends at Tₖ; the first starts at 0.
/// It never changes once built.
class PiecewiseConstantVariance {
public:
    virtual ~PiecewiseConstantVariance() = default;

    const std::vector<Time>& rateTimes() const { return rateTimes_; }
    const std::vector<Real>& variances() const { return variances_; }
    const std::vector<Volatility>& volatilities() const { return volatilities_; }

    Real variance(Size step) const;
    Volatility volatility(Size step) const;
    /// From time 0 to the end of the step.
    Real totalVariance(Size step) const;
    /// The flat volatility that accrues the total variance.
    Volatility totalVolatility(Size step) const;

protected:
    /// Without variance. Fails unless there are two or more positive, increasing times.
    explicit PiecewiseConstantVariance(std::vector<Time> rateTimes);

    Time stepStart(Size step) const { return step == 0 ? 0.0 : rateTimes_[step - 1]; }
    void setVariance(Size step, Real variance);

private:
    void checkStep(Size step) const;

    std::vector<Time> rateTimes_;
    std::vector<Real> variances_;
    std::vector<Volatility> volatilities_;
};

/// A rate with the volatility (a + b·x)·e^(−c·x) + d at the time x before it fixes at rate time `resetIndex`.
class PiecewiseConstantAbcdVariance : public PiecewiseConstantVariance {
public:
    PiecewiseConstantAbcdVariance(Real a, Real b, Real c, Real d, Size resetIndex, const std::vector<Time>& rateTimes);
};

} // namespace Zantor
