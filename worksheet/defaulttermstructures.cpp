/*
 * Creates flat hazard rate curves and relinkable handles on default curves, and reads default
 * probabilities off a stored curve. The probability function loops over the given dates, and its
 * lambda handles one date at a time.
 */
#include "worksheet/curvearguments.hpp"
#include "worksheet/declaration.hpp"
#include "zt/termstructures/credit/hazardratestructure.hpp"
#include "zto/termstructures.hpp"

namespace ZantorAddin {

ZT_CATEGORY(defaulttermstructures, financial);

ZT_OBJECT(FlatHazardRate, DefaultProbabilityTermStructure);

// A negative hazard rate is refused: at -0.01 the survival probability after 10 years would be
// exp(0.1), about 1.105, which is above 1.
ZT_FUNCTION(ztFlatHazardRate) = constructor<FlatHazardRate>(
    CurveArguments::nDays,
    CurveArguments::calendarOrNull,
    CurveArguments::level.checkedBy(&Checks::notNegative),
    CurveArguments::dayCounter);

ZT_FUNCTION(ztRelinkableHandleDefaultProbabilityTermStructure) =
    relinkableHandle<Zantor::DefaultProbabilityTermStructure>(
        "DefaultProbabilityTermStructure object ID. If omitted, nothing is linked by the RelinkableHandle. "
        "Default value = .");

// Asked of a curve itself, never of a handle on one: a handle is taken by the engines that are built on it.
ZT_FUNCTION(ztDefaultTSDefaultProbability) =
    member<Zantor::DefaultProbabilityTermStructure>(
        "Returns the probability of default between the reference date and the given date from the given "
        "DefaultProbabilityTermStructure object.",
        looping<Date>("Dates", "vector of dates."),
        CurveArguments::allowExtrapolation,
        [](const Zantor::DefaultProbabilityTermStructure& curve, Date date, bool extrapolate) {
            // The lower bound takes no extrapolation flag, so a date before the curve's reference
            // date is refused even when extrapolation is allowed.
            Checks::requireFromReference(curve, date, "Dates");
            Checks::requireUpToLastDate(curve, date, "Dates", extrapolate);
            return curve.defaultProbability(date, extrapolate);
        });

} // namespace ZantorAddin
