/*
 * Creates American, Bermudan and European exercises and reads their dates back. The two readers
 * are declared on the Exercise base class, so one pair serves the different kinds.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/instruments/exercise.hpp"
#include "zto/optionparts.hpp"

namespace ZantorAddin {

ZT_CATEGORY(exercise, financial);

ZT_OBJECT(AmericanExercise, Exercise);
ZT_OBJECT(BermudanExercise, Exercise);

namespace {

constexpr auto payoffAtExpiry = arg<bool>("PayoffAtExpiry", "payoff at expiry. Default value = false.")
    .byDefault(false);

} // namespace

ZT_FUNCTION(ztAmericanExercise) = constructor<AmericanExercise>(
    arg<Date>("EarliestDate", "earliest exercise date."),
    arg<Date>("LatestDate", "latest exercise date."),
    payoffAtExpiry,
    [](Date earliest, Date latest, bool atExpiry) {
        // The order of the two dates concerns both arguments, so it is checked here, before the
        // library object exists, and not on either argument.
        Checks::requireEndAfterStart(earliest, "EarliestDate", latest, "LatestDate", true);
        return boost::make_shared<Zantor::AmericanExercise>(earliest, latest, atExpiry);
    });

// An empty list is refused because such an exercise would have no last date to return.
ZT_FUNCTION(ztBermudanExercise) = constructor<BermudanExercise>(
    arg<vector<Date>>("Dates", "dates.").checkedBy(&Checks::nonEmpty<vector<Date>>),
    payoffAtExpiry);

ZT_FUNCTION(ztEuropeanExercise) = constructor<EuropeanExercise>(
    arg<Date>("ExpiryDate", "expiry date."));

ZT_FUNCTION(ztExerciseDates) = member<Zantor::Exercise>("Returns all exercise dates.",
    &Zantor::Exercise::dates);

ZT_FUNCTION(ztExerciseLastDate) = member<Zantor::Exercise>("Returns last exercise date.",
    &Zantor::Exercise::lastDate);

} // namespace ZantorAddin
