/*
 * Moves a price by steps taken in its logarithm, at a local volatility derived on demand from the
 * Black volatility. `evolve` asks the discretization for the drift and takes the deviation from
 * the base class; a scheme such as Euler's calls back into `drift` and `diffusion` here, and
 * `apply` turns the summed increment into a price. The local volatility is kept behind a flag that
 * `update` clears, and the next call of `localVolatility` builds it again.
 */
#include "zt/processes/blackscholesprocess.hpp"

#include "zt/errors.hpp"
#include "zt/termstructures/volatility/equityfx/localvoltermstructure.hpp"

#include <cmath>
#include <utility>

namespace Zantor {

GeneralizedBlackScholesProcess::GeneralizedBlackScholesProcess(const Handle<Quote>& x0,
                                                               const Handle<YieldTermStructure>& dividendYield,
                                                               const Handle<YieldTermStructure>& riskFreeRate,
                                                               const Handle<BlackVolTermStructure>& blackVolatility,
                                                               boost::shared_ptr<discretization> scheme)
    : StochasticProcess1D(std::move(scheme)), x0_(x0), riskFreeRate_(riskFreeRate), dividendYield_(dividendYield),
      blackVolatility_(blackVolatility) {
    // A value that the quote takes later fails where the process is used.
    if (!x0_.empty() && x0_->isValid()) {
        const Real spot = x0_->value();
        // A NaN would fail the next check as well; testing it first gives it a message of its own.
        ZT_REQUIRE(!std::isnan(spot), "underlying is not a number");
        ZT_REQUIRE(spot > 0.0 && std::isfinite(spot), "underlying (" << spot << ") must be positive and finite");
    }
    // These registrations bring market changes to `update`; without them a local volatility built
    // earlier would outlive the data behind it.
    registerWith(x0_);
    registerWith(riskFreeRate_);
    registerWith(dividendYield_);
    registerWith(blackVolatility_);
}

const Handle<LocalVolTermStructure>& GeneralizedBlackScholesProcess::localVolatility() const {
    if (!localVolatilityIsCurrent_) {
        localVolatility_.linkTo(makeLocalVolatility());
        // Set only once the build has succeeded, so that a build that throws is tried again at the
        // next call.
        localVolatilityIsCurrent_ = true;
    }
    return localVolatility_;
}

boost::shared_ptr<LocalVolTermStructure> GeneralizedBlackScholesProcess::makeLocalVolatility() const {
    const auto& black = blackVolatility_.currentLink();
    if (boost::dynamic_pointer_cast<BlackConstantVol>(black))
        return boost::make_shared<LocalConstantVol>(black->referenceDate(), black->blackVol(0.0, x0()),
                                                    black->dayCounter());
    if (const auto curve = boost::dynamic_pointer_cast<BlackVarianceCurve>(black))
        return boost::make_shared<LocalVolCurve>(Handle<BlackVarianceCurve>(curve));
    // The spot goes in as a number, not as a handle, so a surface built for one spot cannot follow
    // it and has to be replaced when it moves.
    return boost::make_shared<LocalVolSurface>(blackVolatility_, riskFreeRate_, dividendYield_, x0());
}

Rate GeneralizedBlackScholesProcess::carry(Time t) const {
    const auto shortRate = [t](const YieldTermStructure& curve) {
        return curve.forwardRate(t, t + 1.0e-4, Continuous, NoFrequency, true).rate();
    };
    return shortRate(*riskFreeRate_) - shortRate(*dividendYield_);
}

Real GeneralizedBlackScholesProcess::drift(Time t, Real x) const {
    const Volatility sigma = diffusion(t, x);
    // With a carry of 0.03 and a volatility of 0.2 the logarithm drifts at 0.03 − 0.02 = 0.01.
    return carry(t) - 0.5 * sigma * sigma;
}

Real GeneralizedBlackScholesProcess::diffusion(Time t, Real x) const {
    return localVolatility()->localVol(t, x, true);
}

Real GeneralizedBlackScholesProcess::expectation(Time, Real, Time) const {
    ZT_FAIL("not implemented");
}

// The inherited version goes through `expectation`, which fails here, so drift and random part are
// added up as one logarithmic increment and applied once.
Real GeneralizedBlackScholesProcess::evolve(Time t0, Real x0, Time dt, Real dw) const {
    return apply(x0, discretization_->drift(*this, t0, x0, dt) + stdDeviation(t0, x0, dt) * dw);
}

Real GeneralizedBlackScholesProcess::apply(Real x0, Real dx) const {
    // An increment of 0.1 takes a price of 100 to about 110.5.
    return x0 * std::exp(dx);
}

void GeneralizedBlackScholesProcess::update() {
    // Cleared before the observers are told, since one that asks for the local volatility while
    // being notified would otherwise get the old one.
    localVolatilityIsCurrent_ = false;
    StochasticProcess1D::update();
}

} // namespace Zantor
