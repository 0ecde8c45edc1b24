#pragma once

#include "zt/termstructures/volatility/volatilitytermstructure.hpp"

namespace Zantor {

class AcyclicVisitor;

/// The Black volatility of an equity or a currency by maturity and strike. The variance is σ²·t; one below 0, or no
/// number, fails.
class BlackVolTermStructure : public VolatilityTermStructure {
public:
    Volatility blackVol(Date maturity, Real strike, bool extrapolate = false) const;
    Volatility blackVol(Time maturity, Real strike, bool extrapolate = false) const;
    Real blackVariance(Date maturity, Real strike, bool extrapolate = false) const;
    Real blackVariance(Time maturity, Real strike, bool extrapolate = false) const;

    /// The forward queries fail for ends in the wrong order and for a variance that falls between them.
    /// Equal ends give the instantaneous forward volatility.
    Volatility blackForwardVol(Date from, Date to, Real strike, bool extrapolate = false) const;
    Volatility blackForwardVol(Time from, Time to, Real strike, bool extrapolate = false) const;
    Real blackForwardVariance(Date from, Date to, Real strike, bool extrapolate = false) const;
    Real blackForwardVariance(Time from, Time to, Real strike, bool extrapolate = false) const;

    /// Whether the variance grows in proportion to time up to `horizon` at every strike, as that of a volatility that
    /// is flat in time: only then does early exercise see the structure through one volatility, √(w(T, K)/T), at each
    /// strike. Answered from the structure's own nodes; a structure that cannot tell says no.
    virtual bool isFlatInTime(Time horizon) const;

    virtual void accept(AcyclicVisitor& visitor);

protected:
    BlackVolTermStructure(Date referenceDate, const Calendar& calendar, BusinessDayConvention convention,
                          const DayCounter& dayCounter);

    /// Both are called after the range checks, and must extrapolate when asked to.
    virtual Real blackVarianceImpl(Time t, Real strike) const = 0;
    virtual Volatility blackVolImpl(Time t, Real strike) const = 0;

private:
    template <class DateOrTime>
    void checkQuery(DateOrTime from, DateOrTime to, Real strike, bool extrapolate) const;
    Real varianceIncrease(Time from, Time to, Real strike) const;
};

/// For structures that supply the volatility: the variance follows.
class BlackVolatilityTermStructure : public BlackVolTermStructure {
public:
    void accept(AcyclicVisitor& visitor) override;

protected:
    using BlackVolTermStructure::BlackVolTermStructure;

    Real blackVarianceImpl(Time t, Real strike) const override;
};

/// For structures that supply the variance: the volatility follows.
class BlackVarianceTermStructure : public BlackVolTermStructure {
public:
    void accept(AcyclicVisitor& visitor) override;

protected:
    using BlackVolTermStructure::BlackVolTermStructure;

    Volatility blackVolImpl(Time t, Real strike) const override;
};

/// For structures whose variance depends on time alone, so that their local volatility is their forward volatility.
class BlackVarianceCurve : public BlackVarianceTermStructure {
public:
    Real minStrike() const override { return -maxReal; }
    Real maxStrike() const override { return maxReal; }

protected:
    using BlackVarianceTermStructure::BlackVarianceTermStructure;
};

/// One volatility for every maturity and strike.
class BlackConstantVol : public BlackVolatilityTermStructure {
public:
    BlackConstantVol(Date referenceDate, const Calendar& calendar, Volatility volatility, const DayCounter& dayCounter);

    Date maxDate() const override { return Date::maxDate(); }
    Real minStrike() const override { return -maxReal; }
    Real maxStrike() const override { return maxReal; }
    bool isFlatInTime(Time) const override { return true; }
    void accept(AcyclicVisitor& visitor) override;

private:
    Volatility blackVolImpl(Time, Real) const override { return volatility_; }

    Volatility volatility_;
};

} // namespace Zantor
