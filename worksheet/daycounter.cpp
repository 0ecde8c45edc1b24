/*
 * Exposes a day counter to the worksheet: its name, and the days or the year fraction from one
 * start date to each of several end dates. Each declaration lists its arguments in the order in
 * which the member function it ends with takes them.
 */
#include "worksheet/declaration.hpp"

namespace ZantorAddin {

ZT_CATEGORY(daycounter, date);

namespace {

constexpr auto dayCounter = arg<DayCounter>("daycounter", "ID of Enumeration of class Zantor::DayCounter");
constexpr auto startDate = arg<Date>("StartDate", "start date.");
constexpr auto eachEndDate = looping<Date>("EndDate", "end date.");

} // namespace

ZT_FUNCTION(ztDayCounterName) = function("returns the name of the given DayCounter.",
    dayCounter,
    &DayCounter::name);

ZT_FUNCTION(ztDayCounterDayCount) = function(
    "calculate the number of days in a period according to a given day count convention.",
    dayCounter,
    startDate,
    eachEndDate,
    &DayCounter::dayCount);

// Either reference date may be left out on its own, and then falls back on its own end of the
// period.
ZT_FUNCTION(ztDayCounterYearFraction) = function("calculate a year fraction.",
    dayCounter,
    startDate,
    eachEndDate,
    arg<Date>("RefPeriodStart", "start date for reference period. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("StartDate: the period is its own reference"),
    arg<Date>("RefPeriodEnd", "end date for reference period. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("EndDate: the period is its own reference"),
    &DayCounter::yearFraction);

} // namespace ZantorAddin
