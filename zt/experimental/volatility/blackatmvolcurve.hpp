#pragma once

#include "zt/termstructures/volatility/volatilitytermstructure.hpp"

namespace Zantor {

class AcyclicVisitor;

/// At-the-money Black volatilities by expiry. The range is checked as a time, whichever way the expiry is given.
class BlackAtmVolCurve : public VolatilityTermStructure {
public:
    Volatility atmVol(Period optionTenor, bool extrapolate = false) const;
    Volatility atmVol(Date optionDate, bool extrapolate = false) const;
    Volatility atmVol(Time optionTime, bool extrapolate = false) const;

    Real atmVariance(Period optionTenor, bool extrapolate = false) const;
    Real atmVariance(Date optionDate, bool extrapolate = false) const;
    Real atmVariance(Time optionTime, bool extrapolate = false) const;

    Rate minStrike() const override { return -maxReal; }
    Rate maxStrike() const override { return maxReal; }

    virtual void accept(AcyclicVisitor& visitor);

protected:
    using VolatilityTermStructure::VolatilityTermStructure;

private:
    virtual Volatility atmVolImpl(Time optionTime) const = 0;
    virtual Real atmVarianceImpl(Time optionTime) const = 0;
};

} // namespace Zantor
