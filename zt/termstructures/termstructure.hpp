#pragma once

#include "zt/math/comparison.hpp"
#include "zt/math/interpolations/extrapolator.hpp"
#include "zt/patterns/observable.hpp"
#include "zt/time/calendar.hpp"
#include "zt/time/date.hpp"
#include "zt/time/daycounter.hpp"
#include "zt/time/keptfortoday.hpp"
#include "zt/types.hpp"

#include <cstdint>

namespace Zantor {

/// Base of every curve and surface: a reference date, fixed or following the evaluation date, and a day counter that
/// turns later dates into times.
class TermStructure : public Extrapolator, public virtual Observer, public virtual Observable {
public:
    virtual const DayCounter& dayCounter() const { return dayCounter_; }
    virtual const Calendar& calendar() const { return calendar_; }
    /// Fails unless the reference date follows the evaluation date.
    virtual Natural settlementDays() const;
    /// The date at which time is zero.
    virtual Date referenceDate() const;

    /// The last date for which the structure answers without extrapolation.
    virtual Date maxDate() const = 0;
    virtual Time maxTime() const;

    /// Negative for a date before the reference date.
    Time timeFromReference(Date date) const { return dayCounter().yearFraction(referenceDate(), date); }

    /// Invalidates the dates and notifies the observers.
    void update() override;

protected:
    /// For a structure that overrides `referenceDate`.
    explicit TermStructure(DayCounter dayCounter = DayCounter());
    TermStructure(Date referenceDate, Calendar calendar, DayCounter dayCounter);
    /// The reference date lies `settlementDays` business days after the evaluation date, and follows it.
    TermStructure(Natural settlementDays, Calendar calendar, DayCounter dayCounter);

    /// Whether the reference date follows the evaluation date.
    bool moving() const { return moving_; }
    /// The half of `update` that tells nobody, for a lazy structure that decides for itself when to notify. A
    /// structure that follows the evaluation date fails here where the date or a holiday has moved so that no
    /// reference date is left to it.
    void invalidateDates();
    /// Changes whenever the dates are invalidated, after which the reference date may change.
    std::uint64_t datesVersion() const { return datesVersion_; }

    /// Fail before the reference date, and past the end unless the caller or the structure allows extrapolation.
    void checkRange(Date date, bool extrapolate) const;
    void checkRange(Time t, bool extrapolate) const;
    /// Whether `t` lies past `maxTime`, beyond rounding.
    bool isPastMaxTime(Time t) const { return isPast(t, maxTime()); }
    /// Whether `t` lies past `end`, beyond rounding.
    static bool isPast(Time t, Time end) { return !(t <= end || closeToEither(t, end)); }

private:
    /// The last result of `maxTime` and the dates it was measured between.
    struct Span {
        Date from;
        Date to;
        Time length = nullReal;
    };

    /// Finds the reference date for the evaluation date as it is now, failing where there is none.
    void followToday() const;

    Calendar calendar_;
    DayCounter dayCounter_;
    Natural settlementDays_ = nullNatural;
    bool moving_ = false;
    mutable bool referenceDateIsStale_ = false;
    KeptForToday<> followed_; ///< Whether the reference date was found for the date and holidays as they are.
    mutable Date referenceDate_;
    mutable Span span_;
    std::uint64_t datesVersion_ = 0;
};

} // namespace Zantor
