/*
 * Declares a caplet volatility that is flat in time and strike, with limits so wide that negative
 * strikes and distant dates pass the base's checks. The base's public queries check first and then
 * reach the overrides here, which read the quote anew each time.
 */
#pragma once

#include "zt/handle.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/volatility/optionlet/optionletvolatilitystructure.hpp"

namespace Zantor {

/// One volatility for all dates and strikes. The reference date follows the evaluation date.
class ConstantOptionletVolatility : public OptionletVolatilityStructure {
public:
    ConstantOptionletVolatility(Natural settlementDays, const Calendar& calendar, BusinessDayConvention convention,
                                Handle<Quote> volatility, const DayCounter& dayCounter);
    ConstantOptionletVolatility(Natural settlementDays, const Calendar& calendar, BusinessDayConvention convention,
                                Volatility volatility, const DayCounter& dayCounter);

    Date maxDate() const override { return Date::maxDate(); }
    Rate minStrike() const override { return -maxReal; }
    Rate maxStrike() const override { return maxReal; }

private:
    using OptionletVolatilityStructure::volatilityImpl;
    // Date queries also arrive here, through the base's conversion to a time; the using
    // declaration above keeps that date form from being hidden by this override.
    Volatility volatilityImpl(Time, Rate) const override { return volatility_->value(); }
    boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime) const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Date optionDate) const override;

    Handle<Quote> volatility_;
};

} // namespace Zantor
