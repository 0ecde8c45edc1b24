/*
 * Turns a grid of quoted volatilities into total variances σ²·t once, at construction, and answers
 * queries by interpolating those in time and strike. A column of zeros at time 0 precedes the
 * quoted dates, so the first interval starts from no variance. The base classes derive
 * volatilities and forward values from blackVarianceImpl.
 */
#include "zt/termstructures/volatility/equityfx/blackvariancesurface.hpp"

#include "zt/errors.hpp"
#include "zt/patterns/visitor.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zantor {

BlackVarianceSurface::BlackVarianceSurface(Date referenceDate, const Calendar& calendar, const std::vector<Date>& dates,
                                           std::vector<Real> strikes, const Matrix& volatilities,
                                           const DayCounter& dayCounter, Extrapolation lowerExtrapolation,
                                           Extrapolation upperExtrapolation)
    : BlackVarianceTermStructure(referenceDate, calendar, Following, dayCounter),
      strikes_(std::move(strikes)), times_{0.0}, lowerExtrapolation_(lowerExtrapolation),
      upperExtrapolation_(upperExtrapolation) {
    ZT_REQUIRE(!dates.empty(), "no option dates given");
    ZT_REQUIRE(dates.size() == volatilities.columns(), "mismatch between date vector and vol matrix colums");
    ZT_REQUIRE(strikes_.size() == volatilities.rows(), "mismatch between money-strike vector and vol matrix rows");
    ZT_REQUIRE(dates.front() >= referenceDate, "cannot have dates[0] < referenceDate");
    maxDate_ = dates.back();

    // One column more than `volatilities`: input column i lands in column i + 1. A volatility of
    // 0.2 at t = 0.5 is stored as 0.02.
    variances_ = Matrix(strikes_.size(), dates.size() + 1, 0.0);
    for (Size i = 0; i < dates.size(); ++i) {
        const Time t = timeFromReference(dates[i]);
        // The first date is compared with the leading 0.0, so one on the reference date fails
        // here. That keeps times_[1] above 0, and isFlatInTime divides by it.
        ZT_REQUIRE(t > times_.back(), "dates must be sorted unique!");
        times_.push_back(t);
        for (Size j = 0; j < strikes_.size(); ++j)
            variances_[j][i + 1] = t * volatilities[j][i] * volatilities[j][i];
    }
    for (Size j = 1; j < strikes_.size(); ++j)
        ZT_REQUIRE(strikes_[j] > strikes_[j - 1],
                   "strikes must be strictly increasing: " << strikes_[j] << " follows " << strikes_[j - 1]);

    interpolation_ = BilinearInterpolation(times_, strikes_, variances_);
}

Real BlackVarianceSurface::blackVarianceImpl(Time t, Real strike) const {
    if (t == 0.0)
        return 0.0;
    // Clamping the strike gives the edge's variance; an unclamped one lets the interpolation
    // prolong its outer line.
    if (lowerExtrapolation_ == FlatStrikeExtrapolation)
        strike = std::max(strike, strikes_.front());
    if (upperExtrapolation_ == FlatStrikeExtrapolation)
        strike = std::min(strike, strikes_.back());

    const Time lastTime = times_.back();
    // A variance of 0.08 at a last date of 2 years becomes 0.12 at 3 years, which keeps the
    // volatility at 0.2.
    return t <= lastTime ? interpolation_(t, strike, true) : interpolation_(lastTime, strike, true) * t / lastTime;
}

bool BlackVarianceSurface::isFlatInTime(Time horizon) const {
    // The variance is linear in time between two dates, linear in strike between two strikes and beyond the last, and
    // proportional to time after the last date. So it is proportional to time up to the horizon wherever it is at every
    // strike's dates up to the first on or after the horizon.
    constexpr Real tolerance = 1.0e-12;
    for (Size j = 0; j < strikes_.size(); ++j) {
        const Real perYear = variances_[j][1] / times_[1];
        // The test is on the previous date, so that the interval holding the horizon is covered:
        // with dates at 1, 2 and 3 and a horizon of 1.5, the date at 2 is compared and the one at
        // 3 is not.
        for (Size i = 2; i < times_.size() && times_[i - 1] < horizon; ++i)
            if (std::abs(variances_[j][i] / times_[i] - perYear) > tolerance * perYear)
                return false;
    }
    return true;
}

void BlackVarianceSurface::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        BlackVarianceTermStructure::accept(visitor);
}

} // namespace Zantor
