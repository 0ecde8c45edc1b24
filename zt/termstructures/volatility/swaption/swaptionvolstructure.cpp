/*
 * Turns the public queries into checked calls of the virtual implementations. An option tenor
 * first becomes a date; then the limits are checked, the implementation is called, and a
 * volatility is checked once more on its way out. Variances are computed from the checked
 * volatilities. A derived class must supply the forms by times, and may override the forms by date
 * to receive the date and tenor unconverted.
 */
#include "zt/termstructures/volatility/swaption/swaptionvolstructure.hpp"

#include "zt/errors.hpp"

#include <cmath>

namespace Zantor {

namespace {

void requirePositive(Period swapTenor) {
    ZT_REQUIRE(swapTenor.length() > 0, "non-positive swap tenor (" << swapTenor << ") given");
}

} // namespace

Time SwaptionVolatilityStructure::swapLength(Period swapTenor) {
    requirePositive(swapTenor);
    // Days and weeks are refused because they make no fixed number of months.
    ZT_REQUIRE(swapTenor.units() == Months || swapTenor.units() == Years,
               "invalid Time Unit (" << swapTenor.units() << ") for swap length");
    // The divisors are floating-point so that 18 months give 1.5; an integer 12 would cut that to
    // 1.
    return swapTenor.length() / (swapTenor.units() == Months ? 12.0 : 1.0);
}

Time SwaptionVolatilityStructure::swapLength(Date start, Date end) {
    ZT_REQUIRE(start < end, "swap end date (" << end << ") must be greater than start (" << start << ")");
    // For example, 1826 days make 59.99 months, hence 60 and a length of 5. A swap of 15 days or
    // fewer rounds to 0, which checkSwapTenor then refuses.
    return std::round((end - start) / 365.25 * 12.0) / 12.0;
}

void SwaptionVolatilityStructure::checkSwapTenor(Period swapTenor, bool extrapolate) const {
    // Stands apart from the limit below, so extrapolation never lets a zero or negative tenor
    // through.
    requirePositive(swapTenor);
    // A tenor equal to the maximum passes. The structure's own extrapolation setting waives the
    // limit just as the argument does.
    ZT_REQUIRE(extrapolate || allowsExtrapolation() || !(maxSwapTenor() < swapTenor),
               "swap tenor (" << swapTenor << ") is past max tenor (" << maxSwapTenor() << ")");
}

void SwaptionVolatilityStructure::checkSwapTenor(Time length, bool extrapolate) const {
    // Written as a positive test so that a length that is not a number fails too.
    ZT_REQUIRE(length > 0.0, "non-positive swap length (" << length << ") given");
    // The limit is converted to years to compare like with like: under a maximum of ten years,
    // 10.0 passes and 10.01 does not.
    ZT_REQUIRE(extrapolate || allowsExtrapolation() || length <= swapLength(maxSwapTenor()),
               "swap tenor (" << length << ") is past max tenor (" << swapLength(maxSwapTenor()) << ")");
}

Volatility SwaptionVolatilityStructure::volatility(Period optionTenor, Period swapTenor, Rate strike,
                                                   bool extrapolate) const {
    return volatility(optionDateFromTenor(optionTenor), swapTenor, strike, extrapolate);
}

Volatility SwaptionVolatilityStructure::volatility(Date optionDate, Period swapTenor, Rate strike,
                                                   bool extrapolate) const {
    checkSwapTenor(swapTenor, extrapolate);
    checkRange(optionDate, extrapolate);
    checkStrike(strike, extrapolate);
    // Hands on the date and tenor as given, so that an override can work from them directly. The
    // time is needed only for the error message.
    return requireVolatility(volatilityImpl(optionDate, swapTenor, strike), timeFromReference(optionDate), strike);
}

Volatility SwaptionVolatilityStructure::volatility(Date optionDate, Time swapLength, Rate strike,
                                                   bool extrapolate) const {
    checkSwapTenor(swapLength, extrapolate);
    checkRange(optionDate, extrapolate);
    checkStrike(strike, extrapolate);
    // No implementation takes a date together with a length, so the date becomes a time here,
    // after the range check on the date itself.
    const Time optionTime = timeFromReference(optionDate);
    return requireVolatility(volatilityImpl(optionTime, swapLength, strike), optionTime, strike);
}

Volatility SwaptionVolatilityStructure::volatility(Time optionTime, Time swapLength, Rate strike,
                                                   bool extrapolate) const {
    checkSwapTenor(swapLength, extrapolate);
    checkRange(optionTime, extrapolate);
    checkStrike(strike, extrapolate);
    return requireVolatility(volatilityImpl(optionTime, swapLength, strike), optionTime, strike);
}

Real SwaptionVolatilityStructure::blackVariance(Period optionTenor, Period swapTenor, Rate strike,
                                                bool extrapolate) const {
    return blackVariance(optionDateFromTenor(optionTenor), swapTenor, strike, extrapolate);
}

Real SwaptionVolatilityStructure::blackVariance(Date optionDate, Period swapTenor, Rate strike,
                                                bool extrapolate) const {
    // Every check happens inside this call, so the variance needs none of its own. A volatility of
    // 0.2 over 2 years gives 0.08.
    const Volatility sigma = volatility(optionDate, swapTenor, strike, extrapolate);
    return timeFromReference(optionDate) * sigma * sigma;
}

Real SwaptionVolatilityStructure::blackVariance(Date optionDate, Time swapLength, Rate strike, bool extrapolate) const {
    const Volatility sigma = volatility(optionDate, swapLength, strike, extrapolate);
    return timeFromReference(optionDate) * sigma * sigma;
}

boost::shared_ptr<SmileSection> SwaptionVolatilityStructure::smileSection(Period optionTenor, Period swapTenor,
                                                                          bool extrapolate) const {
    return smileSection(optionDateFromTenor(optionTenor), swapTenor, extrapolate);
}

boost::shared_ptr<SmileSection> SwaptionVolatilityStructure::smileSection(Date optionDate, Period swapTenor,
                                                                          bool extrapolate) const {
    // There is no strike to check, and requireVolatility is not applied to the smile.
    checkSwapTenor(swapTenor, extrapolate);
    checkRange(optionDate, extrapolate);
    return smileSectionImpl(optionDate, swapTenor);
}

boost::shared_ptr<SmileSection> SwaptionVolatilityStructure::smileSection(Time optionTime, Time swapLength,
                                                                          bool extrapolate) const {
    checkSwapTenor(swapLength, extrapolate);
    checkRange(optionTime, extrapolate);
    return smileSectionImpl(optionTime, swapLength);
}

Volatility SwaptionVolatilityStructure::volatilityImpl(Date optionDate, Period swapTenor, Rate strike) const {
    // Converted in a statement of its own so that a bad swap tenor is reported before the option
    // date is looked at; the order in which arguments are evaluated is not fixed.
    const Time length = swapLength(swapTenor);
    return volatilityImpl(timeFromReference(optionDate), length, strike);
}

boost::shared_ptr<SmileSection> SwaptionVolatilityStructure::smileSectionImpl(Date optionDate, Period swapTenor) const {
    const Time length = swapLength(swapTenor);
    // Two times select the pure virtual overload, so this does not call itself. An override of
    // that overload that converts back to dates must override this one as well.
    return smileSectionImpl(timeFromReference(optionDate), length);
}

} // namespace Zantor
