#pragma once

#include "zt/handle.hpp"
#include "zt/processes/stochasticprocess.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/volatility/equityfx/blackvoltermstructure.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

namespace Zantor {

class LocalVolTermStructure;

/// The Black-Scholes-Merton process d ln S = (r − q − σ²/2)·dt + σ·dW. Its state is the price, its increments are those
/// of the logarithm, and σ(t, S) is the local volatility that the Black volatility implies.
class GeneralizedBlackScholesProcess : public StochasticProcess1D {
public:
    /// The dividend curve comes before the risk-free one. A spot that the quote has already must be positive and
    /// finite.
    GeneralizedBlackScholesProcess(
        const Handle<Quote>& x0, const Handle<YieldTermStructure>& dividendYield,
        const Handle<YieldTermStructure>& riskFreeRate, const Handle<BlackVolTermStructure>& blackVolatility,
        boost::shared_ptr<discretization> scheme = boost::make_shared<EulerDiscretization>());

    const Handle<Quote>& stateVariable() const { return x0_; }
    const Handle<YieldTermStructure>& dividendYield() const { return dividendYield_; }
    const Handle<YieldTermStructure>& riskFreeRate() const { return riskFreeRate_; }
    const Handle<BlackVolTermStructure>& blackVolatility() const { return blackVolatility_; }
    /// Built at the first call after each change of the market.
    const Handle<LocalVolTermStructure>& localVolatility() const;

    Real x0() const override { return x0_->value(); }
    /// r − q at `t`: the continuous forward rates of the two curves over the next 1e-4 years.
    Rate carry(Time t) const;
    /// carry(t) − σ²/2 at the local volatility σ.
    Real drift(Time t, Real x) const override;
    Real diffusion(Time t, Real x) const override;
    /// Not implemented: always fails.
    Real expectation(Time t0, Real x0, Time dt) const override;
    Real evolve(Time t0, Real x0, Time dt, Real dw) const override;
    Real apply(Real x0, Real dx) const override;
    /// On the clock of the risk-free curve.
    Time time(Date date) const override { return riskFreeRate_->timeFromReference(date); }

    void update() override;

private:
    boost::shared_ptr<LocalVolTermStructure> makeLocalVolatility() const;

    Handle<Quote> x0_;
    Handle<YieldTermStructure> riskFreeRate_;
    Handle<YieldTermStructure> dividendYield_;
    Handle<BlackVolTermStructure> blackVolatility_;
    mutable RelinkableHandle<LocalVolTermStructure> localVolatility_;
    mutable bool localVolatilityIsCurrent_ = false;
};

} // namespace Zantor
