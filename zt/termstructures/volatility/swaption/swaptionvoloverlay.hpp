#pragma once

#include "zt/termstructures/underlying.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolstructure.hpp"

namespace Zantor {

/// A swaption volatility of kind `Base` that is laid over another one: it observes that one, and takes its dates, day
/// counter, calendar and longest swap from whatever the handle is linked to at the time.
template <class Base>
class SwaptionVolatilityOverlay : public Base {
public:
    const DayCounter& dayCounter() const override { return underlying_->dayCounter(); }
    const Calendar& calendar() const override { return underlying_->calendar(); }
    Natural settlementDays() const override { return underlying_->settlementDays(); }
    Date referenceDate() const override { return underlying_->referenceDate(); }
    Date maxDate() const override { return underlying_->maxDate(); }
    Time maxTime() const override { return underlying_->maxTime(); }
    Period maxSwapTenor() const override { return underlying_->maxSwapTenor(); }

protected:
    template <class... Arguments>
    explicit SwaptionVolatilityOverlay(const Handle<SwaptionVolatilityStructure>& underlying,
                                       const Arguments&... baseArguments)
        : Base(baseArguments...), underlying_(underlying) {
        this->registerWith(underlying);
    }

    const Underlying<SwaptionVolatilityStructure>& underlying() const { return underlying_; }

private:
    Underlying<SwaptionVolatilityStructure> underlying_;
};

} // namespace Zantor
