/*
 * Builds the rate helpers from which a yield curve is bootstrapped, reads values back from them
 * and selects among them. Deposits, FRAs, futures, swaps and bonds each have constructors, several
 * in two forms: one takes its conventions from an index object, the other has them spelled out.
 * Arguments used by more than one function are declared once at the top, and the lambdas pack the
 * converted values into the library's convention structures. The functions at the end accept a
 * helper of any kind, whichever constructor made it, and ztRateHelperSelection takes a whole
 * vector of them.
 */
#include "worksheet/checks.hpp"
#include "zto/ratehelpers.hpp"

#include "worksheet/bondarguments.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/termstructures/yield/bondhelpers.hpp"
#include "zt/termstructures/yield/moneymarkethelpers.hpp"
#include "zt/termstructures/yield/swaphelpers.hpp"
#include "zto/bonds.hpp"
#include "zto/indexes.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(ratehelpers, financial);

// The second name is the parent type. FixedRateBondHelper sits under BondHelper and the others
// directly under RateHelper, so all of them can be given where a RateHelper is asked for.
ZT_OBJECT(BondHelper, RateHelper);
ZT_OBJECT(DatedOISRateHelper, RateHelper);
ZT_OBJECT(DepositRateHelper, RateHelper);
ZT_OBJECT(FixedRateBondHelper, BondHelper);
ZT_OBJECT(FraRateHelper, RateHelper);
ZT_OBJECT(FuturesRateHelper, RateHelper);

namespace {

using Zantor::BusinessDayConvention, Zantor::DepositConventions, Zantor::Frequency;
using QuoteHandle = Handle<Zantor::Quote>;

// Serves the deposit, FRA and swap functions, so a change to its name or help reaches all six. The
// overnight swaps use overnightSwapRate instead, which appears on the worksheet as FixedRate.
constexpr auto quotedRate = arg<QuoteHandle>("Rate", "quoted rate.");
constexpr auto iborIndex = arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "IborIndex object ID.");
constexpr auto holidays = arg<Calendar>("Calendar", "holiday calendar (e.g. TARGET).");

// Shared by both FRA functions, which also hand its worksheet name to withinDates; renaming it
// here means changing that string in both.
constexpr auto periodToStart =
    arg<Period>("PeriodToStart", "period from the spot date to the start of the FRA.")
        .checkedBy(&Checks::notNegativePeriod);
// FixingDays, Calendar, Convention, EndOfMonth and DayCounter are listed in this order by
// ztDepositRateHelper2 and ztFraRateHelper2, because both expand them by position into
// DepositConventions.
constexpr auto depositFixingDays = arg<BusinessDays>("FixingDays", "fixing days (e.g. 2).");
constexpr auto depositConvention = arg<BusinessDayConvention>("Convention",
    "business day convention (e.g. Modified Following).");
constexpr auto depositEndOfMonth = arg<bool>("EndOfMonth",
    "End of Month rule (TRUE for end of month to end of month termination date, FALSE otherwise).");
constexpr auto depositDayCounter = arg<DayCounter>("DayCounter", "DayCounter ID.");

constexpr auto futuresPrice = arg<QuoteHandle>("Price", "quoted price.");
constexpr auto futuresStart = arg<Date>("IMM", "IMM date (or code).");
// The default is given as text, in the form a worksheet user would type.
constexpr auto futuresDayCounter = arg<DayCounter>("DayCounter", "DayCounter ID. Default value = Actual/360.")
    .byDefault("Actual/360");
// The adjustment is subtracted: a futures rate of 3.00% with an adjustment of 0.05% stands for a
// forward rate of 2.95%. It has no default, so each futures constructor requires it.
constexpr auto convexityAdjustment = arg<QuoteHandle>("ConvexityAdjQuote",
    "convexity adjustment quote (i.e. Forward rate = Futures rate - convexity adjustment).");

// Serves ztSwapRateHelper2 and ztOISRateHelper. ztDatedOISRateHelper fixes the length by two dates
// instead, and ztSwapRateHelper is given a SwapIndex.
constexpr auto swapTenor =
    arg<Period>("Tenor", "swap length (e.g. 5Y for five years).").checkedBy(&Checks::positivePeriod);
constexpr auto floatingSpread =
    arg<QuoteHandle>("Spread", "spread over the floating leg.").checkedBy(&Checks::rateSpread);
// Zero has to pass this check, unlike the one on Tenor, because 0D is the default.
constexpr auto forwardStart = arg<Period>("ForwardStart",
    "period from the spot date to the start of the swap. Default value = 0D, no forward start.")
    .byDefault("0D")
    .checkedBy(&Checks::notNegativePeriod);
constexpr auto overnightSwapRate = arg<QuoteHandle>("FixedRate", "quoted fixed rate.");
constexpr auto overnightIndex = arg<shared_ptr<Zantor::OvernightIndex>>("ONIndex", "OvernightIndex object ID.");
// The swap lambdas add no fallback of their own: when this is omitted they pass the handle on as
// it came, and the helper itself then discounts on the curve being fitted.
constexpr auto discountingCurve = arg<Handle<Zantor::YieldTermStructure>>("DiscountingCurve",
    "discounting YieldTermStructure object ID. Default value = .")
    .optional()
    .omittedMeaning("the curve being fitted, which then discounts too");

constexpr auto cleanPrice = arg<QuoteHandle>("CleanPrice", "quoted clean price.");

// Declares a function on the library's own helper type. Body may be a member pointer or a lambda,
// as both are used below. Functions that need impliedQuote, quoteError or quoteName are declared
// on the add-in's RateHelper instead, and the first two of those repeat the shownAs text used
// here.
template <class Body>
Function anyHelper(const char* help, Body body) {
    return member<Zantor::RateHelper>(help, body).shownAs("Zantor::RateHelper");
}

} // namespace

// Deposits, FRAs and futures.

ZT_FUNCTION(ztDepositRateHelper) = constructor<DepositRateHelper>(
    quotedRate,
    iborIndex,
    [](const auto& rate, const auto& index) { return boost::make_shared<Zantor::DepositRateHelper>(rate, *index); });

// The spelled-out counterpart of ztDepositRateHelper, which takes everything but the rate from an
// IborIndex.
ZT_FUNCTION(ztDepositRateHelper2) = constructor<DepositRateHelper>(
    quotedRate,
    arg<Period>("Tenor", "deposit length (e.g. 3M for three months).").checkedBy(&Checks::positivePeriod),
    depositFixingDays,
    holidays,
    depositConvention,
    depositEndOfMonth,
    depositDayCounter,
    [](const auto& rate, const auto&... conventions) {
        // The pack holds every argument after the rate, from Tenor to DayCounter, and fills
        // DepositConventions by position. An argument added or moved above must therefore match
        // the members of that structure.
        return boost::make_shared<Zantor::DepositRateHelper>(rate, DepositConventions{conventions...});
    });

ZT_FUNCTION(ztFraRateHelper) = constructor<FraRateHelper>(
    quotedRate,
    periodToStart,
    iborIndex,
    [](const auto& rate, Period start, const auto& index) {
        // Construction is passed as a callable so that it runs inside withinDates, which has the
        // name and value of PeriodToStart at hand if the dates fail. The captures by reference
        // hold because the callable is used before this lambda returns.
        return Checks::withinDates("PeriodToStart", start,
                                   [&] { return boost::make_shared<Zantor::FraRateHelper>(rate, start, *index); });
    });

// LengthInMonths is a plain count and must be at least one, where ztDepositRateHelper2 takes a
// Period.
ZT_FUNCTION(ztFraRateHelper2) = constructor<FraRateHelper>(
    quotedRate,
    periodToStart,
    arg<Natural>("LengthInMonths", "months to end.").checkedBy(&Checks::positiveCount<Natural>),
    depositFixingDays,
    holidays,
    depositConvention,
    depositEndOfMonth,
    depositDayCounter,
    [](const auto& rate, Period start, Natural months, const auto&... conventions) {
        // The length takes the first place, the one Tenor fills in ztDepositRateHelper2: a
        // LengthInMonths of 6 becomes a 6M deposit. PeriodToStart is not part of it and goes to
        // the helper separately, so a start of 3M with a length of 6 is not a 3M deposit.
        const DepositConventions deposit{months * Zantor::Months, conventions...};
        return Checks::withinDates("PeriodToStart", start,
                                   [&] { return boost::make_shared<Zantor::FraRateHelper>(rate, start, deposit); });
    });

// Declares its own IborIndex argument rather than using the shared one, because only here does the
// index have a default.
ZT_FUNCTION(ztFuturesRateHelper) = constructor<FuturesRateHelper>(
    futuresPrice,
    futuresStart,
    arg<shared_ptr<Zantor::IborIndex>>("IborIndex", "IborIndex object ID. Default value = Euribor3M.")
        .byDefault("Euribor3M"),
    convexityAdjustment,
    [](const auto& price, Date start, const auto& index, const auto& adjustment) {
        return boost::make_shared<Zantor::FuturesRateHelper>(price, start, *index, adjustment);
    });

// There is no lambda, so the eight arguments go to the helper's constructor exactly in this order.
// Moving one here changes which constructor parameter it reaches.
ZT_FUNCTION(ztFuturesRateHelper2) = constructor<FuturesRateHelper>(
    futuresPrice,
    futuresStart,
    arg<Natural>("LengthInMonths", "future contract length in months. Default value = 3.")
        .byDefault(3)
        .checkedBy(&Checks::positiveCount<Natural>),
    holidays,
    arg<BusinessDayConvention>("Convention", "business day convention (e.g. Modified Following). "
                                             "Default value = Modified Following.").byDefault("Modified Following"),
    arg<bool>("EndOfMonth", "End of Month rule (TRUE for end of month to end of month termination date, FALSE "
                            "otherwise). Default value = true.").byDefault(true),
    futuresDayCounter,
    convexityAdjustment);

// Fixes the contract by its two dates, where ztFuturesRateHelper takes an index and
// ztFuturesRateHelper2 a length in months.
ZT_FUNCTION(ztFuturesRateHelper3) = constructor<FuturesRateHelper>(
    futuresPrice,
    futuresStart,
    arg<Date>("EndDate", "end date. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the third monthly IMM date after IMM, some three months on"),
    futuresDayCounter,
    convexityAdjustment,
    [](const auto& price, Date start, Date end, const DayCounter& dayCounter, const auto& adjustment) {
        // An omitted EndDate arrives as the null date, which is not a real day to compare with
        // IMM. Without this condition the ordering check would be applied to that null date.
        if (end != Date())
            Checks::requireEndAfterStart(start, "IMM", end, "EndDate");
        // A null end is passed on, and the helper then takes the third monthly IMM date after the
        // start: from the March date it counts April, May and June, and ends in June.
        return boost::make_shared<Zantor::FuturesRateHelper>(price, start, end, dayCounter, adjustment);
    });

ZT_FUNCTION(ztFuturesRateHelperConvexityAdjustment) = member<Zantor::FuturesRateHelper>(
    "returns the convexity adjustment for the given FuturesRateHelper object.",
    &Zantor::FuturesRateHelper::convexityAdjustment);

// Swaps.

ZT_FUNCTION(ztSwapRateHelper) = constructor<SwapRateHelper>(
    quotedRate,
    arg<shared_ptr<Zantor::SwapIndex>>("SwapIndex", "SwapIndex object ID."),
    floatingSpread,
    forwardStart,
    discountingCurve,
    [](const auto& rate, const auto& index, const auto& spread, Period start, const auto& discounting) {
        // The index is passed by dereferencing its pointer, while the quotes and the discounting
        // curve stay handles.
        return boost::make_shared<Zantor::SwapRateHelper>(rate, *index, spread, start, discounting);
    });

// Spells out the tenor, calendar and fixed leg that ztSwapRateHelper takes from a SwapIndex; the
// floating side still comes from an IborIndex.
ZT_FUNCTION(ztSwapRateHelper2) = constructor<SwapRateHelper>(
    quotedRate,
    swapTenor,
    holidays,
    arg<Frequency>("FixedLegFrequency",
        "fixed leg frequency (e.g. Annual, Semiannual, Every4Month, Quarterly, Bimonthly, Monthly)."),
    arg<BusinessDayConvention>("FixedLegConvention", "fixed leg convention (e.g. Unadjusted)."),
    arg<DayCounter>("FixedLegDayCounter", "day counter (e.g. Actual/360)."),
    iborIndex,
    floatingSpread,
    forwardStart,
    discountingCurve,
    [](const auto& rate, Period tenor, const Calendar& calendar, Frequency frequency, BusinessDayConvention convention,
       const DayCounter& dayCounter, const auto& index, const auto& spread, Period start, const auto& discounting) {
        // Filled by position, in the same order as the worksheet arguments. Only the swap's length
        // and fixed-leg terms go in here; the index, spread and forward start are passed beside
        // it.
        const Zantor::SwapConventions conventions{tenor, calendar, frequency, convention, dayCounter};
        return boost::make_shared<Zantor::SwapRateHelper>(rate, conventions, *index, spread, start, discounting);
    });

ZT_FUNCTION(ztSwapRateHelperForwardStart) = member<Zantor::SwapRateHelper>(
    "returns the forward start period for the given SwapRateHelper object.",
    &Zantor::SwapRateHelper::forwardStart);

ZT_FUNCTION(ztSwapRateHelperSpread) = member<Zantor::SwapRateHelper>(
    "returns the spread for the given SwapRateHelper object.",
    &Zantor::SwapRateHelper::spread);

// Settlement days and tenor come before the rate, unlike the other swap functions, and the
// constructor call follows the same order. There is no spread or forward start to give.
ZT_FUNCTION(ztOISRateHelper) = constructor<OISRateHelper>(
    arg<BusinessDays>("SettlDays", "settlement days."),
    swapTenor,
    overnightSwapRate,
    overnightIndex,
    discountingCurve,
    [](Natural settlementDays, Period tenor, const auto& rate, const auto& index, const auto& discounting) {
        return boost::make_shared<Zantor::OISRateHelper>(settlementDays, tenor, rate, *index, discounting);
    });

ZT_FUNCTION(ztDatedOISRateHelper) = constructor<DatedOISRateHelper>(
    arg<Date>("StartDate", "start date of the swap."),
    arg<Date>("EndDate", "end date of the swap."),
    overnightSwapRate,
    overnightIndex,
    discountingCurve,
    [](Date start, Date end, const auto& rate, const auto& index, const auto& discounting) {
        // The order of the dates is settled first, so that withinDates below can be given EndDate
        // as the later of the two.
        Checks::requireEndAfterStart(start, "StartDate", end, "EndDate");
        return Checks::withinDates("EndDate", end, [&] {
            return boost::make_shared<Zantor::DatedOISRateHelper>(start, end, rate, *index, discounting);
        });
    });

// Bonds.

ZT_FUNCTION(ztBondHelper) = constructor<BondHelper>(
    cleanPrice,
    arg<shared_ptr<Zantor::Bond>>("Bond", "Bond object ID."),
    [](const auto& price, const auto& bond) { return boost::make_shared<Zantor::BondHelper>(price, *bond); });

// Builds on the argument declarations shared with the bond functions and adds two checks here: the
// face amount must be positive and at least one coupon rate must be given.
ZT_FUNCTION(ztFixedRateBondHelper) = constructor<FixedRateBondHelper>(
    cleanPrice,
    BondArguments::settlementDays,
    BondArguments::faceAmount.checkedBy(&Checks::positive),
    BondArguments::schedule,
    BondArguments::couponRates.checkedBy(&Checks::nonEmpty<vector<Rate>>),
    BondArguments::paymentDayCounter,
    BondArguments::paymentConvention,
    BondArguments::redemption("redemption value. Default value = 100.0."),
    BondArguments::issueDate,
    [](const auto& price, Natural days, Real face, const auto& schedule, const auto& rates,
       const DayCounter& dayCounter, BusinessDayConvention convention, Real redemption, Date issue) {
        // Filled by position, and not in worksheet order: convention, redemption and issue date
        // follow the face amount directly. The schedule, rates and day counter are passed to the
        // helper apart from these terms.
        const Zantor::BondTerms terms{days, face, convention, redemption, issue};
        return boost::make_shared<Zantor::FixedRateBondHelper>(price, terms, *schedule, rates, dayCounter);
    });

// Any helper.

ZT_FUNCTION(ztRateHelperEarliestDate) = anyHelper("returns the earliest date for the given RateHelper object.",
    &Zantor::RateHelper::earliestDate);

ZT_FUNCTION(ztRateHelperLatestDate) = anyHelper("returns the latest date for the given RateHelper object: the date of "
    "its node in a curve, the latest at which its value reads the curve, past a swap's end where its index forecasts "
    "to a later day.",
    &Zantor::RateHelper::latestDate);

// Declared on the add-in's RateHelper, not the library's, and so not through anyHelper; shownAs
// gives it the same displayed type.
ZT_FUNCTION(ztRateHelperImpliedQuote) = member<RateHelper>(
    "returns the curve implied quote of the given RateHelper object.",
    &RateHelper::impliedQuote).shownAs("Zantor::RateHelper");

ZT_FUNCTION(ztRateHelperQuoteError) = member<RateHelper>(
    "returns the error between the curve implied quote and the value of the Quote wrapped in the given RateHelper "
    "object.",
    &RateHelper::quoteError).shownAs("Zantor::RateHelper");

// The answer is the number 1 or 0, not a worksheet boolean, so a formula should compare it with a
// number.
ZT_FUNCTION(ztRateHelperQuoteIsValid) = anyHelper(
    "returns the isValid boolean of the Quote wrapped in the given RateHelper object.",
    [](const Zantor::RateHelper& helper) { return helper.quote()->isValid() ? 1.0 : 0.0; });

// Reads the value without asking first whether the quote is valid; ztRateHelperQuoteIsValid
// answers that. For a bond helper the value is a clean price.
ZT_FUNCTION(ztRateHelperQuoteValue) = anyHelper(
    "returns the value of the Quote wrapped in the given RateHelper object.",
    [](const Zantor::RateHelper& helper) { return helper.quote()->value(); });

ZT_FUNCTION(ztRateHelperQuoteName) = member<RateHelper>(
    "returns the objectID of the Quote wrapped in the given RateHelper object.",
    &RateHelper::quoteName);

ZT_FUNCTION(ztRateHelperRate) = function("returns the rate (if any) associated to a rate helper. A bond helper, "
    "whose quote is a clean price, stands for no rate and is refused; ztRateHelperQuoteValue gives its price.",
    arg<shared_ptr<RateHelper>>("RateHelper", "RateHelper object ID."),
    [](const shared_ptr<RateHelper>& helper) {
        const Rate rate = helper->rate();
        // A bond helper answers rate() with the null value, which is an ordinary number to the
        // worksheet. Refusing it here keeps that marker from reaching a cell as if it were a rate.
        ZT_REQUIRE(rate != nullReal, "argument 'RateHelper': a bond helper's quote is a clean price, not a rate");
        return rate;
    });

// The lambda reorders its input: rateHelperSelection takes the distances straight after the
// priorities, though the worksheet lists them last. The four remaining settings go in by position
// as futures counts, roll days and deposit criteria. The casts are needed because braces do not
// allow a signed variable to narrow to an unsigned one; with a 32-bit Natural, -1 becomes
// 4294967295. Roll days stay signed. Helpers and distances must not be empty, while Priority
// carries no check of its own here.
ZT_FUNCTION(ztRateHelperSelection) = function("selects rate helpers for bootstrapping.",
    arg<vector<shared_ptr<RateHelper>>>("RateHelpers", "vector of rate-helpers.")
        .checkedBy(&Checks::nonEmpty<vector<shared_ptr<RateHelper>>>),
    arg<vector<Integer>>("Priority", "vector of priority integers (higher number for higher priority)."),
    arg<Integer>("NImmFutures", "max number of IMM (March, June, September, December) Futures to be included."),
    arg<Integer>("NSerialFutures", "max number of Serial (January, February, April, May, July, August, October, "
                                   "November) Futures to be included."),
    arg<Integer>("FutureRollDays", "discard the front Futures the given number of (positive) days before its expiry "
                                   "(e.g zero implies the use of the front Futures during its expiry day). "
                                   "Default value = 2.").byDefault(2),
    arg<Zantor::DepoInclusionCriteria>("DepoInclusion", "Depo inclusion criteria. Default value = AllDepos.")
        .byDefault("AllDepos"),
    arg<vector<Integer>>("MinDistance",
        "minimum distance in (positive) days from near instruments. Default value = 1.")
        .checkedBy(&Checks::nonEmpty<vector<Integer>>),
    [](const auto& helpers, const auto& priorities, Integer immFutures, Integer serialFutures, Integer rollDays,
       Zantor::DepoInclusionCriteria deposits, const auto& minDistances) {
        // A negative count of futures wraps round to one that sets no limit.
        return rateHelperSelection(helpers, priorities, minDistances,
            {static_cast<Natural>(immFutures), static_cast<Natural>(serialFutures), rollDays, deposits});
    });

} // namespace ZantorAddin
