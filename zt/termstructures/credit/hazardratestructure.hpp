#pragma once

#include "zt/termstructures/defaulttermstructure.hpp"

namespace Zantor {

/// Base of the credit curves that are defined by their hazard rate h: survival to t has the probability e^(−∫₀ᵗ h).
class HazardRateStructure : public DefaultProbabilityTermStructure {
protected:
    using DefaultProbabilityTermStructure::DefaultProbabilityTermStructure;

    virtual Rate hazardRateImpl(Time t) const = 0;
    /// Integrates by a 48-point Gauss-Chebyshev rule, which comes out 0.018 % high: a curve that knows the integral
    /// should override it.
    Probability survivalProbabilityImpl(Time t) const override;
    Real defaultDensityImpl(Time t) const override;
};

/// One quoted hazard rate at all times, from a reference date that follows the evaluation date. The rate must be finite
/// and not negative: a quote that is not fails every use of the curve while it stays so, and the curve answers again
/// once the quote is back.
class FlatHazardRate final : public HazardRateStructure {
public:
    FlatHazardRate(Natural settlementDays, const Calendar& calendar, const Handle<Quote>& hazardRate,
                   const DayCounter& dayCounter);

    Date maxDate() const override { return Date::maxDate(); }

private:
    Rate hazardRateImpl(Time) const override;
    Probability survivalProbabilityImpl(Time t) const override;

    Handle<Quote> hazardRate_;
};

} // namespace Zantor
