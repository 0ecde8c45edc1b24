/*
 * Holds the quotes of a swaption cube and turns them into strikes and volatilities, leaving the
 * smile itself to a derived class. The at-the-money strike comes from a swap index, the
 * at-the-money volatility is read at that strike, and a quoted spread is added on top. Forward
 * rates are cached until the next notification.
 */
#include "zt/termstructures/volatility/swaption/swaptionvolcube.hpp"

#include "zt/errors.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"

namespace Zantor {

SwaptionVolatilityCube::SwaptionVolatilityCube(const SwaptionCubeMarket& market)
    : SwaptionVolatilityOverlay(market.atmVol, market.optionTenors, market.swapTenors, Natural{0},
                                market.atmVol->calendar(), market.atmVol->businessDayConvention(),
                                market.atmVol->dayCounter()),
      strikeSpreads_(market.strikeSpreads), volSpreads_(market.volSpreads), swapIndexBase_(market.swapIndexBase),
      shortSwapIndexBase_(market.shortSwapIndexBase) {
    validateStrikeSpreads(strikeSpreads_);
    ZT_REQUIRE(!volSpreads_.empty(), "empty vol spreads matrix");
    checkShape(volSpreads_, strikeSpreads_.size(), "strikes");
    // The short index's tenor is the border between the two indexes, so it must lie strictly below
    // the other one.
    ZT_REQUIRE(shortSwapIndexBase_->tenor() < swapIndexBase_->tenor(),
               "short index tenor (" << shortSwapIndexBase_->tenor() << ") is not less than index tenor ("
                                     << swapIndexBase_->tenor() << ")");

    registerWith(swapIndexBase_);
    registerWith(shortSwapIndexBase_);
    observeQuotes(*this, volSpreads_);
}

void SwaptionVolatilityCube::checkShape(const QuoteRows& quotes, Size columns, const char* what) const {
    // The tenors come from the base class, which is complete before the constructor calls this.
    const Size points = optionTenors().size() * swapTenors().size();
    ZT_REQUIRE(quotes.size() == points, "mismatch between number of option tenors * swap tenors ("
                                            << points << ") and number of rows (" << quotes.size() << ")");
    requireColumns(quotes, columns, what);
}

void SwaptionVolatilityCube::update() {
    // Cleared before the base class reacts, so that nothing it sets off can find an outdated
    // forward.
    forwards_.clear();
    SwaptionVolatilityDiscrete::update();
}

Rate SwaptionVolatilityCube::atmStrike(Date optionDate, Period swapTenor) const {
    // The key holds length and unit apart, so 12 months and 1 year get separate entries.
    const std::tuple key(optionDate, swapTenor.length(), swapTenor.units());
    if (const auto known = forwards_.find(key); known != forwards_.end())
        return known->second;

    // A swap exactly as long as the short index uses the short index. If that is 2 years, a 2-year
    // swap takes it and a 3-year swap takes the other.
    const SwapIndex& base = shortSwapIndexBase_->tenor() < swapTenor ? *swapIndexBase_ : *shortSwapIndexBase_;
    const Rate rate = base.clone(swapTenor)->fixing(optionDate);
    // Up to today the rate may be a stored fixing of an index that the cube does not observe.
    if (optionDate > evaluationDate())
        forwards_.emplace(key, rate);
    return rate;
}

Rate SwaptionVolatilityCube::atmStrike(Period optionTenor, Period swapTenor) const {
    return atmStrike(optionDateFromTenor(optionTenor), swapTenor);
}

// The cube reads its at-the-money structure past that one's range whatever that one allows its own readers: the
// cube's own range is checked where the cube is read.
Volatility SwaptionVolatilityCube::atmVolatility(Date optionDate, Period swapTenor) const {
    return underlying()->volatility(optionDate, swapTenor, atmStrike(optionDate, swapTenor), true);
}

Spread SwaptionVolatilityCube::volSpread(Size option, Size swap, Size strike) const {
    // With three swap tenors, option 1 and swap 2 are found in row 1 * 3 + 2 = 5, counted from
    // zero.
    return volSpreads_[option * swapTenors().size() + swap][strike]->value();
}

Volatility SwaptionVolatilityCube::quotedVolatility(Size option, Size swap, Size strike, Volatility atTheMoney) const {
    const Spread spread = volSpread(option, swap, strike);
    const Volatility volatility = atTheMoney + spread;
    // Row and column are reported counting from one. A sum of exactly zero passes.
    ZT_REQUIRE(volatility >= 0.0, "vol spread (" << spread << ") in row " << option * swapTenors().size() + swap + 1
                                                 << ", column " << strike + 1 << " leaves a negative volatility ("
                                                 << volatility << ") over the at-the-money " << atTheMoney);
    return volatility;
}

Volatility SwaptionVolatilityCube::volatilityImpl(Time optionTime, Time swapLength, Rate strike) const {
    // Going through the smile section makes a single volatility agree with the smile at the same
    // point.
    return smileSectionImpl(optionTime, swapLength)->volatility(strike);
}

Volatility SwaptionVolatilityCube::volatilityImpl(Date optionDate, Period swapTenor, Rate strike) const {
    return smileSectionImpl(optionDate, swapTenor)->volatility(strike);
}

} // namespace Zantor
