/*
 * Turns a swap index, an option tenor and an optional strike into a swaption: the exercise date is
 * settled once at construction, while an at-the-money strike and the underlying swap are worked
 * out at each conversion.
 */
#include "zt/instruments/makeswaption.hpp"

#include "zt/indexes/swapindex.hpp"
#include "zt/instruments/exercise.hpp"
#include "zt/instruments/makevanillaswap.hpp"
#include "zt/settings.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

// The calendar is read through the member `swapIndex_`, which is declared before `fixingDate_` and
// so already set; the parameter has been moved from by then and is null.
MakeSwaption::MakeSwaption(boost::shared_ptr<SwapIndex> swapIndex, Period optionTenor, Rate strike)
    : swapIndex_(std::move(swapIndex)),
      fixingDate_(swapIndex_->fixingCalendar().advance(evaluationDate(), optionTenor, ModifiedFollowing)),
      strike_(strike) {}

MakeSwaption& MakeSwaption::withPricingEngine(boost::shared_ptr<PricingEngine> engine) {
    engine_ = std::move(engine);
    return *this;
}

Rate MakeSwaption::atTheMoneyStrike() const {
    const Handle<YieldTermStructure>& forwarding = swapIndex_->forwardingTermStructure();
    // Reached only when no strike was given; an explicit strike skips this check.
    ZT_REQUIRE(!forwarding.empty(), "null term structure set to this instance of " << swapIndex_->name());
    return swapIndex_->fixing(fixingDate_);
}

MakeSwaption::operator boost::shared_ptr<Swaption>() const {
    const Rate strike = strike_ == nullReal ? atTheMoneyStrike() : strike_;
    auto swaption = boost::make_shared<Swaption>(swapIndex_->swapBuilder(fixingDate_, strike),
                                                 boost::make_shared<EuropeanExercise>(fixingDate_));
    swaption->setPricingEngine(engine_);
    return swaption;
}

} // namespace Zantor
