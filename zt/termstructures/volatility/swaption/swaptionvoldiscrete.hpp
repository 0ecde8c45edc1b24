#pragma once

#include "zt/patterns/lazyobject.hpp"
#include "zt/termstructures/volatility/optiongrid.hpp"
#include "zt/termstructures/volatility/quotesbystrike.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolstructure.hpp"

#include <vector>

namespace Zantor {

/// Base of the swaption volatilities quoted on a grid of option tenors, at least two, by swap tenors. Both must be
/// positive and increase strictly. The option dates and times follow the evaluation date; asking for them reads no
/// quote.
class SwaptionVolatilityDiscrete : public SwaptionVolatilityStructure, public LazyObject {
public:
    /// Its interpolations refer to its own grid.
    SwaptionVolatilityDiscrete(const SwaptionVolatilityDiscrete&) = delete;
    SwaptionVolatilityDiscrete& operator=(const SwaptionVolatilityDiscrete&) = delete;

    const std::vector<Period>& optionTenors() const { return options_.tenors(); }
    const std::vector<Date>& optionDates() const;
    const std::vector<Time>& optionTimes() const;
    const std::vector<Period>& swapTenors() const { return swapTenors_; }
    const std::vector<Time>& swapLengths() const { return swapLengths_; }

    /// Linear in the serial numbers of the option dates, also beyond them, and rounded down.
    Date optionDateFromTime(Time optionTime) const;

    /// Always notifies: an observer may hold dates, which take no calculation.
    void update() override;

protected:
    SwaptionVolatilityDiscrete(const std::vector<Period>& optionTenors, const std::vector<Period>& swapTenors,
                               Natural settlementDays, const Calendar& calendar, BusinessDayConvention convention,
                               const DayCounter& dayCounter);

    /// Recomputes the option dates and times, in place, if something has changed since.
    void refreshOptionDates() const;

private:
    mutable OptionGrid options_;
    std::vector<Period> swapTenors_;
    std::vector<Time> swapLengths_;
    mutable bool optionDatesAreStale_ = true;
};

} // namespace Zantor
