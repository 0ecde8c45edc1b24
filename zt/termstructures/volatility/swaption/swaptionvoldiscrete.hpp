#pragma once

#include "zt/handle.hpp"
#include "zt/patterns/lazyobject.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolstructure.hpp"

#include <vector>

namespace Zantor {

/// Base of the swaption volatilities quoted on a grid of option tenors, at least two, by swap tenors. Both must be
/// positive and increase strictly. The option dates and times follow the evaluation date; asking for them reads no
/// quote.
class SwaptionVolatilityDiscrete : public SwaptionVolatilityStructure, public LazyObject {
public:
    /// Rows of quotes.
    using Quotes = std::vector<std::vector<Handle<Quote>>>;

    /// Its interpolations refer to its own grid.
    SwaptionVolatilityDiscrete(const SwaptionVolatilityDiscrete&) = delete;
    SwaptionVolatilityDiscrete& operator=(const SwaptionVolatilityDiscrete&) = delete;

    const std::vector<Period>& optionTenors() const { return optionTenors_; }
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
    void registerWithAll(const Quotes& quotes);

private:
    std::vector<Period> optionTenors_;
    std::vector<Period> swapTenors_;
    std::vector<Time> swapLengths_;
    mutable std::vector<Date> optionDates_;
    mutable std::vector<Time> optionTimes_;
    mutable bool optionDatesAreStale_ = true;
};

} // namespace Zantor
