/*
 * Declares the worksheet functions that create overnight indexed swaps and report on them. A swap
 * can come from an explicit schedule, from a tenor with a forward start, from a pair of dates, or
 * from a rate helper that already holds one. The tenor and dated routes both set up a builder and
 * hand it to one helper, which adds the day counter and spread and turns it into the swap. The
 * remaining functions read terms, fair values, and leg figures from a stored swap.
 */
#include "worksheet/checks.hpp"
#include "worksheet/legarguments.hpp"
#include "zt/instruments/makeois.hpp"
#include "zt/termstructures/yield/swaphelpers.hpp"
#include "zt/time/ecb.hpp"
#include "zto/indexes.hpp"
#include "zto/ratehelpers.hpp"
#include "zto/schedules.hpp"
#include "zto/swaps.hpp"

namespace ZantorAddin {

ZT_CATEGORY(overnightindexedswap, financial);

namespace {

// This argument and the two after it serve the tenor and dated constructors. The schedule
// constructor declares its own versions, where the fixed day counter has no default.
constexpr auto overnightIndex = arg<shared_ptr<Zantor::OvernightIndex>>("OvernightIndex", "OvernightIndex object ID.");
constexpr auto fixedDayCounter =
    arg<DayCounter>("FixDayCounter", "fixed leg day counter. Default value = Actual/360.").byDefault("Actual/360");
constexpr auto overnightSpread =
    arg<Spread>("Spread", "the spread in the overnight leg rate. Default value = 0.0.").byDefault(0.0);

/// The first ECB date after `date`, for the omitted argument `omitted`, which stands for it; `after` says what `date`
/// is.
Date nextEcbDate(Date date, const char* omitted, const char* after) {
    // The lookup can fail for a date the user never typed, so the error is caught to say which
    // omitted argument led to it.
    try {
        // A null date asks for the first ECB date after the evaluation date, which is how
        // ztMakeDatedOIS calls this for an omitted start.
        return Zantor::ECB::nextDate(date);
    } catch (const std::exception& e) {
        // The original text is kept at the end of the message. No return follows, so the function
        // relies on this statement leaving by an exception.
        ZT_FAIL(omitted << " is omitted, and stands for the first ECB date after " << after << ": " << e.what());
    }
}

// The return converts the builder into the swap, so a further setting has to join the chain before
// that point. Callers pass their trailing arguments as a pack, which must therefore be exactly the
// day counter and then the spread.
shared_ptr<Zantor::OvernightIndexedSwap> finish(Zantor::MakeOIS builder, const DayCounter& dayCount, Spread spread) {
    return builder.withFixedLegDayCount(dayCount).withOvernightLegSpread(spread);
}

} // namespace

// Schedule must be a generated one, which its check enforces before the swap is built.
ZT_FUNCTION(ztOvernightIndexedSwap) = constructor<OvernightIndexedSwap>(
    arg<Zantor::OvernightIndexedSwap::Type>("PayerReceiver",
        "PAYER to pay the fixed rate, RECEIVER to receive it. Default value = Payer.").byDefault("Payer"),
    arg<vector<Real>>("Nominal", "Notional Amount. Default value = 100.").checkedBy(&Checks::nonZeroAmounts),
    arg<shared_ptr<Zantor::Schedule>>("Schedule",
        "Schedule object ID, of one that ztSchedule makes: one made from a list of dates has no tenor by which to "
        "tell its stubs.").checkedBy(&Checks::generatedSchedule),
    arg<Rate>("FixedRate", "the fixed leg rate. Default value = 0.0.").byDefault(0.0),
    arg<DayCounter>("FixDayCounter", "fixed leg day counter (e.g. Actual/360)."),
    arg<shared_ptr<Zantor::OvernightIndex>>("OvernightIndex", "overnight leg OvernightIndex object ID."),
    arg<Spread>("Spread", "overnight leg spread. Default value = 0.0.").byDefault(0.0),
    [](auto type, const vector<Real>& nominals, const auto& schedule, const auto&... others) {
        // The pack holds fixed rate, day counter, index and spread in the order of the argument
        // list, so moving an argument above also moves it in this call. The schedule arrives as a
        // pointer and is dereferenced here.
        return boost::make_shared<Zantor::OvernightIndexedSwap>(type, nominals, *schedule, others...);
    }).loadedStrictly();

// SwapTenor must be a positive period, while ForwardStart may be 0D, its default.
ZT_FUNCTION(ztMakeOIS) = constructor<OvernightIndexedSwap>(
    arg<Period>("SwapTenor", "swap tenor period (e.g. 5Y).").checkedBy(&Checks::positivePeriod),
    overnightIndex, fixedRateOrFairArgument,
    arg<Period>("ForwardStart", "forward start period. Default value = 0D, no forward start.").byDefault("0D"),
    fixedDayCounter, overnightSpread,
    [](Period tenor, const auto& index, Rate fixedRate, Period forwardStart, const auto&... others) {
        // Building is deferred in a lambda so that startingForward can run it with the forward
        // start at hand. It captures by reference, so it must run before this function returns.
        // The braces make the builder that finish takes as its first parameter.
        return startingForward(forwardStart,
                               [&] { return finish({tenor, index, fixedRate, forwardStart}, others...); });
    });

ZT_FUNCTION(ztMakeDatedOIS) = constructor<OvernightIndexedSwap>(
    arg<Date>("StartDate",
        "ois start date. If missing first ECB date is used. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the first ECB date after the evaluation date"),
    arg<Date>("EndDate",
        "ois end date. If missing first ECB date after start date is used. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the first ECB date after StartDate"),
    overnightIndex, fixedRateOrFairArgument, fixedDayCounter, overnightSpread,
    [](Date start, Date end, const auto& index, Rate fixedRate, const auto&... others) {
        // The start has to be settled before the end, because an omitted end is counted from it.
        // With StartDate given and EndDate omitted, just the second lookup runs.
        if (start.isNull())
            start = nextEcbDate(Date(), "StartDate", "the evaluation date");
        if (end.isNull())
            end = nextEcbDate(start, "EndDate", "StartDate");
        // Placed after both fallbacks, so the comparison sees the dates that will be used, whether
        // typed or looked up.
        Checks::requireEndAfterStart(start, "StartDate", end, "EndDate");
        return Checks::withinDates("EndDate", end, [&] {
            // The tenor is left empty because the two explicit dates set the length of the swap.
            return finish(Zantor::MakeOIS(Period(), index, fixedRate).withEffectiveDate(start).withTerminationDate(end),
                          others...);
        });
    });

// No terms are asked for, since the swap is the one the helper returns.
ZT_FUNCTION(ztOvernightIndexedSwapFromOISRateHelper) = constructor<OvernightIndexedSwap>(
    arg<shared_ptr<Zantor::OISRateHelper>>("OISRateHelper", "OISRateHelper object ID."),
    [](const auto& helper) { return helper->swap(); });

// Sheets multiply by the sign, so it is not spelled out.
ZT_FUNCTION(ztOvernightIndexedSwapType) = member<Zantor::OvernightIndexedSwap>(
    "returns the swap type (Payer or Receiver) of the given OvernightIndexedSwap object.",
    [](const Zantor::OvernightIndexedSwap& swap) { return std::to_string(swap.type()); });

ZT_FUNCTION(ztOvernightIndexedSwapNominal) = member<Zantor::OvernightIndexedSwap>(
    "returns the swap nominal for the given OvernightIndexedSwap object.",
    &Zantor::OvernightIndexedSwap::nominal);

ZT_FUNCTION(ztOvernightIndexedSwapFixedRate) = member<Zantor::OvernightIndexedSwap>(
    "returns the fixed rate for the given OvernightIndexedSwap object.",
    &Zantor::OvernightIndexedSwap::fixedRate);

// Returns the convention's name as text, since the day counter itself is an object and not a cell
// value.
ZT_FUNCTION(ztOvernightIndexedSwapFixedDayCount) = member<Zantor::OvernightIndexedSwap>(
    "returns the fixed rate day count convention for the given OvernightIndexedSwap object.",
    [](const Zantor::OvernightIndexedSwap& swap) { return swap.fixedDayCount().name(); });

ZT_FUNCTION(ztOvernightIndexedSwapSpread) = member<Zantor::OvernightIndexedSwap>(
    "returns the spread over overnight rate for the given OvernightIndexedSwap object.",
    &Zantor::OvernightIndexedSwap::spread);

// Unlike the fixed rate above, which is a term of the swap, this is the level at which its NPV
// would be zero.
ZT_FUNCTION(ztOvernightIndexedSwapFairRate) = member<Zantor::OvernightIndexedSwap>(
    "returns the fair fixed leg rate which would zero the swap NPV for the given OvernightIndexedSwap object.",
    &Zantor::OvernightIndexedSwap::fairRate);

ZT_FUNCTION(ztOvernightIndexedSwapFairSpread) = member<Zantor::OvernightIndexedSwap>(
    "returns the fair spread over the overnight rate which would zero the swap NPV for the given "
    "OvernightIndexedSwap object.",
    &Zantor::OvernightIndexedSwap::fairSpread);

ZT_FUNCTION(ztOvernightIndexedSwapFixedLegNPV) = member<Zantor::OvernightIndexedSwap>(
    "returns the NPV of the fixed rate leg for the given OvernightIndexedSwap object.",
    &Zantor::OvernightIndexedSwap::fixedLegNPV);

ZT_FUNCTION(ztOvernightIndexedSwapFixedLegBPS) = member<Zantor::OvernightIndexedSwap>(
    "returns the BPS of the fixed rate leg for the given OvernightIndexedSwap object.",
    &Zantor::OvernightIndexedSwap::fixedLegBPS);

ZT_FUNCTION(ztOvernightIndexedSwapOvernightLegNPV) = member<Zantor::OvernightIndexedSwap>(
    "returns the NPV of the overnight rate leg for the given OvernightIndexedSwap object.",
    &Zantor::OvernightIndexedSwap::overnightLegNPV);

ZT_FUNCTION(ztOvernightIndexedSwapOvernightLegBPS) = member<Zantor::OvernightIndexedSwap>(
    "returns the BPS of the overnight rate leg for the given OvernightIndexedSwap object.",
    &Zantor::OvernightIndexedSwap::overnightLegBPS);

// The last argument picks the leg by index: 0 is the fixed leg and 1, used in the next function,
// the overnight leg. Exchanging them would compile and report the wrong cash flows.
ZT_FUNCTION(ztOvernightIndexedSwapFixedLegAnalysis) = legAnalysis<OvernightIndexedSwap>(
    "returns the fixed rate leg cash flow analysis of the given OvernightIndexedSwap object.", 0);

ZT_FUNCTION(ztOvernightIndexedSwapOvernightLegAnalysis) = legAnalysis<OvernightIndexedSwap>(
    "returns the overnight rate leg cash flow analysis.", 1);

} // namespace ZantorAddin
