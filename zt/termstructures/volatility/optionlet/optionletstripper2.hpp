#pragma once

#include "zt/termstructures/volatility/optionlet/optionletstripper.hpp"

namespace Zantor {

class CapFloorTermVolCurve;
class OptionletStripper1;

/// Adds at-the-money points to a stripped table. For each tenor of a term volatility curve it finds the spread over the
/// stripped volatilities that gives the at-the-money cap its quoted price, and inserts the cap's strike, with the
/// spreaded volatility, into the cap's optionlets and the one after them. The index's forwarding curve discounts.
class OptionletStripper2 : public OptionletStripper {
public:
    /// The curve must have the day counter of the stripper's surface.
    OptionletStripper2(boost::shared_ptr<OptionletStripper1> stripper1, const Handle<CapFloorTermVolCurve>& atmCurve);

    /// One for each tenor of the curve. A spread beyond ±0.1 fails.
    std::vector<Rate> atmCapFloorStrikes() const;
    std::vector<Real> atmCapFloorPrices() const;
    std::vector<Volatility> spreadsVol() const;

private:
    void performCalculations() const override;
    /// In front of an equal strike.
    void insertPoint(Size i, Rate strike, Volatility volatility) const;

    boost::shared_ptr<OptionletStripper1> stripper1_;
    Handle<CapFloorTermVolCurve> atmCurve_;

    mutable std::vector<Rate> atmStrikes_;
    mutable std::vector<Real> atmPrices_;
    mutable std::vector<Volatility> spreads_;
};

} // namespace Zantor
