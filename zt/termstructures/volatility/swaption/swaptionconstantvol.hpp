#pragma once

#include "zt/handle.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolstructure.hpp"

namespace Zantor {

/// One volatility for all expiries and strikes, and for swaps of up to 100 years. The reference date follows the
/// evaluation date. A smile section is a snapshot, and has no at-the-money level.
class ConstantSwaptionVolatility : public SwaptionVolatilityStructure {
public:
    ConstantSwaptionVolatility(Natural settlementDays, const Calendar& calendar, BusinessDayConvention convention,
                               const Handle<Quote>& volatility, const DayCounter& dayCounter);

    Date maxDate() const override { return Date::maxDate(); }
    Period maxSwapTenor() const override { return 100 * Years; }
    Rate minStrike() const override { return -maxReal; }
    Rate maxStrike() const override { return maxReal; }

private:
    Volatility volatilityImpl(Time, Time, Rate) const override { return volatility_->value(); }
    Volatility volatilityImpl(Date, Period, Rate) const override { return volatility_->value(); }
    boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime, Time) const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Date optionDate, Period) const override;

    Handle<Quote> volatility_;
};

} // namespace Zantor
