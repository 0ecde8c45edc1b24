/*
 * Computes local volatilities from a constant, from a variance curve that depends on time alone,
 * or from a whole Black surface. localVol checks the range and the level, calls the subclass's
 * localVolImpl and validates the answer. The curve and surface versions read their sources through
 * handles at each query and store no computed values; they register with those sources to hear of
 * changes.
 */
#include "zt/termstructures/volatility/equityfx/localvoltermstructure.hpp"

#include "zt/patterns/visitor.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

Volatility LocalVolTermStructure::localVol(Time t, Real underlyingLevel, bool extrapolate) const {
    checkRange(t, extrapolate);
    checkStrike(underlyingLevel, extrapolate);
    return requireVolatility(localVolImpl(t, underlyingLevel), t, underlyingLevel, "local volatility");
}

void LocalVolTermStructure::accept(AcyclicVisitor& visitor) {
    ZT_REQUIRE(tryVisit(visitor, *this), "not a local-volatility term structure visitor");
}

LocalConstantVol::LocalConstantVol(Date referenceDate, Volatility volatility, const DayCounter& dayCounter)
    : LocalVolTermStructure(referenceDate, Calendar(), Following, dayCounter), volatility_(volatility) {}

void LocalConstantVol::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        LocalVolTermStructure::accept(visitor);
}

LocalVolCurve::LocalVolCurve(const Handle<BlackVarianceCurve>& curve)
    : LocalVolTermStructure(curve->businessDayConvention(), curve->dayCounter()), curve_(curve) {
    registerWith(curve_);
}

// The window runs forward from t, so it also works at time 0, and the `true` lets it pass the
// curve's last date. With a flat volatility of 0.2 the increase is 0.04/365; divided by the day it
// is 0.04, whose root is 0.2.
Volatility LocalVolCurve::localVolImpl(Time t, Real underlyingLevel) const {
    constexpr Time oneDay = 1.0 / 365.0;
    return std::sqrt(curve_->blackForwardVariance(t, t + oneDay, underlyingLevel, true) / oneDay);
}

void LocalVolCurve::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        LocalVolTermStructure::accept(visitor);
}

LocalVolSurface::LocalVolSurface(const Handle<BlackVolTermStructure>& blackVolatility,
                                 const Handle<YieldTermStructure>& riskFreeCurve,
                                 const Handle<YieldTermStructure>& dividendCurve, Real underlying)
    : LocalVolTermStructure(blackVolatility->businessDayConvention(), blackVolatility->dayCounter()),
      blackVolatility_(blackVolatility), riskFreeCurve_(riskFreeCurve), dividendCurve_(dividendCurve),
      underlying_(underlying) {
    registerWith(blackVolatility_);
    registerWith(riskFreeCurve_);
    registerWith(dividendCurve_);
}

// Spot times dividend discount over risk-free discount: 100 · 0.98 / 0.95 is about 103.16. Both
// curves extrapolate, because varianceGrowth asks slightly beyond t.
Real LocalVolSurface::forward(Time t) const {
    const DiscountFactor riskFreeDiscount = riskFreeCurve_->discount(t, true);
    return underlying_ * dividendCurve_->discount(t, true) / riskFreeDiscount;
}

Real LocalVolSurface::varianceGrowth(Time t, Real strike, Real w) const {
    // Held fixed while time moves, so the strike follows the forward: a strike of 110 at a forward
    // of 100 becomes 111.1 once the forward is 101.
    const Real moneyness = strike / forward(t);
    const auto requireGrowth = [strike](Time from, Real earlier, Time to, Real later) {
        ZT_REQUIRE(later >= earlier,
                   "decreasing variance at strike " << strike << " between time " << from << " and time " << to);
    };

    constexpr Time step = 1.0e-4;
    // Capping the step at half of t keeps t - dt above 0.
    const Time dt = t == 0.0 ? step : std::min(step, t / 2.0);
    const Real later = variance(t + dt, moneyness * forward(t + dt));
    // Each side is checked separately, so that a fall on one side cannot hide behind a larger rise
    // on the other.
    requireGrowth(t, w, t + dt, later);
    if (t == 0.0)
        return (later - w) / dt;

    const Real earlier = variance(t - dt, moneyness * forward(t - dt));
    requireGrowth(t - dt, earlier, t, w);
    return (later - earlier) / (2.0 * dt);
}

Volatility LocalVolSurface::localVolImpl(Time t, Real strike) const {
    const Real y = std::log(strike / forward(t));
    // The step scales with y but has a fixed size near the forward, where it would otherwise
    // vanish and be divided by. A negative y gives a negative step: `above` and `below` then swap
    // strikes, and both quotients come out the same.
    const Real dy = std::abs(y) > 1.0e-3 ? y * 1.0e-4 : 1.0e-6;
    const Real w = variance(t, strike);
    const Real above = variance(t, strike * std::exp(dy));
    const Real below = variance(t, strike / std::exp(dy));
    const Real dwdy = (above - below) / (2.0 * dy);
    const Real d2wdy2 = (above - 2.0 * w + below) / (dy * dy);
    const Real dwdt = varianceGrowth(t, strike, w);
    // Without skew or curvature the denominator below is 1. Leaving here also avoids dividing by w
    // where it is 0, as at time 0 on a BlackVarianceSurface.
    if (dwdy == 0.0 && d2wdy2 == 0.0)
        return std::sqrt(dwdt);

    // At the forward y is 0: with w = 0.04, dwdy = -0.02 and no curvature the denominator is
    // 0.997475, so a dwdt of 0.04 gives a local volatility of about 0.2003.
    const Real localVariance =
        dwdt / (1.0 - y / w * dwdy + 0.25 * (-0.25 - 1.0 / w + y * y / (w * w)) * dwdy * dwdy + 0.5 * d2wdy2);
    // varianceGrowth has already refused a falling variance, so a negative value comes from the
    // denominator.
    ZT_REQUIRE(localVariance >= 0.0, "negative local vol^2 at strike "
                                         << strike << " and time " << t
                                         << "; the black vol surface is not smooth enough");
    return std::sqrt(localVariance);
}

void LocalVolSurface::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        LocalVolTermStructure::accept(visitor);
}

} // namespace Zantor
