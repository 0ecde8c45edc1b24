/*
 * Builds legs of cash flows from amounts, cap/floors, swaps or other legs, and computes dates,
 * coupon figures, values, yields and spreads from them. The arguments are declared once as
 * constants, and small adapters turn functions of `CashFlows` into worksheet functions by adding
 * the shared arguments and the checks that must come before the library call. Some figures work on
 * the library's plain vector of flows, others on the record that the `Leg` object keeps, and the
 * adapter chosen decides which. An omitted date is handed on as it is and is resolved only further
 * down, so messages first turn it into the date really used.
 */
#include "worksheet/checks.hpp"
#include "worksheet/yieldarguments.hpp"
#include "zt/cashflows/cashflows.hpp"
#include "zt/cashflows/legvaluation.hpp"
#include "zt/cashflows/legoperations.hpp"
#include "zt/instruments/capfloor.hpp"
#include "zt/instruments/swap.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zto/capfloors.hpp"
#include "zto/flowanalysis.hpp"
#include "zto/legs.hpp"
#include "zto/swaps.hpp"
#include "zto/termstructures.hpp"

#include <algorithm>
#include <cmath>

namespace ZantorAddin {

ZT_CATEGORY(leg, financial);

// Adds nothing to `Leg`; it gives the objects of ztMultiPhaseLeg a type of their own, while every
// function that takes a `Leg` still accepts them.
class MultiPhaseLeg : public Leg {};

namespace {

using namespace YieldArguments;
using Zantor::CashFlows, Zantor::Compounding, Zantor::Frequency;
using Curve = Zantor::YieldTermStructure;

constexpr auto toBeSorted = arg<bool>("ToBeSorted",
    "TRUE if the CashFlows must be sorted by ascending dates. Default value = true.").byDefault(true);

constexpr auto includeSettlement = includeSettlementDateArgument;
// When omitted, the date goes to `CashFlows` unresolved; `orEvaluationDate` is applied in this
// file only to word the messages.
constexpr auto settlementDate = arg<Date>("SettlementDate", "cashflows before this date are not taken into account. "
    "If missing the current EvaluationDate is used. Default value = Zantor::Date().")
    .optional()
    .omittedMeaning("the evaluation date");
constexpr auto npvDate = arg<Date>("NpvDate", "all cashflows are discounted to this date. If missing it is assumed "
    "equal to the settlement date Default value = Zantor::Date().")
    .optional()
    .omittedMeaning("the settlement date");

constexpr const char* discountCurveHelp = "discounting YieldTermStructure object ID.";
constexpr auto discountCurve = arg<Linked<Curve>>("DiscountCurve", discountCurveHelp);
// Has the same name and help as `discountCurve` but another type: the z-spread functions hand the
// curve pointer itself to `CashFlows`, whereas the others pass a reference to the curve.
constexpr auto spreadedCurve = arg<shared_ptr<Curve>>("DiscountCurve", discountCurveHelp);
// Keeps its place in the argument list. The callbacks receive their arguments by position, so they
// must have a parameter for it, which they leave unnamed.
constexpr auto unusedDayCounter =
    arg<DayCounter>("DayCounter", "Not Used: DiscountCurve's DayCounter used instead.")
        .optional()
        .omittedMeaning("nothing, as any day counter given: none is read");

constexpr auto yield = arg<Real>("Yield", "Yield (a.k.a. IRR).");
// The rule for the two functions that search for a rate, ztLegZSpread and ztLegYield; those that
// are given a rate use `compounded` instead.
constexpr auto continuous = arg<Compounding>("Compounding", "Interest rate coumpounding rule (Simple:1+rt, "
    "Compounded:(1+r)^t, Continuous:e^{rt}). Default value = Continuous.").byDefault("Continuous");
constexpr auto targetNpv = arg<Real>("NPV", "Net present (dirty) value.");

// The leg is taken by value, so sorting reorders this copy and not the caller's leg. Without
// sorting, the flows stay in the order given, even if their dates do not ascend.
shared_ptr<Zantor::Leg> shareSorted(Zantor::Leg leg, bool sort) {
    if (sort)
        sortByDate(leg);
    return shareLeg(std::move(leg));
}

/// `Zantor::Leg` is only another name for a vector, which is not what the help should say.
Function legMember(const char* help, const auto&... items) {
    return member<Zantor::Leg>(help, items...).shownAs("Zantor::Leg");
}

/// A date that the leg has none of, such as the next payment of an expired leg, is refused by SettlementDate.
template <class Result>
Function atSettlement(const char* help, Result (*figure)(const Zantor::Leg&, bool, Date)) {
    // `Result` is deduced from the figure. Only a date can be missing in the sense checked here;
    // amounts, rates, day counts and flags go back exactly as `CashFlows` returns them, so for
    // those the figure is registered without a wrapper.
    if constexpr (std::is_same_v<Result, Date>)
        return legMember(help, includeSettlement, settlementDate,
            [figure](const Zantor::Leg& leg, bool include, Date settlement) {
                // The message needs the date really used, so an omitted SettlementDate is shown as
                // the evaluation date.
                return Checks::requireAnswered(figure(leg, include, settlement), "SettlementDate",
                                               Zantor::orEvaluationDate(settlement));
            });
    else
        return legMember(help, includeSettlement, settlementDate, figure);
}

/// A date of the coupon current at SettlementDate; a leg that holds no coupon is refused by ObjectId.
Function ofCurrentCoupon(const char* help, Date (*figure)(const Zantor::Leg&, bool, Date)) {
    return legMember(help, includeSettlement, settlementDate,
        [figure](const Zantor::Leg& leg, bool include, Date settlement) {
            // The leg goes along with the answer because a missing date has two possible causes: a
            // leg without any coupon, or a settlement date at which none is current. Each is
            // refused by a different argument.
            return Checks::requireCouponAnswered(figure(leg, include, settlement), leg, "leg", "SettlementDate",
                                                 Zantor::orEvaluationDate(settlement));
        });
}

/// A settlement date that leaves some flow of the leg: past the last one the leg is worth nothing at any yield, which
/// then is none to find or to move.
void requireFlowsLeft(const Zantor::Leg& leg, bool include, Date settlement) {
    // An empty leg passes, as it has no last flow to name in the message. With a last flow on 15
    // June, a settlement date of 20 June is refused; on 15 June itself, `include` has its say in
    // whether the flow still counts.
    ZT_REQUIRE(leg.empty() || !CashFlows::isExpired(leg, include, settlement),
               "argument 'SettlementDate': " << Zantor::orEvaluationDate(settlement) << " leaves no flow of the leg, "
                                             << "whose last is on " << CashFlows::maturityDate(leg));
}

/// An NpvDate on or before every flow still to come at the settlement date: a yield discounts each flow back to
/// NpvDate, over the time from the one before, and none forward from before it.
void requireNpvDateBeforeFlows(const Zantor::Leg& leg, bool include, Date settlement, Date npvDate) {
    // `LegValuation` settles the omitted dates, so the comparison and the message below use its
    // dates and not the raw parameters.
    const Zantor::detail::LegValuation valuation(include, settlement, npvDate);
    // Flows no longer alive are skipped, and a flow on NpvDate itself is accepted. Take flows on 1
    // April, 1 May and 1 June and an NpvDate of 10 May: settling on 15 April is refused because of
    // the flow of 1 May, while settling on 5 May leaves only 1 June and passes. The flow reported
    // is the first offender in the order of the leg, which need not be the earliest.
    for (const auto& flow : leg)
        ZT_REQUIRE(!valuation.isAlive(*flow) || flow->date() >= valuation.npvDate,
                   "argument 'NpvDate': " << valuation.npvDate << " is after " << flow->date()
                                          << ", the date of a flow still to come at the settlement date, "
                                          << valuation.settlementDate);
}

/// A member that values the leg's kept record.
Function keptLegMember(const char* help, const auto&... items) {
    // The callback receives the `Leg` object, from which it can reach both `record()` and
    // `library()`; under `legMember` it receives only the vector of flows.
    return member<Leg>(help, items...).shownAs("Zantor::Leg");
}

// The pointer type also selects the overload: `CashFlows::npv` and `CashFlows::bps` are passed by
// bare name here and to the yield adapters, and the parameters written here pick the versions for
// a curve.
Function onCurve(const char* help, Real (*figure)(const Zantor::LegRecord&, const Curve&, bool, Date, Date)) {
    return keptLegMember(help, discountCurve, includeSettlement, settlementDate, npvDate,
        [figure](const Leg& leg, const auto& curve, bool include, Date settlement, Date npvDate) {
            // The figure is passed as a callback, so that it runs under `settledOnCurve`, which
            // has the curve and both dates at hand. The captures by reference are sound because
            // the callback is used before this call returns.
            return settledOnCurve(*curve, settlement, npvDate,
                                  [&] { return figure(leg.record(), *curve, include, settlement, npvDate); });
        });
}

Function atYield(const char* help, Real (*figure)(const Zantor::Leg&, const Zantor::InterestRate&, bool, Date, Date)) {
    // The callback's trailing pack `when` stands for the last three arguments, includeSettlement,
    // settlementDate and npvDate. It is expanded unchanged into both the check and the figure, so
    // those three must stay last and in this order.
    return legMember(help, yield, yieldDayCounter, compounded, frequency, includeSettlement, settlementDate, npvDate,
        [figure](const Zantor::Leg& leg, Rate rate, const DayCounter& dayCounter, Compounding rule, Frequency perYear,
                 auto... when) {
            // Must come before the figure, which would otherwise be computed with a flow that lies
            // before NpvDate.
            requireNpvDateBeforeFlows(leg, when...);
            // The four arguments that describe the rate become one `InterestRate`, the form in
            // which the figure takes it.
            return figure(leg, flatYield(rate, dayCounter, rule, perYear), when...);
        });
}

/// The same for a figure of the leg's kept record.
Function keptAtYield(const char* help,
                     Real (*figure)(const Zantor::LegRecord&, const Zantor::InterestRate&, bool, Date, Date)) {
    return keptLegMember(help, yield, yieldDayCounter, compounded, frequency, includeSettlement, settlementDate,
        npvDate,
        [figure](const Leg& leg, Rate rate, const DayCounter& dayCounter, Compounding rule, Frequency perYear,
                 auto... when) {
            // The check reads the plain flows, while the figure reads the record; both belong to
            // the same leg.
            requireNpvDateBeforeFlows(*leg.library(), when...);
            return figure(leg.record(), flatYield(rate, dayCounter, rule, perYear), when...);
        });
}

} // namespace

// Building legs

ZT_FUNCTION(ztLeg) = constructor<Leg>(
    arg<vector<Real>>("Amounts", "list of cash to be received/paid."),
    arg<vector<Date>>("Dates", "payment dates corresponding to amounts."),
    toBeSorted,
    [](const auto& amounts, const auto& dates, bool sort) { return shareSorted(legOfAmounts(amounts, dates), sort); });

// The flows are taken over in the order of the instrument's leg; neither this function nor
// ztLegFromSwap offers ToBeSorted.
ZT_FUNCTION(ztLegFromCapFloor) = constructor<Leg>(
    arg<shared_ptr<Zantor::CapFloor>>("CapFloor", "CapFloor object ID."),
    [](const auto& capFloor) { return shareLeg(capFloor->floatingLeg()); });

ZT_FUNCTION(ztLegFromSwap) = constructor<Leg>(
    arg<shared_ptr<Zantor::Swap>>("Swap", "Swap object ID."),
    legNumberArgument,
    [](const auto& swap, Size number) {
        // The lookup runs inside the callback, so that a number for which the swap has no leg is
        // reported against LegNumber.
        return shareLeg(Checks::answeredAt("LegNumber", number, [&] { return swap->leg(number); }));
    });

// An empty list is refused before the callback runs, so there is at least one phase to join,
// though a phase may itself hold no flows.
ZT_FUNCTION(ztMultiPhaseLeg) = constructor<MultiPhaseLeg>(
    arg<vector<shared_ptr<Leg>>>("LegIDs", "leg object IDs, one for each phase.")
        .checkedBy(&Checks::nonEmpty<vector<shared_ptr<Leg>>>),
    toBeSorted,
    [](const auto& phases, bool sort) {
        Zantor::Leg leg;
        // Appends the phases in the order given and leaves their own legs untouched. Unsorted, the
        // result runs phase by phase: if the first ends in June and the second starts in March,
        // the dates step back at the join.
        for (const auto& phase : phases)
            leg.insert(leg.end(), phase->library()->begin(), phase->library()->end());
        return shareSorted(std::move(leg), sort);
    });

// Works on the `Leg` object and not on the plain vector, because the pricers are set through the
// object's own method. An empty list of pricers is refused.
ZT_FUNCTION(ztLegSetCouponPricers) = member<Leg>("Set the coupon pricer at the given Leg object.",
    arg<vector<shared_ptr<FloatingRateCouponPricer>>>("FloatingRateCouponPricer",
        "FloatingRate coupon pricer object ID.")
        .pairedByPlace(eachCouponOfItsPlace)
        .checkedBy(&Checks::nonEmpty<vector<shared_ptr<FloatingRateCouponPricer>>>),
    &Leg::setCouponPricers).recordedAs(couponPricersSetting);

// Dates and payments

ZT_FUNCTION(ztLegFlowAnalysis) = member<Leg>("Returns the flow analysis for the given Leg object.",
    afterDateArgument,
    [](const Leg& leg, Date afterDate) { return flowAnalysis(*leg.library(), afterDate); });

// Takes no settlement date, as does the maturity date below: both describe the whole leg,
// including flows already paid.
ZT_FUNCTION(ztLegStartDate) = legMember("Returns the start (i.e. first accrual) date for the given Leg object.",
    &CashFlows::startDate);

ZT_FUNCTION(ztLegMaturityDate) = legMember("Returns the maturity (i.e. last payment) date for the given Leg object.",
    &CashFlows::maturityDate);

// The result is a flag, so it takes the unchecked branch of `atSettlement`. The two date functions
// that follow take the checked one: an expired leg gives TRUE here, but its next cash flow date is
// refused by SettlementDate.
ZT_FUNCTION(ztLegIsExpired) = atSettlement("Returns TRUE is the Leg is expired", CashFlows::isExpired);

ZT_FUNCTION(ztLegPreviousCashFlowDate) = atSettlement("Returns the previous cash flow date.",
    CashFlows::previousCashFlowDate);

ZT_FUNCTION(ztLegNextCashFlowDate) = atSettlement("Returns the next cash flow date.", CashFlows::nextCashFlowDate);

ZT_FUNCTION(ztLegPreviousCashFlowAmount) = atSettlement("Returns the previous cash flow amount.",
    CashFlows::previousCashFlowAmount).returningCell();

ZT_FUNCTION(ztLegNextCashFlowAmount) = atSettlement("Returns the next cash flow amount.",
    CashFlows::nextCashFlowAmount).returningCell();

ZT_FUNCTION(ztLegPreviousCouponRate) = atSettlement(
    "Returns the previous coupon rate. Depending on (the Leg and) the given date it can be historic, deterministic or "
    "expected in a stochastic sense. When the current date is used the coupon is the last paid one.",
    CashFlows::previousCouponRate);

ZT_FUNCTION(ztLegNextCouponRate) = atSettlement(
    "Returns the next coupon rate. Depending on (the Leg and) the given date it can be historic, deterministic or "
    "expected in a stochastic sense. When the current date is used the coupon is the already-fixed not-yet-paid one.",
    CashFlows::nextCouponRate);

// The current coupon

ZT_FUNCTION(ztLegNominal) = atSettlement("Returns the nominal for the current coupon of the given Leg.",
    CashFlows::nominal).returningCell();

ZT_FUNCTION(ztLegAccrualStartDate) = ofCurrentCoupon(
    "Returns the accrual start date for the current coupon of the given Leg.",
    CashFlows::accrualStartDate);

ZT_FUNCTION(ztLegAccrualEndDate) = ofCurrentCoupon(
    "Returns the accrual end date for the current coupon of the given Leg.",
    CashFlows::accrualEndDate);

ZT_FUNCTION(ztLegReferencePeriodStart) = ofCurrentCoupon(
    "Returns the reference period start date for the current coupon of the given Leg.",
    CashFlows::referencePeriodStart);

ZT_FUNCTION(ztLegReferencePeriodEnd) = ofCurrentCoupon(
    "Returns the reference period end date for the current coupon of the given Leg.",
    CashFlows::referencePeriodEnd);

// This and the accrued figures below are numbers, so they go through `atSettlement` and not
// `ofCurrentCoupon`: what `CashFlows` returns when no coupon is current is handed back as it is.
ZT_FUNCTION(ztLegAccrualPeriod) = atSettlement(
    "Returns the total accrual period for the current coupon of the given Leg.",
    CashFlows::accrualPeriod);

ZT_FUNCTION(ztLegAccrualDays) = atSettlement(
    "Returns the total number of accrual days for the current coupon of the given Leg.",
    CashFlows::accrualDays);

ZT_FUNCTION(ztLegAccruedPeriod) = atSettlement("Returns the accrued period for the current coupon of the given Leg.",
    CashFlows::accruedPeriod);

ZT_FUNCTION(ztLegAccruedDays) = atSettlement("Returns the accrued days for the current coupon of the given Leg.",
    CashFlows::accruedDays);

ZT_FUNCTION(ztLegAccruedAmount) = atSettlement("Returns the accrued amount for the given Leg.",
    CashFlows::accruedAmount).returningCell();

// On a curve

ZT_FUNCTION(ztLegNPV) = onCurve("Returns the net present value for the given Leg object.", CashFlows::npv);

ZT_FUNCTION(ztLegBPS) = onCurve("Returns the basis point sensitivity for the given Leg object.", CashFlows::bps);

// A missing NPV travels on as `nullReal`, which tells `CashFlows::atmRate` to value the leg on the
// curve itself, with the same flags and dates. A given NPV is used as the target in its place.
ZT_FUNCTION(ztLegAtmRate) = keptLegMember(
    "Returns the at-the-money rate for the given Leg object, i.e. the fixed rate for which an equivalent vector of "
    "fixed-rate cash flows would have the same NPV.",
    discountCurve, includeSettlement, settlementDate, npvDate,
    arg<Real>("NPV", "target net present value. If missing the NPV is calculated using the provided discount curve "
                     "Default value = Zantor::Null<Zantor::Real>().")
        .byDefault(nullReal)
        .omittedMeaning("the leg's value on DiscountCurve, as ztLegNPV gives it"),
    [](const Leg& leg, const auto& curve, bool include, Date settlement, Date npvDate, Real npv) {
        return settledOnCurve(*curve, settlement, npvDate, [&] {
            return CashFlows::atmRate(leg.record(), *curve, include, settlement, npvDate, npv);
        });
    });

ZT_FUNCTION(ztLegNPVFromZSpread) = keptLegMember("Returns the net present value for the given Leg object.",
    spreadedCurve,
    arg<Spread>("ZSpread", "Z-spread."),
    unusedDayCounter, compounded, frequency, includeSettlement, settlementDate, npvDate,
    [](const Leg& leg, const auto& curve, Spread zSpread, const DayCounter&, Compounding rule,
       Frequency perYear, bool include, Date settlement, Date npvDate) {
        // No `flatYield` is made from the rule and the frequency here, so the pair is checked by
        // itself, and before the curve is used.
        requireCompoundingFrequency(rule, perYear);
        return settledOnCurve(*curve, settlement, npvDate, [&] {
            return CashFlows::npv(leg.record(), curve, zSpread, rule, perYear, include, settlement, npvDate);
        });
    }).returningCell();

// SettlementDate is declared anew only for its different help text; its name and the meaning of
// leaving it out are those of the shared argument.
ZT_FUNCTION(ztLegZSpread) = legMember("Returns the z-spread for the given Leg object.",
    targetNpv, spreadedCurve, unusedDayCounter, continuous, frequency, includeSettlement,
    arg<Date>("SettlementDate", "cashflows before this date are not taken into account. If missing it defaults to the "
                                "current evaluation date. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the evaluation date"),
    npvDate, accuracy, maxIterations, spreadGuess,
    [](const Zantor::Leg& leg, Real npv, const auto& curve, const DayCounter&, Compounding rule, Frequency perYear,
       bool include, Date settlement, Date npvDate, Real accuracy, Size evaluations, Spread guess) {
        requireCompoundingFrequency(rule, perYear);
        return settledOnCurve(*curve, settlement, npvDate, [&] {
            // The search takes its starting point as a parameter, because `searched` is given two
            // candidates: the caller's guess and the default of `spreadGuess`. The target,
            // accuracy and limit on evaluations are the same whichever start is used.
            return Checks::searched("z-spread", "NPV", npv, guess, spreadGuess.fallback.number, [&](Spread from) {
                return CashFlows::zSpread(leg, npv, curve, rule, perYear, include, settlement, npvDate, accuracy,
                                          evaluations, from);
            });
        });
    });

// At a flat yield

ZT_FUNCTION(ztLegNPVFromYield) = atYield("Returns the net present value for the given Leg object.",
    CashFlows::npv).returningCell();

// Uses the adapter for the kept record because the overload of `bps` that it needs takes a
// `LegRecord`; the other figures at a yield take the plain leg.
ZT_FUNCTION(ztLegBPSFromYield) = keptAtYield("Returns the basis point sensitivity for the given Leg object.",
    CashFlows::bps);

ZT_FUNCTION(ztLegConvexity) = atYield("Returns the Cash-flow convexity for the given Leg object.",
    CashFlows::convexity).returningCell();

ZT_FUNCTION(ztLegBasisPointValue) = atYield("Returns the basisPointValue for the given Leg object.",
    CashFlows::basisPointValue).returningCell();

ZT_FUNCTION(ztLegYieldValueBasisPoint) = legMember("Returns the yieldValueBasisPoint for the given Leg object.",
    yield, yieldDayCounter, compounded, frequency, includeSettlement, settlementDate, npvDate,
    [](const Zantor::Leg& leg, Rate rate, const DayCounter& dayCounter, Compounding rule, Frequency perYear,
       bool include, Date settlement, Date npvDate) {
        // Comes first because the NpvDate check looks only at flows still alive: on an expired leg
        // it would pass and leave nothing to measure.
        requireFlowsLeft(leg, include, settlement);
        requireNpvDateBeforeFlows(leg, include, settlement, npvDate);
        // A yield so high that the flows are worth nothing leaves a basis point nothing to change. Short of that, the
        // linear measure holds for small moves of the yield only: one that asks for a move larger than the yield
        // itself, and than 100 %, is at a yield where the flows are worth next to nothing.
        const Real answer = Checks::answeredAt("Yield", rate, [&] {
            return CashFlows::yieldValueBasisPoint(leg, flatYield(rate, dayCounter, rule, perYear), include, settlement,
                                                   npvDate);
        });
        // The sign is dropped, so only the size of the move counts. At a yield of 0.05 the limit
        // is 1.0: an answer of -0.0002 passes and one of -3 is refused. At a yield of 4.0 the
        // limit rises to 4.0, and -3 passes. An answer that is not a number fails the comparison
        // and is refused as well.
        ZT_REQUIRE(std::abs(answer) <= std::max(1.0, std::abs(rate)),
                   "argument 'Yield': no answer at " << rate << ": the flows are worth so little there that a change "
                       "of 0.01 in their value needs a change of the yield of " << answer << ", more than the yield "
                       "itself");
        return answer;
    }).returningCell();

// Does not go through `atYield`, whose figures have no parameter for the duration type. The type
// stands between the frequency and the dates, so the callback names every argument, but the
// NpvDate check is the same.
ZT_FUNCTION(ztLegDuration) = legMember("Returns the Cash-flow duration for the given Leg object.",
    yield, yieldDayCounter, compounded, frequency, durationType, includeSettlement, settlementDate, npvDate,
    [](const Zantor::Leg& leg, Rate rate, const DayCounter& dayCounter, Compounding rule, Frequency perYear,
       Zantor::Duration::Type type, bool include, Date settlement, Date npvDate) {
        requireNpvDateBeforeFlows(leg, include, settlement, npvDate);
        return CashFlows::duration(leg, flatYield(rate, dayCounter, rule, perYear), type, include, settlement,
                                   npvDate);
    });

// Finds the yield at which the flows are worth NPV. For a single flow of 100 one year after
// NpvDate, an NPV of 95 and continuous compounding, 100·e^(-r) = 95 gives r = ln(100/95), about
// 0.0513.
ZT_FUNCTION(ztLegYield) = legMember("Returns the Internal rate of return for the given Leg object.",
    targetNpv,
    arg<DayCounter>("DayCounter", "Irr DayCounter ID."),
    continuous, frequency, includeSettlement, settlementDate, npvDate, accuracy, maxIterations, yieldGuess,
    [](const Zantor::Leg& leg, Real npv, const DayCounter& dayCounter, Compounding rule, Frequency perYear,
       bool include, Date settlement, Date npvDate, Real accuracy, Size evaluations, Rate guess) {
        // The three checks run before the search, so a wrong date or frequency is refused by its
        // own argument and does not show up as a search that finds nothing.
        requireFlowsLeft(leg, include, settlement);
        requireNpvDateBeforeFlows(leg, include, settlement, npvDate);
        requireCompoundingFrequency(rule, perYear);
        // Only the starting point varies between attempts: the guess given, or the default of
        // `yieldGuess`.
        return Checks::searched("yield", "NPV", npv, guess, yieldGuess.fallback.number, [&](Rate from) {
            return CashFlows::yield(leg, npv, dayCounter, rule, perYear, include, settlement, npvDate, accuracy,
                                    evaluations, from);
        });
    });

} // namespace ZantorAddin
