#include "zt/instruments/vanillaswap.hpp"

#include "common/slab.hpp"
#include "zt/cashflows/iborcoupon.hpp"

#include <boost/make_shared.hpp>

#include <typeinfo>

namespace Zantor {

// What a valuation and a notification of a book read of a vanilla swap is its swap's: of its own it holds only pointers
// to the terms that only its inspectors and builders read, which its copies share, so that a book's swaps lie close
// together in their slab.
struct VanillaSwap::LaidOut {
    static_assert(sizeof(FixedFloatingSwap) == sizeof(Swap) + sizeof(boost::shared_ptr<const void>) &&
                      sizeof(VanillaSwap) == sizeof(FixedFloatingSwap) + sizeof(floatingTerms_),
                  "a vanilla swap keeps its terms apart");
    // Its virtual bases are its swap's, last: a notification reads its observers, the word before its `Observer` side,
    // and that side, which in a place of whole lines of its slab share a line.
    static constexpr std::size_t observerSide = Common::slabSharedOffset + sizeof(VanillaSwap) - sizeof(Observer);
    static_assert(observerSide % Common::cacheLineBytes != 0,
                  "a vanilla swap's observers lie in the line of its Observer side");
};

void VanillaSwap::arguments::validate() const {
    Swap::arguments::validate();
    ZT_REQUIRE(nominal != nullReal, "nominal null or not set");
}

boost::shared_ptr<VanillaSwap> VanillaSwap::make(Type type, Real nominal, Schedule fixedSchedule, Rate fixedRate,
                                                 DayCounter fixedDayCount, Schedule floatingSchedule,
                                                 boost::shared_ptr<IborIndex> iborIndex, Spread spread,
                                                 DayCounter floatingDayCount,
                                                 std::optional<BusinessDayConvention> paymentConvention) {
    return Common::makeSlabShared<VanillaSwap, true>(
        type, nominal, std::move(fixedSchedule), fixedRate, std::move(fixedDayCount), std::move(floatingSchedule),
        std::move(iborIndex), spread, std::move(floatingDayCount), paymentConvention);
}

VanillaSwap::VanillaSwap(Type type, Real nominal, Schedule fixedSchedule, Rate fixedRate, DayCounter fixedDayCount,
                         Schedule floatingSchedule, boost::shared_ptr<IborIndex> iborIndex, Spread spread,
                         DayCounter floatingDayCount, std::optional<BusinessDayConvention> paymentConvention)
    : FixedFloatingSwap(type == Payer, std::span<const Real>(&nominal, 1), std::move(fixedSchedule), fixedRate,
                        std::move(fixedDayCount), paymentConvention.value_or(floatingSchedule.businessDayConvention()),
                        spread),
      floatingTerms_(boost::make_shared<const FloatingTerms>(FloatingTerms{.schedule = std::move(floatingSchedule),
                                                                           .index = std::move(iborIndex),
                                                                           .dayCount = std::move(floatingDayCount)})) {
    ZT_REQUIRE(type == Payer || type == Receiver, "Unknown vanilla-swap type");
    const FloatingTerms& floating = *floatingTerms_;
    setFloatingLeg(iborLeg(floating.schedule, floating.index,
                           {.notionals = {nominal},
                            .paymentDayCounter = floating.dayCount,
                            .paymentAdjustment = this->paymentConvention(),
                            .spreads = {spread}}));
}

void VanillaSwap::setupArguments(PricingEngine::arguments* record) const {
    Swap::setupArguments(record);
    // Most engines take plain swap arguments, as the discounting engine does: told so by the record's class, whose
    // line the swap has just read. A record that takes a vanilla swap's terms, as a swaption's engine's does, is cast
    // as it comes.
    if (&typeid(*record) == &typeid(Swap::arguments))
        return;
    if (auto* terms = dynamic_cast<arguments*>(record)) {
        terms->type = type();
        terms->nominal = nominal();
    }
}

std::ostream& operator<<(std::ostream& out, VanillaSwap::Type type) {
    switch (type) {
    case VanillaSwap::Payer: return out << "Payer";
    case VanillaSwap::Receiver: return out << "Receiver";
    }
    ZT_FAIL("unknown VanillaSwap::Type(" << static_cast<Integer>(type) << ")");
}

} // namespace Zantor
