#pragma once

#include "zt/termstructures/underlying.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

namespace Zantor {

/// Another curve as it implies itself to be on a later, fixed date T: the discount factor at t is P(T + t) / P(T).
/// Nothing is cached, and the handle may be empty until the first query. A discount fails while T is before the
/// base curve's reference date.
class ImpliedTermStructure : public YieldTermStructure {
public:
    ImpliedTermStructure(const Handle<YieldTermStructure>& baseCurve, Date referenceDate);

    const DayCounter& dayCounter() const override { return baseCurve_->dayCounter(); }
    const Calendar& calendar() const override { return baseCurve_->calendar(); }
    Natural settlementDays() const override { return baseCurve_->settlementDays(); }
    Date maxDate() const override { return baseCurve_->maxDate(); }

protected:
    DiscountFactor discountImpl(Time t) const override;

private:
    Underlying<YieldTermStructure> baseCurve_;
};

} // namespace Zantor
