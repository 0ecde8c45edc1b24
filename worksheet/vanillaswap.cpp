/*
 * Makes vanilla swaps in several ways and reads their terms and values. A swap can come from two
 * explicit schedules, from a tenor with or without IMM dates, from a swap index or from a rate
 * helper. The two tenor-based makers set up a builder and pass it to finish, which adds the terms
 * they share and produces the swap. The readers are written against the library's VanillaSwap, so
 * they do not depend on which constructor made the object.
 */
#include "worksheet/checks.hpp"
#include "worksheet/legarguments.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/instruments/makevanillaswap.hpp"
#include "zt/termstructures/yield/swaphelpers.hpp"
#include "zt/time/imm.hpp"
#include "zto/indexes.hpp"
#include "zto/ratehelpers.hpp"
#include "zto/schedules.hpp"
#include "zto/swaps.hpp"

namespace ZantorAddin {

ZT_CATEGORY(vanillaswap, financial);

namespace {

constexpr auto iborIndex = arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "floating IborIndex object ID.");
constexpr auto floatingSpread = arg<Spread>("Spread", "floating leg spread. Default value = 0.0.").byDefault(0.0);
constexpr auto pricingEngine =
    arg<shared_ptr<Zantor::PricingEngine>>("PricingEngineID", "DiscountSwapEngine object ID.");

// The trailing parameters match the last three worksheet arguments of both callers, which forward
// them as a pack: moving one there means moving it here too. The builder becomes a swap only in
// the conversion to the return type, after all its settings are in place. The engine is
// dereferenced, so it must not be null.
shared_ptr<Zantor::VanillaSwap> finish(Zantor::MakeVanillaSwap builder, const DayCounter& fixedDayCount, Spread spread,
                                       const shared_ptr<Zantor::PricingEngine>& engine) {
    // The engine finds the strike at the money as the swap is made: one of another family is refused before.
    Checks::blaming("PricingEngineID", [&] { Zantor::Swap::requireSwapEngine(*engine); });
    return builder.withFixedLegDayCount(fixedDayCount).withFloatingLegSpread(spread).withPricingEngine(engine);
}

} // namespace

ZT_FUNCTION(ztVanillaSwap) = constructor<VanillaSwap>(
    arg<Zantor::VanillaSwap::Type>("PayerReceiver",
        "PAYER to pay the fixed rate, RECEIVER to receive it. Default value = Payer.").byDefault("Payer"),
    arg<Real>("Nominal", "Notional Amount. Default value = 100.").byDefault(100.0).checkedBy(&Checks::nonZeroAmount),
    arg<shared_ptr<Zantor::Schedule>>("FixSchedule",
        "fixed leg Schedule object ID, of one that ztSchedule makes: one made from a list of dates has no tenor by "
        "which to tell its stubs.").checkedBy(&Checks::generatedSchedule),
    arg<Rate>("FixedRate", "the fixed leg rate. Default value = 0.0.").byDefault(0.0),
    arg<DayCounter>("FixDayCounter", "fixed leg day counter (e.g. Actual/360)."),
    arg<shared_ptr<Zantor::Schedule>>("FloatingLegSchedule",
        "floating leg Schedule object ID, of one that ztSchedule makes: one made from a list of dates has no tenor by "
        "which to tell its stubs.").checkedBy(&Checks::generatedSchedule),
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "floating leg IborIndex object ID."),
    floatingSpread,
    arg<DayCounter>("FloatingLegDayCounter", "floating day counter (e.g. Actual/360)."),
    arg<Zantor::BusinessDayConvention>("PaymentConvention",
        "Payment dates' business day convention. Default value = Following.").byDefault("Following"),
    [](auto type, Real nominal, const auto& fixedSchedule, Rate fixedRate, const DayCounter& fixedDayCount,
       const auto& floatingSchedule, const auto&... others) {
        // The pack holds the index, the spread, the floating day counter and the payment
        // convention, in worksheet order, which must also be the order make expects. The schedules
        // arrive as pointers and are passed on as objects.
        return Zantor::VanillaSwap::make(type, nominal, *fixedSchedule, fixedRate, fixedDayCount, *floatingSchedule,
                                         others...);
    }).loadedStrictly();

// FixDayCounter has no fixed default because the convention depends on the currency of the index.
// It is therefore optional, and the help states what leaving it out means.
ZT_FUNCTION(ztMakeVanillaSwap) = constructor<VanillaSwap>(
    arg<Period>("SwapTenor", "swap tenor period (e.g. 5Y).").checkedBy(&Checks::positivePeriod),
    iborIndex, fixedRateOrFairArgument,
    arg<Period>("ForwardStart", "forward start period. Default value = 0D, no forward start.").byDefault("0D"),
    arg<DayCounter>("FixDayCounter", "fixed leg day counter.")
        .optional()
        .omittedMeaning("30/360 (Bond Basis), or Actual/365 (Fixed) for a sterling index"),
    floatingSpread, pricingEngine,
    [](Period tenor, const auto& index, Rate fixedRate, Period forwardStart, const auto&... others) {
        // The building is passed as a lambda, so it runs inside startingForward and not before it.
        // The braces make the MakeVanillaSwap that finish takes as its first parameter, and the
        // pack supplies the other three.
        return startingForward(forwardStart,
                               [&] { return finish({tenor, index, fixedRate, forwardStart}, others...); });
    });

// Both ends of the swap fall on IMM terms: the start is given or looked up, and the end is moved
// to the third Wednesday of the month that the tenor reaches.
ZT_FUNCTION(ztMakeIMMSwap) = constructor<VanillaSwap>(
    arg<Period>("SwapTenor", "swap tenor period (e.g. 2Y).").checkedBy(&Checks::positivePeriod),
    iborIndex, fixedRateOrFairArgument,
    arg<Date>("FirstImmDate", "First (IMM) date. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the next IMM date of the main cycle after the evaluation date"),
    arg<DayCounter>("FixDayCounter",
        "fixed leg day counter. Default value = 30/360 (Bond Basis).").byDefault("30/360 (Bond Basis)"),
    floatingSpread, pricingEngine,
    [](Period tenor, const auto& index, Rate fixedRate, Date firstDate, const auto&... others) {
        // The null Date passed to nextDate stands for the evaluation date, and true keeps to the
        // main cycle of March, June, September and December. The result of an omitted FirstImmDate
        // therefore moves with the evaluation date.
        const Date start = firstDate.isNull() ? Zantor::IMM::nextDate(Date(), true) : firstDate;
        // Only the month and year of this date are used. From 18 March 2026 a tenor of 2Y gives 18
        // March 2028, and the swap ends on the third Wednesday of that month, 15 March 2028.
        const Date end = start + tenor;
        return Checks::withinDates("FirstImmDate", start, [&] {
            // The effective and termination dates are both set explicitly, and the ThirdWednesday
            // rule puts the dates between them on third Wednesdays too, so that the periods run
            // from one IMM date to the next.
            return finish(Zantor::MakeVanillaSwap(tenor, index, fixedRate)
                .withEffectiveDate(start)
                .withTerminationDate(Date::nthWeekday(3, Zantor::Wednesday, end.month(), end.year()))
                .withRule(Zantor::DateGeneration::ThirdWednesday), others...);
        });
    });

ZT_FUNCTION(ztVanillaSwapFromSwapIndex) = constructor<VanillaSwap>(
    arg<shared_ptr<Zantor::SwapIndex>>("SwapIndex", "SwapIndex object ID."),
    arg<Date>("FixingDate", "fixing date."),
    [](const auto& index, Date fixingDate) {
        // The fixing date is tested against the index first, so that an unsuitable one is refused
        // by argument name before the index starts to make its swap.
        requireFixingDate(*index, fixingDate, "FixingDate");
        return Checks::answeredAt("FixingDate", fixingDate, [&] { return index->makeUnderlyingSwap(fixingDate); });
    });

// The swap is the one the helper returns. No engine, rate or schedule is set here, so its terms
// are the helper's.
ZT_FUNCTION(ztVanillaSwapFromSwapRateHelper) = constructor<VanillaSwap>(
    arg<shared_ptr<Zantor::SwapRateHelper>>("SwapRateHelper", "SwapRateHelper object ID."),
    [](const auto& helper) { return helper->swap(); });

ZT_FUNCTION(ztVanillaSwapType) = member<Zantor::VanillaSwap>(
    "returns the swap type (Payer or Receiver) of the given VanillaSwap object.",
    &Zantor::VanillaSwap::type);

ZT_FUNCTION(ztVanillaSwapNominal) = member<Zantor::VanillaSwap>(
    "returns the swap nominal for the given VanillaSwap object.",
    &Zantor::VanillaSwap::nominal);

ZT_FUNCTION(ztVanillaSwapFixedRate) = member<Zantor::VanillaSwap>(
    "returns the fixed leg rate for the given VanillaSwap object.",
    &Zantor::VanillaSwap::fixedRate);

// A day counter is an object that a cell cannot show, so its name is returned instead. The
// floating leg's reader does the same.
ZT_FUNCTION(ztVanillaSwapFixedDayCount) = member<Zantor::VanillaSwap>(
    "returns the fixed rate day count convention for the given VanillaSwap object.",
    [](const Zantor::VanillaSwap& swap) { return swap.fixedDayCount().name(); });

ZT_FUNCTION(ztVanillaSwapSpread) = member<Zantor::VanillaSwap>(
    "returns the spread over floating rate for the given VanillaSwap object.",
    &Zantor::VanillaSwap::spread);

ZT_FUNCTION(ztVanillaSwapFloatingDayCount) = member<Zantor::VanillaSwap>(
    "returns the floating leg day count convention for the given VanillaSwap object.",
    [](const Zantor::VanillaSwap& swap) { return swap.floatingDayCount().name(); });

ZT_FUNCTION(ztVanillaSwapPaymentConvention) = member<Zantor::VanillaSwap>(
    "returns the payment business day convention for the given VanillaSwap object.",
    &Zantor::VanillaSwap::paymentConvention);

// The value of the swap is linear in its fixed rate, which gives the fair rate directly. If a
// payer swap at 3% is worth 2 and each extra basis point of fixed rate costs it 0.045, the fair
// rate lies 2 / 0.045 = 44.4 basis points higher, at about 3.444%.
ZT_FUNCTION(ztVanillaSwapFairRate) = member<Zantor::VanillaSwap>(
    "returns the fair fixed leg rate which would zero the swap NPV for the given VanillaSwap object.",
    &Zantor::VanillaSwap::fairRate);

// Here the fixed rate stays as it is and the floating spread is the unknown, so this and the fair
// rate are alternatives: applying both at once would not in general bring the value to zero.
ZT_FUNCTION(ztVanillaSwapFairSpread) = member<Zantor::VanillaSwap>(
    "returns the fair spread over the floating rate which would zero the swap NPV for the given VanillaSwap object.",
    &Zantor::VanillaSwap::fairSpread);

ZT_FUNCTION(ztVanillaSwapFixedLegNPV) = member<Zantor::VanillaSwap>(
    "returns the NPV of the fixed rate leg for the given VanillaSwap object.",
    &Zantor::VanillaSwap::fixedLegNPV);

// BPS is the change in the leg's value for one basis point, 0.0001, on its rate.
ZT_FUNCTION(ztVanillaSwapFixedLegBPS) = member<Zantor::VanillaSwap>(
    "returns the BPS of the fixed rate leg for the given VanillaSwap object.",
    &Zantor::VanillaSwap::fixedLegBPS);

ZT_FUNCTION(ztVanillaSwapFloatingLegNPV) = member<Zantor::VanillaSwap>(
    "returns the NPV of the floating rate leg for the given VanillaSwap object.",
    &Zantor::VanillaSwap::floatingLegNPV);

// On the floating leg the basis point is one added to the spread.
ZT_FUNCTION(ztVanillaSwapFloatingLegBPS) = member<Zantor::VanillaSwap>(
    "returns the BPS of the floating rate leg for the given VanillaSwap object.",
    &Zantor::VanillaSwap::floatingLegBPS);

// The last argument is the position of the leg in the swap: 0 is the fixed leg and 1, in the
// function below, the floating one. The numbers do not change with the swap being Payer or
// Receiver.
ZT_FUNCTION(ztVanillaSwapFixedLegAnalysis) = legAnalysis<VanillaSwap>(
    "returns the fixed rate leg cash flow analysis of the given VanillaSwap object.", 0);

ZT_FUNCTION(ztVanillaSwapFloatingLegAnalysis) = legAnalysis<VanillaSwap>(
    "returns the floating rate leg cash flow analysis.", 1);

} // namespace ZantorAddin
