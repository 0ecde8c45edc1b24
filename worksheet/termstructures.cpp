/*
 * Registers the worksheet functions that build yield curves and read them back. A constructor
 * declares its arguments in order and may end with a lambda that receives the converted values in
 * that order, checks how they fit together and makes the library object. The readers come in three
 * widths: nodeList for interpolated curves, AnyStructure for what a term structure of another kind
 * can answer too, and YieldCurve for discounts and rates. The discount and rate readers test dates
 * and compounding before they ask the curve, so that a refusal can name the worksheet argument at
 * fault.
 */
#include "zto/termstructures.hpp"

#include "worksheet/checks.hpp"
#include "worksheet/curvearguments.hpp"
#include "worksheet/declaration.hpp"
#include "worksheet/legarguments.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/impliedtermstructure.hpp"
#include "zt/termstructures/yield/spreadedcurves.hpp"
#include "zto/yieldcurves.hpp"

namespace ZantorAddin {
/// The kind of any term structure, or of a handle on a yield curve or on swaption volatilities that is linked to one: a
/// handle on the other kinds is refused.
struct AnyStructure;
} // namespace ZantorAddin

// The conversion itself is inherited from Linked; only the wording that tells the user what is
// accepted is replaced, because the tag AnyStructure stands for several classes and has no name a
// user would know.
template <>
struct Ravlin::ArgumentKind<ZantorAddin::AnyStructure>
    : ArgumentKind<ZantorAddin::Linked<Zantor::TermStructure, ZantorAddin::YieldTermStructure,
                                       ZantorAddin::SwaptionVolatilityStructure>> {
    // The first text is the singular and the second the plural. Both name the handle classes
    // listed as template arguments above, so a class added there has to be added to both texts as
    // well.
    static Takes takes() {
        return {"an object of class TermStructure, or a relinkable handle for objects of class YieldTermStructure or "
                "SwaptionVolatilityStructure linked to one",
                "objects of class TermStructure, or relinkable handles for objects of class YieldTermStructure or "
                "SwaptionVolatilityStructure linked to them"};
    }
};

// The subject type is the tag itself and not a library class, which ties member<AnyStructure> to
// the ArgumentKind above. The tag is declared without a body, so no object of it can be made: it
// serves only to select these specializations.
template <>
struct Ravlin::SubjectKind<ZantorAddin::AnyStructure> {
    using type = ZantorAddin::AnyStructure;
};

namespace ZantorAddin {

ZT_CATEGORY(termstructures, financial);

ZT_OBJECT(FlatForward, YieldTermStructure);
ZT_OBJECT(ForwardSpreadedTermStructure, YieldTermStructure);
ZT_OBJECT(ImpliedTermStructure, YieldTermStructure);
ZT_OBJECT(InterpolatedYieldCurve, YieldTermStructure);
// In these three the worksheet class and the library class have different names, so the held class
// is spelled out. curveThroughNodes reaches it again as Curve::Library.
class DiscountCurve : public Holding<Zantor::InterpolatedDiscountCurve, YieldTermStructure> {};
class ForwardCurve : public Holding<Zantor::InterpolatedForwardCurve, YieldTermStructure> {};
class ZeroCurve : public Holding<Zantor::InterpolatedZeroCurve, YieldTermStructure> {};

namespace {

using Zantor::Compounding, Zantor::Frequency;

using YieldCurve = Linked<Zantor::YieldTermStructure>;

// Shared by the spreaded and the implied curve, which both receive their base as a Handle and not
// as a bare curve object.
constexpr auto baseCurve = arg<Handle<Zantor::YieldTermStructure>>("BaseYieldCurve",
    "Base YieldTermStructure object ID.");

constexpr auto continuousByDefault = arg<Compounding>("Compounding",
    "Interest rate coumpounding rule (Simple:1+rt, Compounded:(1+r)^t, Continuous:e^{rt}). Default value = Continuous.")
    .byDefault("Continuous");

constexpr auto simpleByDefault = arg<Compounding>("Compounding",
    "Interest rate compounding rule (Simple:1+rt, Compounded:(1+r)^t, Continuous:e^{rt}). Default value = Simple.")
    .byDefault("Simple");


constexpr auto resultDayCounter = arg<DayCounter>("ResultDayCounter", "result DayCounter.");

// Curve is the worksheet class, and its nested Library is the class actually made. The rule looks
// at the values alone, and the lambda then compares them with the dates. The lambda keeps
// valuesName as a bare pointer, so the text must live as long as the function does, as a string
// literal will.
template <class Curve>
Function curveThroughNodes(const char* valuesName, const char* valuesHelp,
                           void (*rule)(const std::any&) = &Checks::nonEmpty<vector<Real>>) {
    return constructor<Curve>(
        CurveArguments::curveDates,
        arg<vector<Real>>(valuesName, valuesHelp).checkedBy(rule),
        CurveArguments::dayCounter,
        [valuesName](const vector<Date>& dates, const vector<Real>& values, const DayCounter& dayCounter) {
            // Each date needs its own value: five dates with four values are refused here, under
            // the worksheet names, before the library is called.
            Ravlin::requireMatchingLength(valuesName, values.size(), "CurveDates", dates.size());
            return boost::make_shared<typename Curve::Library>(dates, values, dayCounter);
        });
}

// The getter belongs to the library class, so member is instantiated with that class, and shownAs
// supplies the worksheet class name to display instead.
template <class Accessor>
Function nodeList(const char* help, Accessor accessor) {
    return member<Zantor::InterpolatedYieldCurve>(help, accessor).shownAs("ZantorAddin::InterpolatedYieldCurve");
}

} // namespace

// Constructors.

ZT_FUNCTION(ztDiscountCurve) = curveThroughNodes<DiscountCurve>(
    "CurveDiscounts", "discount factors for the above dates.", &Checks::curveDiscounts);

// No rule is passed, so the default nonEmpty is the check on the rates, here and in ztZeroCurve.
// The discount factors above have a rule of their own.
ZT_FUNCTION(ztForwardCurve) = curveThroughNodes<ForwardCurve>("ForwardYields", "forwards rates for the above dates.");

ZT_FUNCTION(ztZeroCurve) = curveThroughNodes<ZeroCurve>("CurveYields",
    "zero rates for the above dates, continuously compounded over the times of DayCounter.");

// The meaning of Data follows TraitsID, so no single rule on Data could fit every choice; its
// checks wait for the lambda, where the traits are known.
ZT_FUNCTION(ztInterpolatedYieldCurve) = constructor<InterpolatedYieldCurve>(
    arg<vector<Date>>("Dates", "vector of dates, the first one being the one at which discount factor = 1.0")
        .checkedBy(&Checks::twoOrMoreIncreasingDates),
    arg<vector<Real>>("Data", "data vector. Each element should be of the type selected by TraitsID"),
    CurveArguments::calendar,
    CurveArguments::dayCounter,
    CurveArguments::jumps,
    CurveArguments::jumpDates,
    arg<string>("TraitsID", "Discount, ZeroYield, or ForwardRate. Default value = Discount.").byDefault("Discount")
        .choosingFrom(registeredUnder<Zantor::YieldCurveTraits>),
    arg<string>("InterpolatorID", "BackwardFlat, ForwardFlat, Linear, LogLinear, LogParabolic, KrugerLogCubic, etc. "
                                  "Default value = MonotonicLogCubicNaturalSpline.")
        .byDefault("MonotonicLogCubicNaturalSpline")
        .choosingFrom(registeredUnder<Zantor::Interpolator>),
    [](const auto& dates, const auto& data, const Calendar& calendar, const DayCounter& dayCounter, const auto& jumps,
       const auto& jumpDates, const string& traitsID, const string& interpolatorID) {
        // Both names are resolved first because the test on the first value needs scheme.traits.
        // With Discount, data starting 1, 0.97 pass and data starting 0.99 are refused; with
        // ZeroYield a first value of 0.02 is accepted, since it is a rate.
        const YieldCurveScheme scheme = interpolatedCurveScheme(traitsID, interpolatorID);
        Ravlin::requireMatchingLength("Data", data.size(), "Dates", dates.size());
        // Jumps given without JumpDates skip this test, whatever their number. Once dates are
        // given there must be one for each jump: two dates with one jump are refused, and so are
        // dates with no jumps.
        if (!jumpDates.empty())
            Ravlin::requireMatchingLength("JumpDates", jumpDates.size(), "Jumps", jumps.size());
        // The first date is the curve's reference date, where it discounts by 1. Whether Data must say so depends on
        // the traits, so the refusal names both.
        ZT_REQUIRE(scheme.traits != Zantor::YieldCurveTraits::Discount || data.empty() || data.front() == 1.0,
                   "with TraitsID " << traitsID << " Data holds discount factors, and the first, on the first of "
                                    "Dates, must be 1, not " << data.front());
        // The library takes the day counter before the calendar, the reverse of the worksheet's
        // order.
        return boost::make_shared<Zantor::InterpolatedYieldCurve>(scheme.traits, scheme.interpolator, dates, data,
                                                                  dayCounter, calendar, jumps, jumpDates);
    });

// The level is checked together with the other arguments because the same rate can suit one
// compounding rule and not another: -150% compounded yearly gives a growth of 1 - 1.5 = -0.5,
// while e^-1.5 is still positive. The rate stays a Handle on a Quote all the way into the curve
// and is not reduced to a number here.
ZT_FUNCTION(ztFlatForward) = constructor<FlatForward>(
    CurveArguments::nDays,
    CurveArguments::calendarOrNull,
    CurveArguments::level.checkedWithOthersBy(&Checks::positiveGrowth),
    CurveArguments::dayCounter,
    continuousByDefault,
    compoundingFrequencyArgument,
    [](Natural days, const Calendar& calendar, const Handle<Zantor::Quote>& rate, const DayCounter& dayCounter,
       Compounding compounding, Frequency frequency) {
        // Compounding and frequency are each valid alone but have to agree as a pair: (1+r/n)^(nt)
        // needs a number n of periods a year, which the Simple and Continuous formulas do not
        // contain.
        Checks::requireCompoundingFrequency(compounding, frequency);
        return boost::make_shared<Zantor::FlatForward>(days, calendar, rate, dayCounter, compounding, frequency);
    });

// There is no lambda here or in ztImpliedTermStructure, so the arguments must be declared in the
// order in which the library class takes them.
ZT_FUNCTION(ztForwardSpreadedTermStructure) = constructor<ForwardSpreadedTermStructure>(
    baseCurve,
    arg<Handle<Zantor::Quote>>("Spread", "spread."));

ZT_FUNCTION(ztImpliedTermStructure) = constructor<ImpliedTermStructure>(
    baseCurve,
    arg<Date>("ReferenceDate", "the reference date the base YieldTermStructure should be shifted to."));

ZT_FUNCTION(ztRelinkableHandleYieldTermStructure) = relinkableHandle<Zantor::YieldTermStructure>(
    "YieldTermStructure object ID. If omitted, nothing is linked by the RelinkableHandle. Default value = .");

// The nodes of an interpolated curve.

ZT_FUNCTION(ztInterpolatedYieldCurveData) = nodeList("Retrieve Data for the given InterpolatedYieldCurve.",
    &Zantor::InterpolatedYieldCurve::data);

ZT_FUNCTION(ztInterpolatedYieldCurveDates) = nodeList("Retrieve list of Dates for the given InterpolatedYieldCurve.",
    &Zantor::InterpolatedYieldCurve::dates);

ZT_FUNCTION(ztInterpolatedYieldCurveTimes) = nodeList("Retrieve list of Times for the given InterpolatedYieldCurve.",
    &Zantor::InterpolatedYieldCurve::times);

ZT_FUNCTION(ztInterpolatedYieldCurveJumpDates) = nodeList(
    "Retrieve list of jump dates for the given InterpolatedYieldCurve.",
    &Zantor::InterpolatedYieldCurve::jumpDates);

ZT_FUNCTION(ztInterpolatedYieldCurveJumpTimes) = nodeList(
    "Retrieve list of jump times for the given InterpolatedYieldCurve.",
    &Zantor::InterpolatedYieldCurve::jumpTimes);

// Any term structure.

ZT_FUNCTION(ztTermStructureCalendar) = member<AnyStructure>(
    "Returns the calendar used by the given TermStructure object.",
    &Zantor::TermStructure::calendar);

ZT_FUNCTION(ztTermStructureDayCounter) = member<AnyStructure>(
    "Returns the DayCounter used by the given TermStructure object.",
    &Zantor::TermStructure::dayCounter);

ZT_FUNCTION(ztTermStructureMaxDate) = member<AnyStructure>("Returns the max date for the given TermStructure object.",
    &Zantor::TermStructure::maxDate);

ZT_FUNCTION(ztTermStructureReferenceDate) = member<AnyStructure>(
    "Returns the reference date for the given TermStructure object.",
    &Zantor::TermStructure::referenceDate);

ZT_FUNCTION(ztTermStructureSettlementDays) = member<AnyStructure>(
    "Returns the number of settlement days for the given TermStructure object.",
    &Zantor::TermStructure::settlementDays);

// A looping argument may be a range of cells, yet the code behind it handles one element at a
// time, which is why the lambdas further down take a single Date where the help speaks of a
// vector.
ZT_FUNCTION(ztTermStructureTimeFromReference) = member<AnyStructure>(
    "Returns the time from the reference date for the given TermStructure object.",
    looping<Date>("Date", "vector of dates."),
    &Zantor::TermStructure::timeFromReference);

// Any yield curve.

ZT_FUNCTION(ztYieldTSDiscount) = member<YieldCurve>(
    "Returns a discount factor from the given YieldTermStructure object.",
    looping<Date>("DfDates", "vector of dates."),
    CurveArguments::allowExtrapolation,
    [](const Zantor::YieldTermStructure& curve, Date date, bool extrapolate) {
        // This check is not given the extrapolate flag: the flag can lift only the limit at the
        // far end of the curve, tested next, and not the one at the reference date.
        Checks::requireFromReference(curve, date, "DfDates");
        Checks::requireUpToLastDate(curve, date, "DfDates", extrapolate);
        return curve.discount(date, extrapolate);
    });

ZT_FUNCTION(ztYieldTSForwardRate) = member<YieldCurve>(
    "Returns the forward interest rate from the given YieldTermStructure object.",
    arg<Date>("D1", "first date."),
    looping<Date>("D2", "second date."),
    resultDayCounter,
    simpleByDefault,
    compoundingFrequencyArgument,
    CurveArguments::allowExtrapolation,
    [](const Zantor::YieldTermStructure& curve, Date start, Date end, const DayCounter& dayCounter,
       Compounding compounding, Frequency frequency, bool extrapolate) {
        Checks::requireCompoundingFrequency(compounding, frequency);
        // The start is tested against the reference date and the end against the last date. The
        // check between them keeps the end from preceding the start, so the other two limits
        // follow and need no test.
        Checks::requireFromReference(curve, start, "D1");
        Checks::requireEndAfterStart(start, "D1", end, "D2", true);
        Checks::requireUpToLastDate(curve, end, "D2", extrapolate);
        return curve.forwardRate(start, end, dayCounter, compounding, frequency, extrapolate);
    });

ZT_FUNCTION(ztYieldTSForwardRate2) = member<YieldCurve>(
    "Returns the forward interest rate from the given YieldTermStructure object.",
    looping<Date>("Date", "first date."),
    arg<Period>("Period", "Period (e.g. '7D', '3M', '1Y', etc).").checkedBy(&Checks::notNegativePeriod),
    resultDayCounter,
    simpleByDefault,
    compoundingFrequencyArgument,
    CurveArguments::allowExtrapolation,
    [](const Zantor::YieldTermStructure& curve, Date start, Period period, const DayCounter& dayCounter,
       Compounding compounding, Frequency frequency, bool extrapolate) {
        Checks::requireCompoundingFrequency(compounding, frequency);
        Checks::requireFromReference(curve, start, "Date");
        // Date is tested by itself first so that the right argument is blamed. If the curve ends
        // on 15 June 2030, a Date of 1 July 2030 is refused under Date, while 15 January 2030 with
        // a Period of 6M reaches 15 July 2030 and is refused under Period.
        Checks::requireUpToLastDate(curve, start, "Date", extrapolate);
        // The rate runs to the date a Period after Date, which the structure must reach as well.
        Checks::requireUpToLastDate(curve, start + period, "Period", extrapolate);
        return curve.forwardRate(start, period, dayCounter, compounding, frequency, extrapolate);
    });

ZT_FUNCTION(ztYieldTSZeroRate) = member<YieldCurve>(
    "Returns the zero interest rate from the given YieldTermStructure object.",
    looping<Date>("Dates", "date."),
    arg<DayCounter>("ResultDayCounter", "resultDayCounter."),
    continuousByDefault,
    compoundingFrequencyArgument,
    CurveArguments::allowExtrapolation,
    [](const Zantor::YieldTermStructure& curve, Date date, const DayCounter& dayCounter, Zantor::Compounding rule,
       Zantor::Frequency perYear, bool extrapolate) {
        Checks::requireCompoundingFrequency(rule, perYear);
        Checks::requireFromReference(curve, date, "Dates");
        Checks::requireUpToLastDate(curve, date, "Dates", extrapolate);
        // The day counter measures the time of the returned rate and need not be the curve's own.
        // A discount factor of 0.95 over 365 days gives a continuous rate of -ln(0.95)/t: about
        // 5.13% with t = 365/365, and about 5.06% with t = 365/360.
        return curve.zeroRate(date, dayCounter, rule, perYear, extrapolate);
    });

} // namespace ZantorAddin
