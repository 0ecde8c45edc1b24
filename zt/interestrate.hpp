#pragma once

#include "zt/compounding.hpp"
#include "zt/time/date.hpp"
#include "zt/time/daycounter.hpp"
#include "zt/time/period.hpp"
#include "zt/types.hpp"

namespace Zantor {

/// A rate with the conventions that give it a meaning. The forms that take two dates fail when the first is the later
/// one, and hand the reference period to the day counter.
class InterestRate {
public:
    /// The null rate, which fails when asked for a factor.
    InterestRate() = default;
    /// The two compounded rules refuse `Once` and `NoFrequency`; the other two ignore the frequency.
    InterestRate(Rate rate, DayCounter dayCounter, Compounding compounding, Frequency frequency);

    /// The checks of a rate that users give: those of the constructor, and under the two compounded rules a growth
    /// factor 1 + r/f over each period that is positive. A simple or continuous rate of any size passes. `name` is the
    /// rate's name in the message.
    static void check(Rate rate, Compounding compounding, Frequency frequency, const char* name);
    /// Those of the constructor alone: a frequency that the compounded rules can use.
    static void checkConventions(Compounding compounding, Frequency frequency);
    /// That of the rate alone: its growth factor, where the conventions pass `checkConventions`; a rate under
    /// conventions that do not passes.
    static void checkGrowth(Rate rate, Compounding compounding, Frequency frequency, const char* name);

    Rate rate() const { return rate_; }
    const DayCounter& dayCounter() const { return dayCounter_; }
    Compounding compounding() const { return compounding_; }
    /// `NoFrequency` for a simple or continuous rate.
    Frequency frequency() const { return frequency_; }

    /// What one unit grows to. Fails on a negative time.
    Real compoundFactor(Time t) const;
    Real compoundFactor(Date d1, Date d2, Date refStart = Date(), Date refEnd = Date()) const;

    /// One over the compound factor, which must be positive: a simple rate fails where 1 + r·t is not.
    DiscountFactor discountFactor(Time t) const;
    DiscountFactor discountFactor(Date d1, Date d2, Date refStart = Date(), Date refEnd = Date()) const;

    /// The rate that grows one unit to `compound`, which must be positive. The time may be zero only for a factor of 1.
    static InterestRate impliedRate(Real compound, const DayCounter& dayCounter, Compounding compounding,
                                    Frequency frequency, Time t);
    static InterestRate impliedRate(Real compound, const DayCounter& dayCounter, Compounding compounding,
                                    Frequency frequency, Date d1, Date d2, Date refStart = Date(),
                                    Date refEnd = Date());

    /// The rate with the same growth between the dates under other conventions.
    InterestRate equivalentRate(const DayCounter& dayCounter, Compounding compounding, Frequency frequency, Date d1,
                                Date d2, Date refStart = Date(), Date refEnd = Date()) const;

private:
    Rate rate_ = nullReal;
    DayCounter dayCounter_;
    Compounding compounding_ = Simple;
    Frequency frequency_ = NoFrequency;
};

} // namespace Zantor
