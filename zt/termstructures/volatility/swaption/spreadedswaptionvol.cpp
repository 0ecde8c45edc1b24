/*
 * Adds a quoted spread to the volatilities of another swaption structure. A single volatility is
 * summed when it is read, while a smile is the underlying section wrapped together with the
 * spread's handle, so neither path stores a number here.
 */
#include "zt/termstructures/volatility/swaption/spreadedswaptionvol.hpp"

#include "zt/termstructures/volatility/spreadedsmilesection.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

SpreadedSwaptionVolatility::SpreadedSwaptionVolatility(const Handle<SwaptionVolatilityStructure>& baseVol,
                                                       const Handle<Quote>& spread)
    : SwaptionVolatilityOverlay(baseVol, baseVol->businessDayConvention(), baseVol->dayCounter()), spread_(spread) {
    // A spread that moves changes each volatility read here, so it must be observed.
    registerWith(spread_);
}

Volatility SpreadedSwaptionVolatility::volatilityImpl(Time optionTime, Time swapLength, Rate strike) const {
    // Passing true lifts the underlying structure's range check, which could otherwise refuse a
    // point that this structure allows.
    const Volatility base = underlying()->volatility(optionTime, swapLength, strike, true);
    return base + spread_->value();
}

Volatility SpreadedSwaptionVolatility::volatilityImpl(Date optionDate, Period swapTenor, Rate strike) const {
    const Volatility base = underlying()->volatility(optionDate, swapTenor, strike, true);
    return base + spread_->value();
}

boost::shared_ptr<SmileSection> SpreadedSwaptionVolatility::smileSectionImpl(Time optionTime, Time swapLength) const {
    // The section is given the handle, not the spread's present value.
    return boost::make_shared<SpreadedSmileSection>(underlying()->smileSection(optionTime, swapLength, true), spread_);
}

boost::shared_ptr<SmileSection> SpreadedSwaptionVolatility::smileSectionImpl(Date optionDate, Period swapTenor) const {
    return boost::make_shared<SpreadedSmileSection>(underlying()->smileSection(optionDate, swapTenor, true), spread_);
}

} // namespace Zantor
