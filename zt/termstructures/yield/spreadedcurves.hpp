#pragma once

#include "zt/termstructures/underlying.hpp"
#include "zt/termstructures/yield/zeroyieldstructure.hpp"

namespace Zantor {

/// Another curve with a spread added to its zero rates, in the given compounding. Dates and conventions are the other
/// curve's; permission to extrapolate is not. Nothing is cached, and the handles may be empty until the first query.
class ZeroSpreadedTermStructure : public ZeroYieldStructure {
public:
    ZeroSpreadedTermStructure(const Handle<YieldTermStructure>& baseCurve, const Handle<Quote>& spread,
                              Compounding compounding, Frequency frequency);

    const DayCounter& dayCounter() const override { return baseCurve_->dayCounter(); }
    const Calendar& calendar() const override { return baseCurve_->calendar(); }
    Natural settlementDays() const override { return baseCurve_->settlementDays(); }
    Date referenceDate() const override { return baseCurve_->referenceDate(); }
    Date maxDate() const override { return baseCurve_->maxDate(); }
    Time maxTime() const override { return baseCurve_->maxTime(); }

protected:
    Rate zeroYieldImpl(Time t) const override;

private:
    Underlying<YieldTermStructure> baseCurve_;
    Handle<Quote> spread_;
    Compounding compounding_;
    Frequency frequency_;
};

/// Another curve with a spread added to its instantaneous forward rates, and thereby to its continuous zero rates.
class ForwardSpreadedTermStructure : public ZeroSpreadedTermStructure {
public:
    ForwardSpreadedTermStructure(const Handle<YieldTermStructure>& baseCurve, const Handle<Quote>& spread)
        : ZeroSpreadedTermStructure(baseCurve, spread, Continuous, NoFrequency) {}
};

} // namespace Zantor
