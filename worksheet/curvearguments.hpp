#pragma once

// The arguments that the constructors of yield and default curves share.

#include "worksheet/declaration.hpp"
#include "worksheet/checks.hpp"
#include "zt/termstructures/iterativebootstrap.hpp"

namespace ZantorAddin::CurveArguments {

/// The bootstrapped `curve`, refused by the argument `argument` that gives its helpers where two of them fix it at
/// one date, as its first fit would be: "argument 'RateHelpers': more than one instrument with maturity September
/// 17th, 2014: 'd1' and 'd2'".
template <class Curve, class Structure>
boost::shared_ptr<Curve>
withOneHelperPerPillar(boost::shared_ptr<Curve> curve, const char* argument,
                       const std::vector<boost::shared_ptr<Zantor::BootstrapHelper<Structure>>>& helpers) {
    using Bootstrap = Zantor::IterativeBootstrap<Structure>;
    Checks::blaming(argument, [&] { Bootstrap::requireOnePerPillar(helpers, curve->referenceDate()); });
    return curve;
}

inline constexpr auto nDays = arg<BusinessDays>("NDays",
    "number of days to advance from EvaluationDate (usually zero or two): it fixes the date at which the discount "
    "factor = 1.0. Default value = 0.").byDefault(0);

inline constexpr auto calendar = arg<Calendar>("Calendar",
    "holiday calendar (e.g. TARGET) to advance from global EvaluationDate.");

inline constexpr auto calendarOrNull = arg<Calendar>("Calendar",
    "holiday calendar (e.g. TARGET) to advance from global EvaluationDate. Default value = NullCalendar.")
    .byDefault("NullCalendar");

inline constexpr auto dayCounter = arg<DayCounter>("DayCounter", "DayCounter ID. Default value = Actual/365 (Fixed).")
    .byDefault("Actual/365 (Fixed)");

inline constexpr auto level = arg<Handle<Zantor::Quote>>("Rate", "the curve level.");
inline constexpr auto curveDates =
    arg<vector<Date>>("CurveDates", "dates of the curve.").checkedBy(&Checks::nonEmptyIncreasingDates);
inline constexpr auto jumps =
    arg<vector<Handle<Zantor::Quote>>>("Jumps", "Jump quotes vector.")
        .eachCheckedBy(&Checks::discountJump)
        .omittedMeaning("none: the curve has no jumps, and JumpDates must be left out too");
inline constexpr auto jumpDates = arg<vector<Date>>("JumpDates", "Jump dates vector.")
    .omittedMeaning("one jump a year, on 31 December of the reference date's year and of each year after");

inline constexpr auto accuracy = arg<Real>("Accuracy", "Bootstrapping accuracy. Default value = 1.0e-12.")
    .byDefault(Zantor::defaultBootstrapAccuracy)
    .checkedBy(&Checks::bootstrapAccuracy);

inline constexpr auto allowExtrapolation = arg<bool>("AllowExtrapolation",
    "TRUE allows extrapolation. Default value = false.").byDefault(false);

} // namespace ZantorAddin::CurveArguments
