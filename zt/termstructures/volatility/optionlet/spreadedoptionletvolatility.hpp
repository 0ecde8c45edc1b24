#pragma once

#include "zt/quotes/quote.hpp"
#include "zt/termstructures/underlying.hpp"
#include "zt/termstructures/volatility/optionlet/optionletvolatilitystructure.hpp"

namespace Zantor {

/// Another structure plus a quoted spread, even where the sum is negative. It has that structure's ranges, but its own
/// extrapolation flag decides whether they hold. Nothing is cached, and the handles may be empty until the first query.
class SpreadedOptionletVolatility : public OptionletVolatilityStructure {
public:
    SpreadedOptionletVolatility(const Handle<OptionletVolatilityStructure>& base, const Handle<Quote>& spread);

    const DayCounter& dayCounter() const override { return base_->dayCounter(); }
    const Calendar& calendar() const override { return base_->calendar(); }
    Natural settlementDays() const override { return base_->settlementDays(); }
    BusinessDayConvention businessDayConvention() const override { return base_->businessDayConvention(); }
    Date referenceDate() const override { return base_->referenceDate(); }
    Date maxDate() const override { return base_->maxDate(); }
    Time maxTime() const override { return base_->maxTime(); }
    Rate minStrike() const override { return base_->minStrike(); }
    Rate maxStrike() const override { return base_->maxStrike(); }

private:
    using OptionletVolatilityStructure::volatilityImpl;
    Volatility volatilityImpl(Time optionTime, Rate strike) const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime) const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Date optionDate) const override;

    Underlying<OptionletVolatilityStructure> base_;
    Handle<Quote> spread_;
};

} // namespace Zantor
