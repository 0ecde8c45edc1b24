#pragma once

#include "zt/termstructures/interpolatedcurve.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

namespace Zantor {

/// What the nodes of a yield curve hold. Rates are continuously compounded, and forward rates instantaneous.
enum class YieldCurveTraits : Integer { Discount, ForwardRate, ZeroYield };

/// A yield curve through given nodes; the first date is its reference date. Beyond the last node the instantaneous
/// forward rate is held flat, which for stepwise discount factors means zero. Forward rates under a logarithmic scheme
/// cannot be integrated: such a curve fails at every time but zero.
class InterpolatedYieldCurve : public YieldTermStructure {
public:
    /// Discount factors must be positive and start with 1.
    InterpolatedYieldCurve(YieldCurveTraits traits, const Interpolator& interpolator, const std::vector<Date>& dates,
                           std::vector<Real> data, const DayCounter& dayCounter, const Calendar& calendar = {},
                           std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {});

    const std::vector<Date>& dates() const { return nodes().dates(); }
    const std::vector<Time>& times() const { return nodes().times(); }
    const std::vector<Real>& data() const { return nodes().data(); }

    Date maxDate() const override { return dates().back(); }
    Time maxTime() const override { return times().back(); }
    /// Whether the instantaneous forward rate is the same at every time: the curve's zero or forward rates are all
    /// equal, under a scheme that interpolates each interval from its own two nodes, and it has no jumps. A curve of
    /// discount factors does not tell.
    bool isFlatInTime() const;

protected:
    /// Both without nodes, for a derived class to fill.
    InterpolatedYieldCurve(YieldCurveTraits traits, const Interpolator& interpolator, Date referenceDate,
                           const DayCounter& dayCounter);
    InterpolatedYieldCurve(YieldCurveTraits traits, const Interpolator& interpolator, Natural settlementDays,
                           const Calendar& calendar, const DayCounter& dayCounter, std::vector<Handle<Quote>> jumps,
                           std::vector<Date> jumpDates);

    virtual const InterpolatedCurve& nodes() const { return nodes_; }
    DiscountFactor discountImpl(Time t) const override;
    /// Reads the nodes through `nodes`, which a fitted curve overrides to fit them first.
    void discountsImpl(std::span<const Time> times, std::span<DiscountFactor> results) const override;
    std::uint64_t discountVersion() const override { return nodes_.version(); }

    mutable InterpolatedCurve nodes_;

private:
    YieldCurveTraits traits_;
};

/// Log-linear discount factors.
struct InterpolatedDiscountCurve : InterpolatedYieldCurve {
    InterpolatedDiscountCurve(const std::vector<Date>& dates, const std::vector<DiscountFactor>& discounts,
                              const DayCounter& dayCounter)
        : InterpolatedYieldCurve(YieldCurveTraits::Discount, LogLinear(), dates, discounts, dayCounter) {}
};

/// Stepwise forward rates, each holding up to its date.
struct InterpolatedForwardCurve : InterpolatedYieldCurve {
    InterpolatedForwardCurve(const std::vector<Date>& dates, const std::vector<Rate>& forwards,
                             const DayCounter& dayCounter)
        : InterpolatedYieldCurve(YieldCurveTraits::ForwardRate, BackwardFlat(), dates, forwards, dayCounter) {}
};

/// Linear zero yields.
struct InterpolatedZeroCurve : InterpolatedYieldCurve {
    InterpolatedZeroCurve(const std::vector<Date>& dates, const std::vector<Rate>& yields, const DayCounter& dayCounter)
        : InterpolatedYieldCurve(YieldCurveTraits::ZeroYield, Linear(), dates, yields, dayCounter) {}
};

} // namespace Zantor
