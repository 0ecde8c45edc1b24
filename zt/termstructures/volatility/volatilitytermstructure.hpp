#pragma once

#include "zt/termstructures/termstructure.hpp"
#include "zt/time/period.hpp"

namespace Zantor {

/// `volatility`, which a structure answered at `time` and `strike`, where it is a number of 0 or more. Beyond its data
/// a structure's interpolation may give less, or no number at all, on which no price can stand: that fails, "no
/// volatility at time 4.5 and strike 0.3: the structure gives -0.158 there". `what` names a variance so asked; a null
/// `strike` stands for the money.
Real requireVolatility(Real volatility, Time time, Rate strike, const char* what = "volatility");

/// Base of every volatility structure: a term structure with a strike domain and a rule for option dates.
class VolatilityTermStructure : public TermStructure {
public:
    virtual BusinessDayConvention businessDayConvention() const { return convention_; }
    /// The reference date advanced by `tenor` on the structure's calendar, without the end-of-month rule.
    Date optionDateFromTenor(Period tenor) const;

    virtual Rate minStrike() const = 0;
    virtual Rate maxStrike() const = 0;

protected:
    /// For a structure that overrides `referenceDate`.
    explicit VolatilityTermStructure(BusinessDayConvention convention, const DayCounter& dayCounter = DayCounter());
    VolatilityTermStructure(Date referenceDate, const Calendar& calendar, BusinessDayConvention convention,
                            const DayCounter& dayCounter);
    VolatilityTermStructure(Natural settlementDays, const Calendar& calendar, BusinessDayConvention convention,
                            const DayCounter& dayCounter);

    /// Fails outside [`minStrike`, `maxStrike`] unless the caller or the structure allows extrapolation.
    void checkStrike(Rate strike, bool extrapolate) const;

private:
    BusinessDayConvention convention_;
};

} // namespace Zantor
