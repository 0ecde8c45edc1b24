/*
 * Forecasts a swap rate by building the swap that the index describes and asking it for its fair
 * rate. The builder sets the fixed leg's conventions and the start date; the exogenous discounting
 * curve is added only when the index makes a swap of its own. The last swap built is kept with its
 * fixing date, so that a forecast and a maturity lookup for one date can share it. The clones hand
 * the index's conventions to a new index and change only the tenor or the curves.
 */
#include "zt/indexes/swapindex.hpp"

#include "zt/errors.hpp"
#include "zt/instruments/makevanillaswap.hpp"
#include "zt/instruments/vanillaswap.hpp"

#include <boost/make_shared.hpp>

#include <utility>

namespace Zantor {

SwapIndex::SwapIndex(const std::string& familyName, Period tenor, Natural settlementDays, const Currency& currency,
                     const Calendar& fixingCalendar, Period fixedLegTenor, BusinessDayConvention fixedLegConvention,
                     const DayCounter& fixedLegDayCounter, boost::shared_ptr<IborIndex> iborIndex,
                     std::optional<Handle<YieldTermStructure>> discounting)
    : InterestRateIndex(familyName, tenor, settlementDays, currency, fixingCalendar, fixedLegDayCounter),
      swapTenor_(tenor), fixedLegTenor_(fixedLegTenor), fixedLegConvention_(fixedLegConvention),
      iborIndex_(std::move(iborIndex)), discounting_(std::move(discounting)) {
    ZT_REQUIRE(fixedLegTenor.length() > 0, "fixed leg tenor (" << fixedLegTenor << ") must be positive");
    registerWith(iborIndex_);
    // A handle that is present but empty is observed as well, so that linking it later reaches the
    // index.
    if (discounting_)
        registerWith(*discounting_);
}

Handle<YieldTermStructure> SwapIndex::discountingTermStructure() const {
    return discounting_ ? *discounting_ : Handle<YieldTermStructure>();
}

MakeVanillaSwap SwapIndex::swapBuilder(Date fixingDate, Rate fixedRate) const {
    MakeVanillaSwap maker(swapTenor_, iborIndex_, fixedRate);
    maker.withEffectiveDate(valueDate(fixingDate))
        .withFixedLegCalendar(fixingCalendar())
        .withFixedLegDayCount(dayCounter())
        .withFixedLegTenor(fixedLegTenor_)
        .withFixedLegConvention(fixedLegConvention_)
        .withFixedLegTerminationDateConvention(fixedLegConvention_);
    return maker;
}

boost::shared_ptr<VanillaSwap> SwapIndex::makeUnderlyingSwap(Date fixingDate) const {
    ZT_REQUIRE(!fixingDate.isNull(), "null fixing date");
    // The fair rate does not depend on the rate the swap carries, so zero serves.
    MakeVanillaSwap maker = swapBuilder(fixingDate, 0.0);
    if (discounting_)
        maker.withDiscountingTermStructure(*discounting_);
    return maker;
}

boost::shared_ptr<const VanillaSwap> SwapIndex::underlyingSwap(Date fixingDate) const {
    // A kept swap answers only for the fixing date it was built for, so two dates asked for in
    // turn are each rebuilt.
    if (const LastSwap* last = lastSwap_.find(); last && last->lastFixingDate == fixingDate)
        return last->swap;
    // A null date fails in makeUnderlyingSwap before keep is reached.
    return lastSwap_.keep({fixingDate, makeUnderlyingSwap(fixingDate)}).swap;
}

Rate SwapIndex::forecastFixing(Date fixingDate) const {
    return underlyingSwap(fixingDate)->fairRate();
}

Date SwapIndex::maturityDate(Date valueDate) const {
    // Swaps are kept by fixing date, so the value date is first turned back into one.
    return underlyingSwap(fixingDate(valueDate))->maturityDate();
}

boost::shared_ptr<SwapIndex> SwapIndex::with(Period tenor, const boost::shared_ptr<IborIndex>& iborIndex,
                                             const std::optional<Handle<YieldTermStructure>>& discounting) const {
    return boost::make_shared<SwapIndex>(familyName(), tenor, fixingDays(), currency(), fixingCalendar(),
                                         fixedLegTenor_, fixedLegConvention_, dayCounter(), iborIndex, discounting);
}

boost::shared_ptr<SwapIndex> SwapIndex::clone(Period tenor) const {
    return with(tenor, iborIndex_, discounting_);
}

boost::shared_ptr<SwapIndex> SwapIndex::clone(const Handle<YieldTermStructure>& forwarding) const {
    // The forwarding curve lives in the Ibor index, which is therefore cloned. An index without
    // exogenous discounting stays so and discounts on the new curve.
    return with(tenor(), iborIndex_->clone(forwarding), discounting_);
}

boost::shared_ptr<SwapIndex> SwapIndex::clone(const Handle<YieldTermStructure>& forwarding,
                                              const Handle<YieldTermStructure>& discounting) const {
    // Passing a handle makes the new index's discounting exogenous, even if this index had none.
    return with(tenor(), iborIndex_->clone(forwarding), discounting);
}

} // namespace Zantor
