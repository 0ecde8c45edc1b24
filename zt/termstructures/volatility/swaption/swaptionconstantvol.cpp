/*
 * Serves one quoted volatility whatever the expiry, swap length or strike. The quote is read on
 * each request, so nothing is cached, and a smile section is built flat at the level found then.
 */
#include "zt/termstructures/volatility/swaption/swaptionconstantvol.hpp"

#include "zt/termstructures/volatility/smilesection.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

ConstantSwaptionVolatility::ConstantSwaptionVolatility(Natural settlementDays, const Calendar& calendar,
                                                       BusinessDayConvention convention,
                                                       const Handle<Quote>& volatility, const DayCounter& dayCounter)
    : SwaptionVolatilityStructure(settlementDays, calendar, convention, dayCounter), volatility_(volatility) {
    // Observers must hear of a new quote, as it changes each answer.
    registerWith(volatility_);
}

boost::shared_ptr<SmileSection> ConstantSwaptionVolatility::smileSectionImpl(Time optionTime, Time) const {
    return boost::make_shared<FlatSmileSection>(optionTime, volatility_->value(), dayCounter());
}

boost::shared_ptr<SmileSection> ConstantSwaptionVolatility::smileSectionImpl(Date optionDate, Period) const {
    // A date alone gives no expiry time, so the reference date goes along.
    return boost::make_shared<FlatSmileSection>(optionDate, volatility_->value(), dayCounter(), referenceDate());
}

} // namespace Zantor
