#pragma once

#include "zt/termstructures/curvejumps.hpp"
#include "zt/termstructures/termstructure.hpp"

namespace Zantor {

/// A credit curve. A derived class supplies the survival probability and the default density at a time.
///
/// A jump multiplies the survival probabilities after its date, even if that date is not after the reference date.
/// Jumps are taken in the order given, up to the first that lies too late; the density ignores them.
class DefaultProbabilityTermStructure : public TermStructure {
public:
    Probability survivalProbability(Time t, bool extrapolate = false) const;
    Probability survivalProbability(Date date, bool extrapolate = false) const {
        return survivalProbability(timeFromReference(date), extrapolate);
    }

    Probability defaultProbability(Date date, bool extrapolate = false) const {
        return 1.0 - survivalProbability(date, extrapolate);
    }
    /// The probability of a default in (d1, d2]. Only `d1` may lie before the reference date.
    Probability defaultProbability(Date d1, Date d2, bool extrapolate = false) const;

    Real defaultDensity(Time t, bool extrapolate = false) const;

    /// The default density over the survival probability; 0 where nobody survives.
    Rate hazardRate(Time t, bool extrapolate = false) const;
    Rate hazardRate(Date date, bool extrapolate = false) const {
        return hazardRate(timeFromReference(date), extrapolate);
    }

protected:
    DefaultProbabilityTermStructure(Date referenceDate, const Calendar& calendar, const DayCounter& dayCounter,
                                    std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {});
    DefaultProbabilityTermStructure(Natural settlementDays, const Calendar& calendar, const DayCounter& dayCounter,
                                    std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {});

    /// Both without jumps, at a time that has passed the range check.
    virtual Probability survivalProbabilityImpl(Time t) const = 0;
    virtual Real defaultDensityImpl(Time t) const = 0;

private:
    CurveJumps jumps_;
};

} // namespace Zantor
