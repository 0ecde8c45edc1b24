#pragma once

#include "zt/handle.hpp"
#include "zt/termstructures/volatility/equityfx/blackvoltermstructure.hpp"

namespace Zantor {

class YieldTermStructure;

/// The instantaneous volatility of an underlying as a function of time and of its level. An answer below 0, or no
/// number, fails.
class LocalVolTermStructure : public VolatilityTermStructure {
public:
    Volatility localVol(Time t, Real underlyingLevel, bool extrapolate = false) const;

    Real minStrike() const override { return -maxReal; }
    Real maxStrike() const override { return maxReal; }
    virtual void accept(AcyclicVisitor& visitor);

protected:
    using VolatilityTermStructure::VolatilityTermStructure;

    virtual Volatility localVolImpl(Time t, Real underlyingLevel) const = 0;
};

class LocalConstantVol : public LocalVolTermStructure {
public:
    LocalConstantVol(Date referenceDate, Volatility volatility, const DayCounter& dayCounter);

    Date maxDate() const override { return Date::maxDate(); }
    void accept(AcyclicVisitor& visitor) override;

private:
    Volatility localVolImpl(Time, Real) const override { return volatility_; }

    Volatility volatility_;
};

/// The local volatility of a Black variance that depends on time alone: its forward volatility over one day.
class LocalVolCurve : public LocalVolTermStructure {
public:
    explicit LocalVolCurve(const Handle<BlackVarianceCurve>& curve);

    const DayCounter& dayCounter() const override { return curve_->dayCounter(); }
    const Calendar& calendar() const override { return curve_->calendar(); }
    Date referenceDate() const override { return curve_->referenceDate(); }
    Date maxDate() const override { return curve_->maxDate(); }
    void accept(AcyclicVisitor& visitor) override;

private:
    Volatility localVolImpl(Time t, Real underlyingLevel) const override;

    Handle<BlackVarianceCurve> curve_;
};

/// The local volatility of a Black surface by Dupire's formula, with finite differences of the total variance in
/// log-moneyness and time. Fails where the surface allows arbitrage. The spot stays the one given here.
class LocalVolSurface : public LocalVolTermStructure {
public:
    LocalVolSurface(const Handle<BlackVolTermStructure>& blackVolatility,
                    const Handle<YieldTermStructure>& riskFreeCurve, const Handle<YieldTermStructure>& dividendCurve,
                    Real underlying);

    const DayCounter& dayCounter() const override { return blackVolatility_->dayCounter(); }
    Date referenceDate() const override { return blackVolatility_->referenceDate(); }
    Date maxDate() const override { return blackVolatility_->maxDate(); }
    Real minStrike() const override { return blackVolatility_->minStrike(); }
    Real maxStrike() const override { return blackVolatility_->maxStrike(); }
    void accept(AcyclicVisitor& visitor) override;

private:
    Volatility localVolImpl(Time t, Real strike) const override;

    Real forward(Time t) const;
    Real variance(Time t, Real strike) const { return blackVolatility_->blackVariance(t, strike, true); }
    /// ∂w/∂t at constant log-moneyness, where the variance is `w`.
    Real varianceGrowth(Time t, Real strike, Real w) const;

    Handle<BlackVolTermStructure> blackVolatility_;
    Handle<YieldTermStructure> riskFreeCurve_;
    Handle<YieldTermStructure> dividendCurve_;
    Real underlying_;
};

} // namespace Zantor
