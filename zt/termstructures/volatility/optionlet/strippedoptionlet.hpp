#pragma once

#include "zt/patterns/lazyobject.hpp"
#include "zt/termstructures/volatility/quotesbystrike.hpp"
#include "zt/time/calendar.hpp"
#include "zt/time/daycounter.hpp"

namespace Zantor {

class IborIndex;

/// A table of caplet volatilities: for each optionlet, by increasing fixing date, ascending strikes with a Black
/// volatility for each. The vectors that it hands out are overwritten by the next calculation.
class StrippedOptionletBase : public LazyObject {
public:
    Size optionletCount() const { return table_.strikes.size(); }
    /// Optionlets count from 0.
    virtual const std::vector<Rate>& optionletStrikes(Size i) const;
    const std::vector<Volatility>& optionletVolatilities(Size i) const;

    const std::vector<Date>& optionletFixingDates() const;
    /// Measured from `settlementDays` business days after the evaluation date.
    const std::vector<Time>& optionletFixingTimes() const;
    /// The index's fixing for each fixing date.
    virtual std::vector<Rate> atmOptionletRates() const = 0;

    Natural settlementDays() const { return settlementDays_; }
    const Calendar& calendar() const { return calendar_; }
    BusinessDayConvention businessDayConvention() const { return convention_; }
    const DayCounter& dayCounter() const { return dayCounter_; }

protected:
    /// One entry for each optionlet.
    struct Table {
        Table() = default;
        /// The same strikes throughout; all else is still to be filled in.
        Table(Size count, const std::vector<Rate>& commonStrikes);

        std::vector<Date> fixingDates;
        std::vector<Time> fixingTimes;
        std::vector<std::vector<Rate>> strikes;
        std::vector<std::vector<Volatility>> volatilities;
    };

    /// Observes the evaluation date.
    StrippedOptionletBase(Natural settlementDays, Calendar calendar, BusinessDayConvention convention,
                          DayCounter dayCounter);

    /// Sets the fixing times from the fixing dates, as of the present evaluation date.
    void measureFixingTimes() const;

    mutable Table table_;

private:
    Natural settlementDays_;
    Calendar calendar_;
    BusinessDayConvention convention_;
    DayCounter dayCounter_;
};

/// Caplet volatilities that are quoted directly.
class StrippedOptionlet : public StrippedOptionletBase {
public:
    /// The dates must increase and lie after the evaluation date; `volatilities` has a row for each. It reads no quote.
    StrippedOptionlet(Natural settlementDays, const Calendar& calendar, BusinessDayConvention convention,
                      boost::shared_ptr<IborIndex> iborIndex, const std::vector<Date>& optionletDates,
                      std::vector<Rate> strikes, QuoteRows volatilities, const DayCounter& dayCounter);

    /// Worked out at every call; today's fixing is forecast.
    std::vector<Rate> atmOptionletRates() const override;

private:
    void performCalculations() const override;

    boost::shared_ptr<IborIndex> iborIndex_;
    QuotesByStrike quotes_;
};

} // namespace Zantor
