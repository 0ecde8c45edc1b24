#pragma once

#include "zt/patterns/lazyobject.hpp"
#include "zt/termstructures/credit/interpolatedhazardratecurve.hpp"
#include "zt/termstructures/iterativebootstrap.hpp"

namespace Zantor {

/// Stepwise hazard rates between 0 and 1, solved for so that the helpers reprice their quotes. The curve is fitted when
/// first asked and again after a change, so that is when a bad set of helpers is reported.
class PiecewiseDefaultCurve final : public InterpolatedHazardRateCurve, public LazyObject {
public:
    using Helpers = std::vector<boost::shared_ptr<DefaultProbabilityHelper>>;

    PiecewiseDefaultCurve(Date referenceDate, Helpers helpers, const DayCounter& dayCounter,
                          Real accuracy = defaultBootstrapAccuracy);

    void update() override { LazyObject::update(); }

private:
    const InterpolatedCurve& nodes() const override;
    void performCalculations() const override { bootstrap_.calculate(); }

    mutable IterativeBootstrap<DefaultProbabilityTermStructure> bootstrap_;
};

} // namespace Zantor
