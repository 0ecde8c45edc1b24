/*
 * Puts the checks in front of the queries and leaves the figures to the virtual volatilityImpl and
 * smileSectionImpl. Tenors become dates first; dates and times are checked as they come, and the
 * implementation turns a date into a time only in the default date forms, which a derived class
 * may override. Volatilities pass through requireVolatility on the way out.
 */
#include "zt/termstructures/volatility/optionlet/optionletvolatilitystructure.hpp"

namespace Zantor {

Volatility OptionletVolatilityStructure::volatility(Period optionTenor, Rate strike, bool extrapolate) const {
    return volatility(optionDateFromTenor(optionTenor), strike, extrapolate);
}

Volatility OptionletVolatilityStructure::volatility(Date optionDate, Rate strike, bool extrapolate) const {
    checkRange(optionDate, extrapolate);
    checkStrike(strike, extrapolate);
    return requireVolatility(volatilityImpl(optionDate, strike), timeFromReference(optionDate), strike);
}

Volatility OptionletVolatilityStructure::volatility(Time optionTime, Rate strike, bool extrapolate) const {
    checkRange(optionTime, extrapolate);
    checkStrike(strike, extrapolate);
    return requireVolatility(volatilityImpl(optionTime, strike), optionTime, strike);
}

Real OptionletVolatilityStructure::blackVariance(Period optionTenor, Rate strike, bool extrapolate) const {
    return blackVariance(optionDateFromTenor(optionTenor), strike, extrapolate);
}

Real OptionletVolatilityStructure::blackVariance(Date optionDate, Rate strike, bool extrapolate) const {
    // Inherits the checks of volatility(): 0.2 at two years gives 2 · 0.04 = 0.08.
    const Volatility sigma = volatility(optionDate, strike, extrapolate);
    return timeFromReference(optionDate) * sigma * sigma;
}

boost::shared_ptr<SmileSection> OptionletVolatilityStructure::smileSection(Date optionDate, bool extrapolate) const {
    // No strike takes part, so only the date is checked here.
    checkRange(optionDate, extrapolate);
    return smileSectionImpl(optionDate);
}

boost::shared_ptr<SmileSection> OptionletVolatilityStructure::smileSection(Time optionTime, bool extrapolate) const {
    checkRange(optionTime, extrapolate);
    return smileSectionImpl(optionTime);
}

Volatility OptionletVolatilityStructure::volatilityImpl(Date optionDate, Rate strike) const {
    // Dispatches to the derived class's time form, so one override serves both.
    return volatilityImpl(timeFromReference(optionDate), strike);
}

boost::shared_ptr<SmileSection> OptionletVolatilityStructure::smileSectionImpl(Date optionDate) const {
    return smileSectionImpl(timeFromReference(optionDate));
}

} // namespace Zantor
