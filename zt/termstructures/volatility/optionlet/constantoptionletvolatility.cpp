/*
 * Answers queries with the one value held by a quote, whatever the date and strike. The
 * constructor that takes a plain number wraps it in a quote and delegates, so both forms end in
 * the same observed handle. Smile sections are built flat from the quote's value at the moment of
 * the call, hence a later change shows only in sections asked for afterwards.
 */
#include "zt/termstructures/volatility/optionlet/constantoptionletvolatility.hpp"

#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

ConstantOptionletVolatility::ConstantOptionletVolatility(Natural settlementDays, const Calendar& calendar,
                                                         BusinessDayConvention convention, Handle<Quote> volatility,
                                                         const DayCounter& dayCounter)
    : OptionletVolatilityStructure(settlementDays, calendar, convention, dayCounter),
      volatility_(std::move(volatility)) {
    // The parameter has been moved from by now, so the member is the one to observe.
    registerWith(volatility_);
}

ConstantOptionletVolatility::ConstantOptionletVolatility(Natural settlementDays, const Calendar& calendar,
                                                         BusinessDayConvention convention, Volatility volatility,
                                                         const DayCounter& dayCounter)
    : ConstantOptionletVolatility(settlementDays, calendar, convention, makeQuoteHandle(volatility), dayCounter) {}

boost::shared_ptr<SmileSection> ConstantOptionletVolatility::smileSectionImpl(Time optionTime) const {
    return boost::make_shared<FlatSmileSection>(optionTime, volatility_->value(), dayCounter());
}

boost::shared_ptr<SmileSection> ConstantOptionletVolatility::smileSectionImpl(Date optionDate) const {
    return boost::make_shared<FlatSmileSection>(optionDate, volatility_->value(), dayCounter(), referenceDate());
}

} // namespace Zantor
