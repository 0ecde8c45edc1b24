#pragma once

#include "zt/currency.hpp"
#include "zt/indexes/index.hpp"
#include "zt/time/daycounter.hpp"
#include "zt/time/period.hpp"

namespace Zantor {

/// A rate for a tenor, fixed some business days before the period it covers. It observes the evaluation date.
class InterestRateIndex : public Index {
public:
    const std::string& familyName() const { return familyName_; }
    /// Normalized: 12 months are one year, 14 days two weeks.
    Period tenor() const { return tenor_; }
    Natural fixingDays() const { return fixingDays_; }
    const Currency& currency() const { return currency_; }
    const DayCounter& dayCounter() const { return dayCounter_; }

    /// Stored before the evaluation date, where a missing fixing fails, and forecast after it. On that date itself the
    /// forecast stands in for a missing fixing, unless the settings enforce today's historic fixings.
    Rate fixing(Date fixingDate, bool forecastTodaysFixing = false) const override;
    /// The stored fixing, or the null real. Fails on a date that is no fixing date.
    Rate pastFixing(Date fixingDate) const;
    /// The stored fixing, whatever the evaluation date: what `fixing` gives on that date when today's historic
    /// fixings are enforced, failing as it does.
    Rate storedFixing(Date fixingDate) const;
    virtual Rate forecastFixing(Date fixingDate) const = 0;

    Date fixingDate(Date valueDate) const;
    /// The day on which an instrument on the index laid out from today is dealt: the evaluation date, or the next
    /// business day of the fixing calendar when it is none. A spot date counted from it on the fixing calendar fixes on
    /// or after today, on a weekend or holiday too; on a business day it is today.
    Date dealingDate() const;
    /// The first day from `start` from which a leg on the index, whose periods start on business days of `calendar`
    /// under `convention`, first fixes on or after today: `start` wherever it does. A leg on a calendar that is open
    /// where the fixing calendar is closed can otherwise fix on a day before the one on which it is dealt, for which
    /// no fixing is stored; one counted from the dealing date on the fixing calendar never does.
    Date startFixingFromToday(Date start, const Calendar& calendar, BusinessDayConvention convention) const;
    /// The start of the period. Fails on a date that is no fixing date.
    virtual Date valueDate(Date fixingDate) const;
    virtual Date maturityDate(Date valueDate) const = 0;

protected:
    /// Unless `name` is given the index is named after family, tenor and day counter: "Euribor6M Actual/360". The
    /// tenor must be positive.
    InterestRateIndex(std::string familyName, Period tenor, Natural fixingDays, Currency currency,
                      const Calendar& fixingCalendar, DayCounter dayCounter, const std::string& name = {});

    void checkFixingDate(Date fixingDate) const;

private:
    [[noreturn]] void failMissingFixing(Date fixingDate) const;

    std::string familyName_;
    Period tenor_;
    Natural fixingDays_;
    Currency currency_;
    DayCounter dayCounter_;
};

} // namespace Zantor
