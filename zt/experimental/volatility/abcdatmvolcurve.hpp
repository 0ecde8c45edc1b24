#pragma once

#include "zt/experimental/volatility/blackatmvolcurve.hpp"
#include "zt/handle.hpp"
#include "zt/patterns/lazyobject.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/volatility/abcdinterpolation.hpp"
#include "zt/termstructures/volatility/optiongrid.hpp"

#include <optional>

namespace Zantor {

/// The Abcd shape that best fits the included quotes, times a factor k(t), linear between their option times, that
/// makes the curve pass through them. Before the first of those times, and beyond the last where a query allows
/// extrapolation past the curve's last tenor, k keeps its value at the nearest one: the curve follows its Abcd shape.
/// `k` itself is asked only within them.
///
/// It is fitted on construction, and after a change on demand.
class AbcdAtmVolCurve : public BlackAtmVolCurve, public LazyObject {
public:
    /// `isIncluded` has a flag for each tenor, or one for all, and must select two or more.
    AbcdAtmVolCurve(Natural settlementDays, const Calendar& calendar, std::vector<Period> optionTenors,
                    std::vector<Handle<Quote>> volatilities, const std::vector<bool>& isIncluded,
                    BusinessDayConvention convention, const DayCounter& dayCounter);
    AbcdAtmVolCurve(const AbcdAtmVolCurve&) = delete;
    AbcdAtmVolCurve& operator=(const AbcdAtmVolCurve&) = delete;

    Real a() const { return fit().a(); }
    Real b() const { return fit().b(); }
    Real c() const { return fit().c(); }
    Real d() const { return fit().d(); }
    Real rmsError() const { return fit().rmsError(); }
    Real maxError() const { return fit().maxError(); }
    Real k(Time t) const { return fit().k(t); }
    /// One for each included tenor.
    const std::vector<Real>& kAtOptionTenors() const { return fit().k(); }

    /// These read no quote.
    const std::vector<Period>& optionTenors() const { return grid_.tenors(); }
    std::vector<Period> optionTenorsInInterpolation() const;
    const std::vector<Date>& optionDates() const { return currentGrid().dates(); }
    const std::vector<Time>& optionTimes() const { return currentGrid().times(); }
    Date maxDate() const override { return optionDateFromTenor(optionTenors().back()); }

    void update() override;
    void accept(AcyclicVisitor& visitor) override;

private:
    const OptionGrid& currentGrid() const;
    const AbcdInterpolation& fit() const;
    void performCalculations() const override;
    Volatility atmVolImpl(Time optionTime) const override;
    Real atmVarianceImpl(Time optionTime) const override;

    mutable OptionGrid grid_;
    std::vector<Handle<Quote>> quotes_;
    std::vector<Size> included_; ///< Positions in the grid.
    mutable std::vector<Time> includedTimes_;
    mutable std::vector<Volatility> includedVols_;
    mutable std::optional<AbcdInterpolation> interpolation_;
};

} // namespace Zantor
