#pragma once

#include "zt/math/interpolations/interpolation2d.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube.hpp"

namespace Zantor {

/// The cube that interpolates its quotes: the volatility spreads bilinearly in option time and swap length, and the
/// smile linearly in the strike, all three also beyond the quotes. A query by times is answered for the day and the
/// whole number of months that they stand for.
class SwaptionVolCube2 : public SwaptionVolatilityCube {
public:
    explicit SwaptionVolCube2(const SwaptionCubeMarket& market);

private:
    void performCalculations() const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Time optionTime, Time swapLength) const override;
    boost::shared_ptr<SmileSection> smileSectionImpl(Date optionDate, Period swapTenor) const override;

    /// For each strike spread: option tenors by swap tenors.
    mutable std::vector<Matrix> volSpreadsMatrix_;
    mutable std::vector<Interpolation2D> volSpreadsInterpolator_;
};

} // namespace Zantor
