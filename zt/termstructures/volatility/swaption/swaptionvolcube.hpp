#pragma once

#include "zt/termstructures/volatility/swaption/swaptionvoldiscrete.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvoloverlay.hpp"

#include <map>
#include <tuple>

namespace Zantor {

class SwapIndex;

/// The market of a swaption volatility cube: at-the-money volatilities, and spreads over them away from the money.
struct SwaptionCubeMarket {
    /// Must be linked. Building a cube switches extrapolation on in this structure, for all its users.
    Handle<SwaptionVolatilityStructure> atmVol;
    std::vector<Period> optionTenors;
    std::vector<Period> swapTenors;
    /// Offsets from the at-the-money strike: at least two, strictly increasing.
    std::vector<Spread> strikeSpreads;
    /// A row for each option and swap tenor, the *swap* tenor running fastest; a column for each strike spread.
    QuoteRows volSpreads;
    /// They give the conventions of the swaps longer than the short index's tenor, and of the others.
    boost::shared_ptr<SwapIndex> swapIndexBase;
    boost::shared_ptr<SwapIndex> shortSwapIndexBase;
};

/// Base of the swaption volatilities with a smile. Dates and ranges are those of the at-the-money structure; strikes
/// range over [0, 1]. Smile sections are snapshots.
class SwaptionVolatilityCube : public SwaptionVolatilityOverlay<SwaptionVolatilityDiscrete> {
public:
    Rate minStrike() const override { return 0.0; }
    Rate maxStrike() const override { return 1.0; }

    /// The forward swap rate, or the stored fixing for a date in the past.
    Rate atmStrike(Date optionDate, Period swapTenor) const;
    Rate atmStrike(Period optionTenor, Period swapTenor) const;

    const Handle<SwaptionVolatilityStructure>& atmVol() const { return underlying().handle(); }
    const std::vector<Spread>& strikeSpreads() const { return strikeSpreads_; }

    void update() override;

protected:
    explicit SwaptionVolatilityCube(const SwaptionCubeMarket& market);

    /// The at-the-money structure's volatility at the at-the-money strike.
    Volatility atmVolatility(Date optionDate, Period swapTenor) const;
    /// The quote for the given positions among the option tenors, swap tenors and strike spreads.
    Spread volSpread(Size option, Size swap, Size strike) const;
    /// The volatility quoted at that position: `atTheMoney`, the node's at-the-money volatility, plus its spread. Fails
    /// when that is negative, naming the spread by its row and column among the quotes.
    Volatility quotedVolatility(Size option, Size swap, Size strike, Volatility atTheMoney) const;

    /// Fails unless `quotes` has a row for each option and swap tenor, of `columns` quotes of the kind `what`.
    void checkShape(const QuoteRows& quotes, Size columns, const char* what) const;

private:
    Volatility volatilityImpl(Time optionTime, Time swapLength, Rate strike) const override;
    Volatility volatilityImpl(Date optionDate, Period swapTenor, Rate strike) const override;

    std::vector<Spread> strikeSpreads_;
    QuoteRows volSpreads_;
    boost::shared_ptr<SwapIndex> swapIndexBase_;
    boost::shared_ptr<SwapIndex> shortSwapIndexBase_;
    /// The forward swap rates found since the last notification: each takes building a swap.
    mutable std::map<std::tuple<Date, Integer, TimeUnit>, Rate> forwards_;
};

} // namespace Zantor
