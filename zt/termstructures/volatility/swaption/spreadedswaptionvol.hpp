#pragma once

#include "zt/quotes/quote.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvoloverlay.hpp"

namespace Zantor {

/// Another structure, to which the handle must be linked already, plus a quoted spread. It has that structure's ranges,
/// but its own extrapolation flag decides whether they hold.
class SpreadedSwaptionVolatility : public SwaptionVolatilityOverlay<SwaptionVolatilityStructure> {
public:
    SpreadedSwaptionVolatility(const Handle<SwaptionVolatilityStructure>& baseVol, const Handle<Quote>& spread);

    Rate minStrike() const override { return underlying()->minStrike(); }
    Rate maxStrike() const override { return underlying()->maxStrike(); }

private:
    Volatility volatilityImpl(Time optionTime, Time swapLength, Rate strike) const override;
    Volatility volatilityImpl(Date optionDate, Period swapTenor, Rate strike) const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime, Time swapLength) const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Date optionDate, Period swapTenor) const override;

    Handle<Quote> spread_;
};

} // namespace Zantor
