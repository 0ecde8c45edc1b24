/*
 * Adds the spread's value to the base's answer at each query, and wraps the base's smile section
 * in one that takes the spread. The base is asked with extrapolation on, because the public
 * queries have already checked the ranges under this structure's own flag.
 */
#include "zt/termstructures/volatility/optionlet/spreadedoptionletvolatility.hpp"

#include "zt/termstructures/volatility/spreadedsmilesection.hpp"

namespace Zantor {

// Following merely fills the parameter: businessDayConvention() is overridden to ask the base.
SpreadedOptionletVolatility::SpreadedOptionletVolatility(const Handle<OptionletVolatilityStructure>& base,
                                                         const Handle<Quote>& spread)
    : OptionletVolatilityStructure(Following), base_(base), spread_(spread) {
    registerWith(base);
    registerWith(spread_);
}

Volatility SpreadedOptionletVolatility::volatilityImpl(Time optionTime, Rate strike) const {
    return base_->volatility(optionTime, strike, true) + spread_->value();
}

boost::shared_ptr<SmileSection> SpreadedOptionletVolatility::smileSectionImpl(Time optionTime) const {
    return boost::make_shared<SpreadedSmileSection>(base_->smileSection(optionTime, true), spread_);
}

boost::shared_ptr<SmileSection> SpreadedOptionletVolatility::smileSectionImpl(Date optionDate) const {
    return boost::make_shared<SpreadedSmileSection>(base_->smileSection(optionDate, true), spread_);
}

} // namespace Zantor
