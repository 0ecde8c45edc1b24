#pragma once

#include "zt/math/optimization/weightedfit.hpp"

#include <boost/shared_ptr.hpp>

namespace Zantor {

class AbcdFunction;

/// How to fit the Abcd shape. A fixed parameter keeps exactly its value.
struct AbcdFit {
    /// Puts the usual start, (−0.06, 0.17, 0.54, 0.17), in place of null values.
    AbcdFit withDefaults() const;

    FitParameter a = {}, b = {}, c = {}, d = {};
    bool vegaWeighted = false;
    boost::shared_ptr<EndCriteria> endCriteria = {};   ///< If empty: at most 1,000 iterations, to 3e-5 in the cost.
    boost::shared_ptr<OptimizationMethod> method = {}; ///< If empty: Levenberg-Marquardt.
};

/// Fits the Abcd shape to Black volatilities. The model's volatility for the expiry t is the root mean square, over
/// [0, t], of the instantaneous volatility of a rate that fixes at t.
class AbcdCalibration {
public:
    /// Neither fits nor checks the start values.
    AbcdCalibration(std::vector<Time> times, std::vector<Volatility> blackVols, const AbcdFit& fit = {});

    /// Fits, starting from the present parameters. A failure leaves them as they were.
    void compute();

    Real a() const { return fit_.a.value; }
    Real b() const { return fit_.b.value; }
    Real c() const { return fit_.c.value; }
    Real d() const { return fit_.d.value; }
    /// The settings, with the present parameters.
    const AbcdFit& fit() const { return fit_; }
    /// Why the last fit stopped; `None` if nothing was optimised.
    EndCriteria::Type endCriteria() const { return outcome_; }

    /// The model's volatility.
    Volatility value(Time t) const;
    /// The ratios of the given volatilities to the model's.
    std::vector<Real> k(std::span<const Time> times, std::span<const Volatility> blackVols) const;

    /// The weighted residuals, their root mean square (which needs more than one time), and the largest plain error.
    Array errors() const;
    Real error() const;
    Real maxError() const;

private:
    AbcdFunction function() const;
    Array modelMinusMarket(const AbcdFunction& model) const;

    std::vector<Time> times_;
    std::vector<Volatility> blackVols_;
    AbcdFit fit_;
    FitWeights weights_;
    EndCriteria::Type outcome_ = EndCriteria::None;
};

} // namespace Zantor
