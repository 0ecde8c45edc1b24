#pragma once

#include "zt/math/interpolations/interpolation2d.hpp"
#include "zt/termstructures/volatility/equityfx/blackvoltermstructure.hpp"

#include <vector>

namespace Zantor {

/// A grid of Black volatilities, interpolated bilinearly in total variance. After the last date the volatility is flat.
class BlackVarianceSurface : public BlackVarianceTermStructure {
public:
    /// What a strike beyond an edge of the grid gets: the edge's variance, or the last interval's line prolonged.
    enum Extrapolation { FlatStrikeExtrapolation, InterpolatorExtrapolation };

    /// `volatilities` has a row for each strike and a column for each date. Both must be strictly ascending, with at
    /// least one date, after the reference date, and two strikes.
    BlackVarianceSurface(Date referenceDate, const Calendar& calendar, const std::vector<Date>& dates,
                         std::vector<Real> strikes, const Matrix& volatilities, const DayCounter& dayCounter,
                         Extrapolation lowerExtrapolation = InterpolatorExtrapolation,
                         Extrapolation upperExtrapolation = InterpolatorExtrapolation);
    // The interpolation refers to the members.
    BlackVarianceSurface(const BlackVarianceSurface&) = delete;
    BlackVarianceSurface& operator=(const BlackVarianceSurface&) = delete;

    Date maxDate() const override { return maxDate_; }
    Real minStrike() const override { return strikes_.front(); }
    Real maxStrike() const override { return strikes_.back(); }
    /// Within a relative 1e-12 of the variance per year at each strike, which absorbs the rounding of σ²·t/t.
    bool isFlatInTime(Time horizon) const override;
    void accept(AcyclicVisitor& visitor) override;

private:
    Real blackVarianceImpl(Time t, Real strike) const override;

    Date maxDate_;
    std::vector<Real> strikes_;
    std::vector<Time> times_; ///< Zero, then the time of each date.
    Matrix variances_;
    Interpolation2D interpolation_;
    Extrapolation lowerExtrapolation_;
    Extrapolation upperExtrapolation_;
};

} // namespace Zantor
