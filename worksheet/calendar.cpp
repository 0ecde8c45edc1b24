/*
 * Exposes a calendar's queries and holiday edits as worksheet functions. The queries either name a
 * Calendar method directly or wrap one in a lambda, with a looping argument where one call should
 * answer for a list of values. The two edits go through editHoliday, which notes the date's
 * present state, tries the change and restores that state if the change is refused. Arguments that
 * several functions share are declared once at the top, so that their names and defaults agree.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"

namespace ZantorAddin {

ZT_CATEGORY(calendar, date);

using Zantor::BusinessDayConvention;

namespace {

constexpr auto calendarId = arg<Calendar>("calendar", "ID of Enumeration of class Zantor::Calendar");
constexpr auto oneDate = arg<Date>("Date", "date.");
// Loops, so that one call answers for a list of dates while the method behind it still takes a
// single date. The edits use oneDate instead, and change one date a call.
constexpr auto eachDate = looping<Date>("Date", "date.");
constexpr auto convention =
    arg<BusinessDayConvention>("BusinessDayConvention", "rolling convention. Default value = Following.")
        .byDefault("Following");

} // namespace

ZT_FUNCTION(ztCalendarName) = function("Returns the name of the given calendar.",
    calendarId,
    &Calendar::name);

// Business days

ZT_FUNCTION(ztCalendarIsBusinessDay) = function("Returns TRUE if the date is a business day for the given calendar.",
    calendarId,
    eachDate,
    &Calendar::isBusinessDay);

ZT_FUNCTION(ztCalendarIsHoliday) = function("returns TRUE if the date is a holiday for the given calendar.",
    calendarId,
    eachDate,
    &Calendar::isHoliday);

ZT_FUNCTION(ztCalendarIsEndOfMonth) = function(
    "returns TRUE if the date is last business day for the month in the given calendar.",
    calendarId,
    eachDate,
    &Calendar::isEndOfMonth);

ZT_FUNCTION(ztCalendarEndOfMonth) = function(
    "returns the last business day in the given calendar of the month to which the given date belongs.",
    calendarId,
    eachDate,
    &Calendar::endOfMonth);

ZT_FUNCTION(ztCalendarAdjust) = function(
    "Adjusts a non-business day to the appropriate near business day according to a given calendar with respect to "
    "the given convention.",
    calendarId,
    looping<Date>("Date", "date to be adjusted."),
    convention,
    &Calendar::adjust);

// Here the period loops and the start stays fixed: one StartDate with the periods 1M, 2M and 3M
// gives three dates.
ZT_FUNCTION(ztCalendarAdvance) = function("advances a date according to a given calendar.",
    calendarId,
    arg<Date>("StartDate", "start date to be advanced."),
    looping<Period>("Period",
        "period(s) to advance (e.g. 2D for two days , 3W for three weeks, 6M for six months, 1Y for one year)."),
    convention,
    arg<bool>("EndOfMonth", "flag to enforce end of month convention. Default value = false.").byDefault(false),
    [](const Calendar& calendar, Date start, Period period, BusinessDayConvention rolling, bool endOfMonth) {
        return calendar.advance(start, period, rolling, endOfMonth);
    });

// FirstDate loops and LastDate does not, so a list of first dates is counted against one common
// end.
ZT_FUNCTION(ztCalendarBusinessDaysBetween) = function("Returns the number of business days between two dates.",
    calendarId,
    looping<Date>("FirstDate", "first date of the period."),
    arg<Date>("LastDate", "last date of the period."),
    arg<bool>("IncludeFirst", "include the first date when counting business days. Default value = false.")
        .byDefault(false),
    arg<bool>("IncludeLast", "include the last date when counting business days. Default value = false.")
        .byDefault(false),
    &Calendar::businessDaysBetween);

// Holidays

namespace {

/// Makes `date` a holiday of the calendar, or a business day, unless an object counted from today cannot stand it.
void editHoliday(Calendar& calendar, Date date, bool holiday) {
    // Read before any change: this is the state to restore, which need not be the opposite of the
    // one asked for. If adding a date that is already a holiday fails, a holiday is put back, not
    // a business day.
    const bool wasHoliday = calendar.isHoliday(date);
    const auto make = [&calendar, date](bool asHoliday) {
        asHoliday ? calendar.addHoliday(date) : calendar.removeHoliday(date);
    };
    // An empty result means that the edit held. Otherwise the second function has been run to put
    // the date back, and the result is the reason, which goes into the error.
    if (const auto reason = Checks::madeOrPutBack([&] { make(holiday); }, [&] { make(wasHoliday); }))
        ZT_FAIL("argument 'Date': " << date << " is refused, and the calendar stays as it was: " << *reason);
}

} // namespace

ZT_FUNCTION(ztCalendarHolidayList) = function(
    "returns the holidays in a period between two dates according to a given holiday calendar.",
    arg<Calendar>("Calendar", "Calendar to use for holiday determination."),
    arg<Date>("FromDate", "first date of the period."),
    arg<Date>("ToDate", "last date of the period."),
    arg<bool>("IncludeWeekEnds", "include week-end as holidays. Default value = false.").byDefault(false),
    [](const Calendar& calendar, Date from, Date to, bool includeWeekEnds) {
        // Checked first, so that dates in the wrong order are reported against ToDate by name,
        // before the library is asked for the list.
        Checks::requireEndAfterStart(from, "FromDate", to, "ToDate");
        return Calendar::holidayList(calendar, from, to, includeWeekEnds);
    });

ZT_FUNCTION(ztCalendarAddHoliday) = function("adds an holiday to the given calendar.",
    calendarId,
    oneDate,
    [](Calendar calendar, Date date) { editHoliday(calendar, date, true); });

ZT_FUNCTION(ztCalendarRemoveHoliday) = function("removes an holiday from the given calendar.",
    calendarId,
    oneDate,
    [](Calendar calendar, Date date) { editHoliday(calendar, date, false); });

} // namespace ZantorAddin
