/*
 * Answers a smile query by adding interpolated volatility spreads to the at-the-money volatility
 * of the queried point. Each calculation checks the quotes, then fills one spread matrix and
 * builds one interpolator for each strike spread. The smile query by date calls calculate() before
 * it reads these; the query by times is first turned into a date and a tenor in months and then
 * takes the same path.
 */
#include "zt/termstructures/volatility/swaption/swaptionvolcube2.hpp"

#include "zt/errors.hpp"
#include "zt/termstructures/volatility/interpolatedsmilesection.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <boost/make_shared.hpp>

#include <cmath>

namespace Zantor {

SwaptionVolCube2::SwaptionVolCube2(const SwaptionCubeMarket& market)
    : SwaptionVolatilityCube(market),
      volSpreadsMatrix_(strikeSpreads().size(), Matrix(optionTenors().size(), swapTenors().size())) {}

void SwaptionVolCube2::performCalculations() const {
    // The quoted points must be volatilities, whatever the spreads between them give.
    for (Size option = 0; option < optionTenors().size(); ++option)
        for (Size swap = 0; swap < swapTenors().size(); ++swap) {
            const Volatility atTheMoney = atmVolatility(optionDates()[option], swapTenors()[swap]);
            for (Size strike = 0; strike < strikeSpreads().size(); ++strike)
                quotedVolatility(option, swap, strike, atTheMoney);
        }

    // Cleared so that interpolator i still belongs to strike spread i after a recalculation,
    // instead of new ones piling up behind the old.
    volSpreadsInterpolator_.clear();
    for (Size strike = 0; strike < volSpreadsMatrix_.size(); ++strike) {
        Matrix& spreads = volSpreadsMatrix_[strike];
        for (Size option = 0; option < spreads.rows(); ++option)
            for (Size swap = 0; swap < spreads.columns(); ++swap)
                spreads[option][swap] = volSpread(option, swap, strike);
        volSpreadsInterpolator_.push_back(BilinearInterpolation(swapLengths(), optionTimes(), spreads));
    }
}

boost::shared_ptr<SmileSection> SwaptionVolCube2::smileSectionImpl(Time optionTime, Time swapLength) const {
    // Rounds to the nearest month: 0.5 gives 6 months, while 0.04 gives 0.48 and so 0 months,
    // which swapLength refuses.
    const Real months = std::round(12.0 * swapLength);
    // Must come before the cast, because converting a floating-point value outside the integer's
    // range is undefined.
    ZT_REQUIRE(months < nullInteger, "swap length (" << swapLength << ") is too long");
    // The date form has to be overridden as well: the inherited one converts back to times, and
    // the two would call each other without end.
    return smileSectionImpl(optionDateFromTime(optionTime), static_cast<Integer>(months) * Months);
}

boost::shared_ptr<SmileSection> SwaptionVolCube2::smileSectionImpl(Date optionDate, Period swapTenor) const {
    calculate();
    const Rate forward = atmStrike(optionDate, swapTenor);
    const Volatility atTheMoney = atmVolatility(optionDate, swapTenor);
    const Time optionTime = timeFromReference(optionDate);
    const Time length = swapLength(swapTenor);

    std::vector<Rate> strikes(strikeSpreads().size());
    std::vector<Real> stdDevs(strikes.size());
    for (Size i = 0; i < strikes.size(); ++i) {
        strikes[i] = forward + strikeSpreads()[i];
        // Swap length comes first, as in the interpolator's construction. With an option time of
        // 4, 0.20 at the money and a spread of 0.01, the result is 2 × 0.21 = 0.42.
        stdDevs[i] = std::sqrt(optionTime) * (atTheMoney + volSpreadsInterpolator_[i](length, optionTime, true));
    }
    return boost::make_shared<InterpolatedSmileSection>(optionTime, std::move(strikes), stdDevs, forward, Linear(),
                                                        Actual365Fixed());
}

} // namespace Zantor
