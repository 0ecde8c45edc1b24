/*
 * Builds swaptions, from a given swap and exercise or from a swap index and an option tenor, and
 * reads their type, settlement and implied volatility. The second way sets the pricing engine
 * while building, then tests the strike and the engine against the finished swaption before
 * returning it, so a refused combination yields no object.
 */
#include "worksheet/checks.hpp"
#include "worksheet/volatilityarguments.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/instruments/exercise.hpp"
#include "zt/instruments/makeswaption.hpp"
#include "zto/indexes.hpp"
#include "zto/optionparts.hpp"
#include "zto/swaps.hpp"

#include <cmath>

namespace ZantorAddin {

ZT_CATEGORY(swaption, financial);

ZT_OBJECT(Swaption, Instrument);

ZT_FUNCTION(ztSwaption) = constructor<Swaption>(
    arg<shared_ptr<Zantor::VanillaSwap>>("VanillaSwap", "underlying (vanilla) swap object ID."),
    arg<shared_ptr<Zantor::EuropeanExercise>>("Exercise", "Exercise object ID."),
    arg<Zantor::Settlement::Type>("SettlementType", "settlement type (PhysicalSettlement, CashSettlement)."))
    .loadedStrictly();

// nullReal marks an omitted Strike, which stands for at the money. It reaches the builder
// unchanged, so it must not be treated as a number on the way.
ZT_FUNCTION(ztMakeSwaption) = constructor<Swaption>(
    arg<shared_ptr<Zantor::SwapIndex>>("SwapIndex", "SwapIndex object ID."),
    arg<Period>("OptionTenor", "option tenor as Period (e.g. '5Y').").checkedBy(&Checks::notNegativePeriod),
    arg<Rate>("Strike", "strike. Default value = Zantor::Null<Zantor::Rate>().")
        .byDefault(nullReal)
        .omittedMeaning("at the money"),
    arg<shared_ptr<Zantor::PricingEngine>>("PricingEngineID", "Swaption PricingEngine object ID."),
    [](const shared_ptr<Zantor::SwapIndex>& index, Period optionTenor, Rate strike,
       const shared_ptr<Zantor::PricingEngine>& engine) -> shared_ptr<Zantor::Swaption> {
        // The declared type makes the builder convert, which creates the swaption; the checks
        // below need the finished object.
        shared_ptr<Zantor::Swaption> swaption =
            Zantor::MakeSwaption(index, optionTenor, strike).withPricingEngine(engine);
        // The swap's value is its fixed coupons discounted: where their sum overflows no engine has a forward.
        if (strike != nullReal) {
            // The sum is tested rather than each coupon: two coupons of 1e308 are both finite, yet
            // together they exceed the largest double, about 1.8e308, and give infinity.
            Real fixed = 0.0;
            for (const auto& flow : swaption->underlyingSwap()->fixedLeg())
                fixed += flow->amount();
            ZT_REQUIRE(std::isfinite(fixed),
                       "Strike (" << strike << ") is too large: the sum of the fixed coupons is not a finite number");
        }
        // Comes last because it compares the engine with the swaption itself. The name passed is
        // that of the worksheet argument.
        Checks::requireEngineFor(*swaption, *engine, "PricingEngineID");
        return swaption;
    });

ZT_FUNCTION(ztSwaptionType) = member<Zantor::Swaption>(
    "returns the type (Payer or Receiver) for the given Swaption object.",
    &Zantor::Swaption::type);

ZT_FUNCTION(ztSwaptionSettlementType) = member<Zantor::Swaption>(
    "returns the settlement type (Cash or Delivery) for the given Swaption object.",
    &Zantor::Swaption::settlementType);

ZT_FUNCTION(ztSwaptionImpliedVolatility) = VolatilityArguments::impliedVolatility<Zantor::Swaption>(
    "Returns the volatility implied by the given price for the given Swaption object.");

} // namespace ZantorAddin
