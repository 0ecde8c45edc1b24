#pragma once

#include "zt/handle.hpp"
#include "zt/interestrate.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/curvejumps.hpp"
#include "zt/termstructures/termstructure.hpp"

#include <vector>

namespace Zantor {

/// An interest-rate curve. A derived class supplies the discount factor at a time; every rate follows from it.
///
/// A jump multiplies the discount factors after its date, unless that date is not after the reference date.
class YieldTermStructure : public TermStructure {
public:
    DiscountFactor discount(Time t, bool extrapolate = false) const;
    DiscountFactor discount(Date date, bool extrapolate = false) const {
        return discount(timeFromReference(date), extrapolate);
    }

    /// At the reference date, or time zero, this is the instantaneous rate. The forms that take times use the curve's
    /// own day counter.
    InterestRate zeroRate(Date date, const DayCounter& resultDayCounter, Compounding compounding,
                          Frequency frequency = Annual, bool extrapolate = false) const;
    InterestRate zeroRate(Time t, Compounding compounding, Frequency frequency = Annual,
                          bool extrapolate = false) const;

    /// Equal ends give the instantaneous forward rate; ends in the wrong order fail.
    InterestRate forwardRate(Date d1, Date d2, const DayCounter& resultDayCounter, Compounding compounding,
                             Frequency frequency = Annual, bool extrapolate = false) const;
    /// The end date is not adjusted to a business day.
    InterestRate forwardRate(Date date, Period period, const DayCounter& resultDayCounter, Compounding compounding,
                             Frequency frequency = Annual, bool extrapolate = false) const;
    InterestRate forwardRate(Time t1, Time t2, Compounding compounding, Frequency frequency = Annual,
                             bool extrapolate = false) const;

    const std::vector<Date>& jumpDates() const { return jumps_.dates(); }
    /// Always measured from the current reference date.
    const std::vector<Time>& jumpTimes() const { return jumps_.times(*this); }

protected:
    explicit YieldTermStructure(const DayCounter& dayCounter = DayCounter(), std::vector<Handle<Quote>> jumps = {},
                                std::vector<Date> jumpDates = {});
    YieldTermStructure(Date referenceDate, const Calendar& calendar, const DayCounter& dayCounter,
                       std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {});
    YieldTermStructure(Natural settlementDays, const Calendar& calendar, const DayCounter& dayCounter,
                       std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {});

    /// The discount factor without jumps, at a time that has passed the range check.
    virtual DiscountFactor discountImpl(Time t) const = 0;

private:
    Real jumpFactor(Time t) const;
    /// The growth over the short step that starts at `start`.
    Real instantaneousGrowth(Time start) const;

    CurveJumps jumps_;
};

} // namespace Zantor
