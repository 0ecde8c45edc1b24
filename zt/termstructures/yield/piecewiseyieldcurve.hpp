#pragma once

#include "zt/patterns/lazyobject.hpp"
#include "zt/termstructures/iterativebootstrap.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"

namespace Zantor {

/// A yield curve with a node at the latest date of each rate helper, solved for so that the helpers reprice their
/// quotes. It is fitted when first asked and again after a change, so that is when a bad set of helpers is reported.
///
/// Not every scheme can be fitted. A forward-flat forward rate has no bearing on the helper that ends at its node, nor
/// a backward-flat discount factor on one that starts after the node before. Forward rates under a cubic scheme zigzag
/// more with every node, and fail on most long curves.
class PiecewiseYieldCurve final : public InterpolatedYieldCurve, public LazyObject {
public:
    using Helpers = std::vector<boost::shared_ptr<RateHelper>>;

    /// The reference date follows the evaluation date.
    PiecewiseYieldCurve(YieldCurveTraits traits, const Interpolator& interpolator, Natural settlementDays,
                        const Calendar& calendar, Helpers helpers, const DayCounter& dayCounter,
                        std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {},
                        Real accuracy = defaultBootstrapAccuracy);
    PiecewiseYieldCurve(YieldCurveTraits traits, const Interpolator& interpolator, Date referenceDate, Helpers helpers,
                        const DayCounter& dayCounter, Real accuracy = defaultBootstrapAccuracy);

    Time maxTime() const override;
    void update() override;

private:
    const InterpolatedCurve& nodes() const override;
    DiscountFactor discountImpl(Time t) const override;
    std::uint64_t discountVersion() const override;
    void performCalculations() const override { bootstrap_.calculate(); }

    mutable IterativeBootstrap<YieldTermStructure> bootstrap_;
};

} // namespace Zantor
