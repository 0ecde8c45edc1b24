#pragma once

#include "zt/termstructures/credit/hazardratestructure.hpp"
#include "zt/termstructures/interpolatedcurve.hpp"

namespace Zantor {

/// Stepwise hazard rates, each holding up to its date and the last one beyond. The first date is the reference date.
class InterpolatedHazardRateCurve : public HazardRateStructure {
public:
    /// Every rate must be finite and not negative, the first too, though it holds for no time at all.
    InterpolatedHazardRateCurve(const std::vector<Date>& dates, std::vector<Rate> hazardRates,
                                const DayCounter& dayCounter, const Calendar& calendar = {},
                                std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {});

    const std::vector<Date>& dates() const { return nodes().dates(); }
    const std::vector<Time>& times() const { return nodes().times(); }
    const std::vector<Rate>& data() const { return nodes().data(); }

    Date maxDate() const override { return dates().back(); }
    Time maxTime() const override { return times().back(); }

protected:
    /// Without nodes, for a derived class to fill.
    InterpolatedHazardRateCurve(Date referenceDate, const DayCounter& dayCounter);

    virtual const InterpolatedCurve& nodes() const { return nodes_; }
    Rate hazardRateImpl(Time t) const override;
    Probability survivalProbabilityImpl(Time t) const override;

    mutable InterpolatedCurve nodes_;
};

} // namespace Zantor
