#pragma once

#include "zt/math/interpolations/cubicinterpolation.hpp"
#include "zt/math/interpolations/interpolation2d.hpp"
#include "zt/patterns/lazyobject.hpp"
#include "zt/termstructures/volatility/optiongrid.hpp"
#include "zt/termstructures/volatility/quotesbystrike.hpp"
#include "zt/termstructures/volatility/volatilitytermstructure.hpp"

#include <algorithm>

namespace Zantor {

/// Term volatilities, as caps and floors are quoted: one flat Black volatility for a whole instrument, by its length
/// and strike. They follow their quotes and the evaluation date, and refer to their own data, so they cannot be copied.
class CapFloorTermVolatilityStructure : public VolatilityTermStructure, public LazyObject {
public:
    CapFloorTermVolatilityStructure(const CapFloorTermVolatilityStructure&) = delete;
    CapFloorTermVolatilityStructure& operator=(const CapFloorTermVolatilityStructure&) = delete;

    /// `extrapolate` waives the upper limit of the length and both limits of the strike. Past the last option time the
    /// volatility is the last time's (flat); before the first, the spline is prolonged, and where it falls below 0 the
    /// query fails (`requireVolatility`).
    Volatility volatility(Period optionTenor, Rate strike, bool extrapolate = false) const;
    Volatility volatility(Date optionDate, Rate strike, bool extrapolate = false) const;
    Volatility volatility(Time optionTime, Rate strike, bool extrapolate = false) const;

    const std::vector<Period>& optionTenors() const { return grid_.tenors(); }
    const std::vector<Date>& optionDates() const;
    const std::vector<Time>& optionTimes() const;
    Date maxDate() const override { return optionDates().back(); }

    void update() override;

protected:
    CapFloorTermVolatilityStructure(Natural settlementDays, const Calendar& calendar, BusinessDayConvention convention,
                                    const DayCounter& dayCounter, OptionGrid grid);

    /// The storage of the option times, for an interpolation to refer to.
    std::span<const Time> timeNodes() const { return grid_.times(); }

private:
    void performCalculations() const final;
    /// Reads the quotes and updates the interpolation, after the times have been refreshed.
    virtual void fitQuotes() const = 0;
    virtual Volatility volatilityImpl(Time optionTime, Rate strike) const = 0;

    mutable OptionGrid grid_;
};

/// At-the-money term volatilities: a natural cubic spline in time, the same at every strike.
class CapFloorTermVolCurve : public CapFloorTermVolatilityStructure {
public:
    /// Needs two tenors or more. It reads no quote.
    CapFloorTermVolCurve(Natural settlementDays, const Calendar& calendar, BusinessDayConvention convention,
                         std::vector<Period> optionTenors, std::vector<Handle<Quote>> volatilities,
                         const DayCounter& dayCounter);

    Rate minStrike() const override { return -maxReal; }
    Rate maxStrike() const override { return maxReal; }

private:
    void fitQuotes() const override;
    Volatility volatilityImpl(Time optionTime, Rate) const override { return interpolation_(optionTime, true); }

    std::vector<Handle<Quote>> quotes_;
    mutable std::vector<Volatility> vols_;
    mutable CubicInterpolation interpolation_;
};

/// Term volatilities with a smile: a bicubic spline in strike and time. Outside the strikes the volatility is that of
/// the nearest end strike (flat).
class CapFloorTermVolSurface : public CapFloorTermVolatilityStructure {
public:
    /// `volatilities` has a row for each tenor. Needs two tenors and two strikes or more, and quotes with values.
    CapFloorTermVolSurface(Natural settlementDays, const Calendar& calendar, BusinessDayConvention convention,
                           std::vector<Period> optionTenors, std::vector<Rate> strikes, QuoteRows volatilities,
                           const DayCounter& dayCounter);

    const std::vector<Rate>& strikes() const { return quotes_.strikes(); }
    Rate minStrike() const override { return strikes().front(); }
    Rate maxStrike() const override { return strikes().back(); }

private:
    void fitQuotes() const override;
    Volatility volatilityImpl(Time optionTime, Rate strike) const override {
        return interpolation_(std::clamp(strike, minStrike(), maxStrike()), optionTime, true);
    }

    QuotesByStrike quotes_;
    mutable Matrix vols_;
    mutable BicubicSpline interpolation_;
};

} // namespace Zantor
