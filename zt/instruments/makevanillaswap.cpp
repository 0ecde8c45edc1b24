/*
 * Collects the terms of a fixed-against-Ibor swap through chained setters and lays the swap out
 * only on conversion. The conversion settles the start, then the end, builds one schedule for each
 * leg, and attaches the engine that `engine()` supplies. The same engine is used to find the fair
 * rate when no fixed rate was given, so the rate and the value rest on one discounting. The
 * builder stays usable afterwards: setters called between two conversions affect the later swap
 * alone.
 */
#include "zt/instruments/makevanillaswap.hpp"

#include "zt/indexes/iborindex.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/time/daycounters/thirty360.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

// Both calendars and the discount curve are read from the member `iborIndex_`, initialised before
// them, because the parameter is empty once moved. Changing the order of the members in the class
// would break this.
MakeVanillaSwap::MakeVanillaSwap(Period swapTenor, boost::shared_ptr<IborIndex> iborIndex, Rate fixedRate,
                                 Period forwardStart)
    : swapTenor_(swapTenor), iborIndex_(std::move(iborIndex)), fixedRate_(fixedRate), forwardStart_(forwardStart),
      fixedCalendar_(iborIndex_->fixingCalendar()), floatingCalendar_(iborIndex_->fixingCalendar()),
      discountCurve_(iborIndex_->forwardingTermStructure()) {}

MakeVanillaSwap& MakeVanillaSwap::withType(VanillaSwap::Type type) {
    type_ = type;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withNominal(Real nominal) {
    nominal_ = nominal;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withEffectiveDate(Date effectiveDate) {
    effectiveDate_ = effectiveDate;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withTerminationDate(Date terminationDate) {
    terminationDate_ = terminationDate;
    // The conversion prefers a termination date to the tenor. With the tenor emptied as well, a
    // null date passed later does not bring the old tenor back.
    swapTenor_ = Period();
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withRule(DateGeneration::Rule rule) {
    rule_ = rule;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withFixedLegTenor(Period tenor) {
    fixedTenor_ = tenor;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withFixedLegCalendar(const Calendar& calendar) {
    fixedCalendar_ = calendar;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withFixedLegConvention(BusinessDayConvention convention) {
    fixedConvention_ = convention;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withFixedLegTerminationDateConvention(BusinessDayConvention convention) {
    fixedTerminationDateConvention_ = convention;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withFixedLegDayCount(const DayCounter& dayCounter) {
    fixedDayCount_ = dayCounter;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withFloatingLegCalendar(const Calendar& calendar) {
    floatingCalendar_ = calendar;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withFloatingLegSpread(Spread spread) {
    floatingSpread_ = spread;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withPricingEngine(boost::shared_ptr<PricingEngine> engine) {
    engine_ = std::move(engine);
    // A flag, not a null test, marks the choice, so that a null engine passed here counts as
    // chosen and `engine()` does not replace it with a discounting one.
    engineChosen_ = true;
    return *this;
}

MakeVanillaSwap& MakeVanillaSwap::withDiscountingTermStructure(const Handle<YieldTermStructure>& discountCurve) {
    discountCurve_ = discountCurve;
    // Drops an engine that was given or built earlier; otherwise the new curve would have no
    // effect, since `engine()` reads the curve only while no engine is chosen.
    engine_.reset();
    engineChosen_ = false;
    return *this;
}

const boost::shared_ptr<PricingEngine>& MakeVanillaSwap::engine() const {
    if (!engineChosen_) {
        engine_ = DiscountingSwapEngine::make(discountCurve_, false);
        engineChosen_ = true;
    }
    return engine_;
}

Date MakeVanillaSwap::startDate() const {
    // An explicit effective date is taken as it stands: it is not adjusted to a business day, and
    // the forward start is ignored.
    if (!effectiveDate_.isNull())
        return effectiveDate_;
    const Date spot = floatingCalendar_.advance(iborIndex_->dealingDate(), iborIndex_->fixingDays(), Days);
    // The start rolls away from spot on either side. With spot on Wednesday the 10th and only
    // weekends closed, −4 days gives Saturday the 6th, which becomes Friday the 5th, while +3 days
    // gives Saturday the 13th, which becomes Monday the 15th. A negative forward start returns
    // here, before the fixing date is considered.
    if (forwardStart_.length() < 0)
        return floatingCalendar_.adjust(spot + forwardStart_, Preceding);
    const Date start = floatingCalendar_.adjust(spot + forwardStart_, Following);
    if (floatingCalendar_ == iborIndex_->fixingCalendar())
        return start; // Counted on the fixing calendar, a start from spot on fixes on or after the dealing date.
    // The first day from which the leg fixes on or after today may be a holiday of its calendar; where that is `start`,
    // a business day, it stays.
    return floatingCalendar_.adjust(iborIndex_->startFixingFromToday(start, floatingCalendar_, Following), Following);
}

bool MakeVanillaSwap::isSterling() const {
    return iborIndex_->currency() == GBPCurrency();
}

Period MakeVanillaSwap::fixedTenor() const {
    // Zero length means that no tenor was set, so passing an empty period to `withFixedLegTenor`
    // restores the default of the currency.
    if (fixedTenor_.length() != 0)
        return fixedTenor_;
    return isSterling() ? 6 * Months : 1 * Years;
}

DayCounter MakeVanillaSwap::fixedDayCount() const {
    if (!fixedDayCount_.empty())
        return fixedDayCount_;
    // `Actual365Fixed` and `Thirty360` are different types; wrapping the first in `DayCounter`
    // gives the two branches a common one.
    return isSterling() ? DayCounter(Actual365Fixed()) : Thirty360(Thirty360::BondBasis);
}

MakeVanillaSwap::operator boost::shared_ptr<VanillaSwap>() const {
    const Date start = startDate();
    // The end is not adjusted here. Each schedule applies its own calendar and convention to it,
    // so the two legs may end on different days.
    const Date end = terminationDate_.isNull() ? start + swapTenor_ : terminationDate_;
    Schedule fixedSchedule(start, end, fixedTenor(), fixedCalendar_, fixedConvention_, fixedTerminationDateConvention_,
                           rule_, false);
    const BusinessDayConvention floatingConvention = iborIndex_->businessDayConvention();
    Schedule floatingSchedule(start, end, iborIndex_->tenor(), floatingCalendar_, floatingConvention,
                              floatingConvention, rule_, false);

    // Without a rate the swap is first made at 0, as a placeholder that `strikeAtTheMoney` then
    // replaces. The null value itself must not reach the fixed leg as a rate.
    const bool atTheMoney = fixedRate_ == nullReal;
    auto swap =
        VanillaSwap::make(type_, nominal_, std::move(fixedSchedule), atTheMoney ? 0.0 : fixedRate_, fixedDayCount(),
                          std::move(floatingSchedule), iborIndex_, floatingSpread_, iborIndex_->dayCounter());
    if (atTheMoney)
        swap->strikeAtTheMoney(*iborIndex_, engine());
    swap->setPricingEngine(engine());
    return swap;
}

MakeVanillaSwap::operator VanillaSwap() const {
    // Goes through the shared-pointer conversion, so both forms of the swap get the same terms and
    // engine.
    const boost::shared_ptr<VanillaSwap> swap = *this;
    return *swap;
}

} // namespace Zantor
