#pragma once

#include "zt/processes/stochasticprocess.hpp"

namespace Zantor {

/// The mean-reverting process dx = speed·(level − x)·dt + volatility·dW, with exact moments for steps of any length.
class OrnsteinUhlenbeckProcess : public StochasticProcess1D {
public:
    /// Neither speed nor volatility may be negative.
    OrnsteinUhlenbeckProcess(Real speed, Volatility volatility, Real x0 = 0.0, Real level = 0.0);

    Real x0() const override { return x0_; }
    Real drift(Time, Real x) const override { return speed_ * (level_ - x); }
    Real diffusion(Time, Real) const override { return volatility_; }
    Real expectation(Time t0, Real x0, Time dt) const override;
    Real stdDeviation(Time t0, Real x0, Time dt) const override;
    Real variance(Time t0, Real x0, Time dt) const override;

private:
    Real x0_;
    Real speed_;
    Real level_;
    Volatility volatility_;
};

} // namespace Zantor
