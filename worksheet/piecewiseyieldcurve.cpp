/*
 * Registers the worksheet function that builds a yield curve from rate helpers, and the functions
 * that read its nodes and jumps back. The traits and the interpolator arrive as two strings, are
 * checked apart against the registered choices, and are joined into one scheme before the curve is
 * made. The readers go through one template and differ just in help text and accessor.
 */
#include "worksheet/checks.hpp"
#include "zt/termstructures/yield/piecewiseyieldcurve.hpp"

#include "worksheet/curvearguments.hpp"
#include "worksheet/declaration.hpp"
#include "zto/ratehelpers.hpp"
#include "zto/termstructures.hpp"
#include "zto/yieldcurves.hpp"

namespace ZantorAddin {

ZT_CATEGORY(piecewiseyieldcurve, financial);

ZT_OBJECT(PiecewiseYieldCurve, YieldTermStructure);

namespace {

// The accessor decides which list comes back; the class read and the name shown stay the same for
// each reader built on this template.
template <class Accessor>
Function nodeList(const char* help, Accessor accessor) {
    return member<Zantor::PiecewiseYieldCurve>(help, accessor).shownAs("ZantorAddin::PiecewiseYieldCurve");
}

/// The halves of the registered pairs of traits and interpolator.
constexpr const Choices& curveTraits = registeredUnder<Zantor::YieldTermStructure, Choices::Registry::FirstsOfPairs>;
// The halves are checked apart, so these choices say nothing of whether a given traits and
// interpolator belong together; that can first be told in piecewiseCurveScheme, which receives
// both.
constexpr const Choices& curveInterpolators =
    registeredUnder<Zantor::YieldTermStructure, Choices::Registry::SecondsOfPairs>;

} // namespace

// The nine arguments reach the lambda in the order declared here, so this list and the lambda's
// parameters must change together.
ZT_FUNCTION(ztPiecewiseYieldCurve) = constructor<PiecewiseYieldCurve>(
    CurveArguments::nDays,
    CurveArguments::calendar,
    arg<vector<shared_ptr<Zantor::RateHelper>>>("RateHelpers", "vector of rate-helpers.")
        .checkedBy(&Checks::nonEmpty<vector<shared_ptr<Zantor::RateHelper>>>),
    CurveArguments::dayCounter,
    CurveArguments::jumps,
    CurveArguments::jumpDates,
    CurveArguments::accuracy,
    arg<string>("TraitsID", "Discount, ZeroRate, or ForwardRate. Default value = Discount.").byDefault("Discount")
        .choosingFrom(curveTraits),
    arg<string>("InterpolatorID", "BackwardFlat, ForwardFlat, Linear, LogLinear, CubicSpline, or LogCubic. "
                                  "Default value = LogLinear.").byDefault("LogLinear")
        .choosingFrom(curveInterpolators),
    [](Natural settlementDays, const Calendar& calendar, const auto& helpers, const DayCounter& dayCounter,
       const auto& jumps, const auto& jumpDates, Real accuracy, const string& traitsID, const string& interpolatorID) {
        const YieldCurveScheme scheme = piecewiseCurveScheme(traitsID, interpolatorID);
        // Lengths are compared just when dates are given: 2 jumps with 3 dates are refused, while
        // 2 jumps without dates are passed on as they are.
        if (!jumpDates.empty())
            Ravlin::requireMatchingLength("JumpDates", jumpDates.size(), "Jumps", jumps.size());
        // The curve is made first and then handed over with its helpers; the text "RateHelpers"
        // has to stay the name of the argument above.
        return CurveArguments::withOneHelperPerPillar(
            boost::make_shared<Zantor::PiecewiseYieldCurve>(scheme.traits, scheme.interpolator, settlementDays,
                                                            calendar, helpers, dayCounter, jumps, jumpDates, accuracy),
            "RateHelpers", helpers);
    });

ZT_FUNCTION(ztPiecewiseYieldCurveData) = nodeList(
    "Retrieve Data for the given PiecewiseYieldCurve<Traits, Interpolator>.",
    &Zantor::PiecewiseYieldCurve::data);

ZT_FUNCTION(ztPiecewiseYieldCurveDates) = nodeList(
    "Retrieve list of Dates for the given PiecewiseYieldCurve<Traits, Interpolator>.",
    &Zantor::PiecewiseYieldCurve::dates);

ZT_FUNCTION(ztPiecewiseYieldCurveTimes) = nodeList(
    "Retrieve list of Times for the given PiecewiseYieldCurve<Traits, Interpolator>.",
    &Zantor::PiecewiseYieldCurve::times);

ZT_FUNCTION(ztPiecewiseYieldCurveJumpDates) = nodeList(
    "Retrieve list of jump dates for the given PiecewiseYieldCurve<Traits, Interpolator>.",
    &Zantor::PiecewiseYieldCurve::jumpDates);

ZT_FUNCTION(ztPiecewiseYieldCurveJumpTimes) = nodeList(
    "Retrieve list of jump times for the given PiecewiseYieldCurve<Traits, Interpolator>.",
    &Zantor::PiecewiseYieldCurve::jumpTimes);

} // namespace ZantorAddin
