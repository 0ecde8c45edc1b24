#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/settings.hpp"
#include "zt/time/ecb.hpp"
#include "zt/time/imm.hpp"

namespace ZantorAddin {

ZT_CATEGORY(date, date);

namespace ECB = Zantor::ECB;
namespace IMM = Zantor::IMM;
using Zantor::Frequency, Zantor::Month, Zantor::Weekday, Zantor::Year;

namespace {

constexpr const char* refDateHelp =
    "date with respect to which the calculations are performed. Default value = Zantor::Date().";
constexpr const char* ecbCodeHelp = "5 letter ECB code (e.g. MAR10).";

constexpr auto eachDate = looping<Date>("Date", "date.");
constexpr auto refDate = arg<Date>("RefDate", refDateHelp).optional().omittedMeaning("the evaluation date");
/// A date after which the next ECB date is sought.
constexpr auto ecbStart = arg<Date>("Date", refDateHelp)
                              .optional()
                              .omittedMeaning("the evaluation date")
                              .checkedBy(&Checks::followedByEcbDate);
/// An ECB code, refused unless it is one.
constexpr auto ecbCode = arg<string>("Code", ecbCodeHelp).checkedBy(&Checks::ecbCode);
constexpr auto weekday = arg<Weekday>("Weekday", "Weekday (e.g. Wednesday, or Wed).");

constexpr auto mainCycle = arg<bool>("MainCycle",
    "TRUE to consider the main March/June/September/December (H, M, U, Z) cycle only. Default value = true.")
    .byDefault(true);
constexpr auto mainCycles = arg<vector<bool>>("MainCycle",
    "TRUE to consider the main March/June/September/December (H, M, U, Z) cycle only. "
    "Default value = std::vector<bool>(40, true).")
    .omittedMeaning("forty TRUE flags, for the next forty dates of the main cycle");

/// One date for each flag, each the next of its cycle after the one before. Without flags, as the help says, forty
/// of the main cycle.
vector<Date> nextImmDates(Date date, const vector<bool>& mainCycleFlags) {
    static const vector<bool> forty(40, true);
    vector<Date> dates;
    for (const bool isMainCycle : mainCycleFlags.empty() ? forty : mainCycleFlags) {
        date = IMM::nextDate(date, isMainCycle);
        dates.push_back(date);
    }
    return dates;
}

vector<string> nextImmCodes(Date date, const vector<bool>& mainCycleFlags) {
    vector<string> codes;
    for (const Date immDate : nextImmDates(date, mainCycleFlags))
        codes.push_back(IMM::code(immDate));
    return codes;
}

} // namespace

// Dates

ZT_FUNCTION(ztDateMinDate) = function("returns the earliest date allowed in Zantor.",
    &Date::minDate);

ZT_FUNCTION(ztDateMaxDate) = function("returns the latest date allowed in Zantor.",
    &Date::maxDate);

ZT_FUNCTION(ztDateIsLeap) = function("returns TRUE if a year is leap.",
    looping<Year>("Year", "year (e.g. 2006).").checkedBy(&Checks::leapYearOfTheTable),
    &Date::isLeap);

ZT_FUNCTION(ztDateEndOfMonth) = function("returns the last day of the month to which the given date belongs.",
    eachDate,
    &Date::endOfMonth);

ZT_FUNCTION(ztDateIsEndOfMonth) = function("returns TRUE if a date is the last day of its month.",
    eachDate,
    &Date::isEndOfMonth);

ZT_FUNCTION(ztDateNextWeekday) = function(
    "Returns the next given weekday following or equal to the given date (e.g., the Friday following Tuesday, "
    "January 15th, 2002 was January 18th, 2002).",
    eachDate,
    weekday,
    &Date::nextWeekday);

ZT_FUNCTION(ztDateNthWeekday) = function(
    "Returns the n-th given weekday in the given month and year (e.g., the 4th Thursday of March, 1998 was "
    "March 26th, 1998).",
    arg<Size>("Nth", "ordinal number (greater than zero, less than 6).").checkedBy(&Checks::weekdayOrdinal<Size>),
    weekday,
    arg<Month>("Month", "Month (e.g. January, or Jan, or '1')."),
    arg<Year>("Year", "year (e.g. 2007).").checkedBy(&Checks::yearOfTheDates),
    &Date::nthWeekday);

// Periods and frequencies

ZT_FUNCTION(ztPeriodEquivalent) = function("Returns the period equivalent to the input (e.g. 11M for 1Y-1M).",
    arg<LengthOfTime>("Period", "input period (e.g. 1Y-1M)."),
    &Period::normalized);

ZT_FUNCTION(ztPeriodLessThan) = function("Returns TRUE if the first period is less than the second.",
    arg<LengthOfTime>("Period1", "left hand side."),
    arg<LengthOfTime>("Period2", "right hand side."),
    std::less<Period>());

ZT_FUNCTION(ztPeriodFromFrequency) = function("returns a Period from a given Frequency (e.g. 6M from SemiAnnual).",
    arg<Frequency>("Frequency", "frequency (e.g. Annual, Semiannual, Every4Month, Quarterly, Bimonthly, Monthly)."),
    [](Frequency frequency) { return Period(frequency); });

ZT_FUNCTION(ztFrequencyFromPeriod) = function("returns a Frequency from a given Period (e.g. SemiAnnual from 6M).",
    looping<LengthOfTime>("Period",
        "period(s) to advance (e.g. 2D for two days , 3W for three weeks, 6M for six months, 1Y for one year)."),
    &Period::frequency);

// IMM dates

ZT_FUNCTION(ztIMMIsIMMdate) = function("returns whether or not the given date is an IMM date.",
    eachDate,
    mainCycle,
    &IMM::isIMMdate);

ZT_FUNCTION(ztIMMIsIMMcode) = function("returns whether or not the given code is an IMM code.",
    looping<string>("Code", "2 letter string (e.g. H6)."),
    arg<bool>("MainCycle",
        "FALSE to consider all futures (serial ones included), not just the main March/June/September/December "
        "(H, M, U, Z) cycle. Default value = true.").byDefault(true),
    &IMM::isIMMcode);

ZT_FUNCTION(ztIMMcode) = function(
    "returns the code corresponding to a given IMM date (e.g. H6 for Wednesday, March 15th, 2006). It fails if the "
    "input date is not an IMM date.",
    looping<Date>("IMMdate", "IMM date."),
    [](Date date) {
        // Each date of a range fails in its own cell, so this is no check of the argument's.
        ZT_REQUIRE(IMM::isIMMdate(date, false), "IMMdate (" << date << ") is not an IMM date");
        return IMM::code(date);
    });

ZT_FUNCTION(ztIMMdate) = function(
    "returns the IMM date corresponding to the given IMM code (e.g. Wednesday, March 15th, 2006 for H6).",
    looping<string>("IMMcode", "2 letter IMM code (e.g. H6).").checkedBy(&Checks::immCode),
    refDate,
    &IMM::date);

ZT_FUNCTION(ztIMMNextDate) = function(
    "returns the delivery date for the first contract listed in the International Money Market section of the "
    "Chicago Mercantile Exchange.",
    refDate,
    mainCycle,
    &IMM::nextDate);

ZT_FUNCTION(ztIMMNextCode) = function(
    "returns the code for the first contract listed in the International Money Market section of the "
    "Chicago Mercantile Exchange.",
    refDate,
    mainCycle,
    &IMM::nextCode);

ZT_FUNCTION(ztIMMNextDates) = function(
    "returns the delivery dates for the next contracts listed in the International Money Market section of the "
    "Chicago Mercantile Exchange.",
    refDate,
    mainCycles,
    [](Date reference, const vector<bool>& flags) {
        return Checks::withinDates("RefDate", Zantor::orEvaluationDate(reference),
                                   [&] { return nextImmDates(reference, flags); });
    });

ZT_FUNCTION(ztIMMNextCodes) = function(
    "returns the codes for the next contracts listed in the International Money Market section of the "
    "Chicago Mercantile Exchange.",
    refDate,
    mainCycles,
    [](Date reference, const vector<bool>& flags) {
        return Checks::withinDates("RefDate", Zantor::orEvaluationDate(reference),
                                   [&] { return nextImmCodes(reference, flags); });
    });

// ECB dates

ZT_FUNCTION(ztECBKnownDates) = function("returns all the known ECB maintenance period start dates.",
    [] { return vector<Date>(ECB::knownDates().begin(), ECB::knownDates().end()); });

ZT_FUNCTION(ztECBAddDate) = function("add an ECB date to the list of known ECB dates.",
    arg<Date>("Date", "to be added to the list of known ECB dates."),
    &ECB::addDate);

ZT_FUNCTION(ztECBRemoveDate) = function("remove an ECB date from the list of known ECB dates.",
    arg<Date>("Date", "to be removed from the list of known ECB dates."),
    &ECB::removeDate);

ZT_FUNCTION(ztECBIsECBdate) = function("returns whether or not the given date is an ECB maintenance period start date.",
    eachDate,
    [](Date date) {
        // Each date of a range fails in its own cell, so this is no check of the argument's.
        return Checks::blaming("Date", [date] {
            Checks::coveredByEcbDates(date);
            return ECB::isECBdate(date);
        });
    });

ZT_FUNCTION(ztECBIsECBcode) = function("returns whether or not the given code is an ECB code.",
    looping<string>("Code", ecbCodeHelp),
    &ECB::isECBcode);

ZT_FUNCTION(ztECBcode) = function(
    "returns the code corresponding to a given ECB date (e.g. MAR10 for Wednesday, March xxth, 2010). It fails if "
    "the input date is not an ECB date.",
    arg<Date>("ECBdate", "ECB date.").checkedBy(&Checks::ecbDate),
    &ECB::code);

ZT_FUNCTION(ztECBdate) = function("returns the ECB maintenance period start date for the given ECB code.",
    arg<string>("ECBcode", ecbCodeHelp).checkedBy(&Checks::ecbCode),
    refDate,
    [](const string& code, Date reference) {
        // The code names a month and the last two digits of a year, which the reference date places in its century.
        // A month that the known dates do not cover is refused at the date given where another century would place
        // it among them; otherwise, or where the date is omitted and the evaluation date places it, by the code.
        const auto read = [&] { return ECB::date(code, reference); };
        if (reference.isNull() || !ECB::answersInSomeCentury(code))
            return Checks::blaming("ECBcode", read);
        return Checks::answeredAt("RefDate", reference, read);
    });

ZT_FUNCTION(ztECBdate2) = function("returns the ECB maintenance period start date in the given month/year.",
    arg<Month>("Month", "month (e.g. January, or Jan, or '1')."),
    arg<Year>("Year", "year (e.g. 2010).").checkedBy(&Checks::yearOfTheDates),
    [](Month month, Year year) {
        // A month that the known dates do not cover is refused by its year, or by the month itself where the year is
        // that of the first or the last known date.
        const bool yearCovered = year >= ECB::firstKnownDate().year() && year <= ECB::lastKnownDate().year();
        return Checks::blaming(yearCovered ? "Month" : "Year", [&] { return ECB::date(month, year); });
    });

ZT_FUNCTION(ztECBNextDate) = function("returns the next ECB maintenance period start date following the given date.",
    ecbStart,
    &ECB::nextDate);

ZT_FUNCTION(ztECBNextDate2) = function("returns the next ECB maintenance period start date following the given date.",
    ecbCode,
    // The code names a month in the century of the evaluation date.
    [](const string& code) { return Checks::blaming("Code", [&] { return ECB::nextDate(ECB::date(code)); }); });

ZT_FUNCTION(ztECBNextDates) = function(
    "returns all the known ECB maintenance period start dates following the given date.",
    ecbStart,
    &ECB::nextDates);

ZT_FUNCTION(ztECBNextCode) = function("returns the code for the first ECB date.",
    refDate.checkedBy(&Checks::followedByEcbDate),
    [](Date reference) { return ECB::nextCode(reference); });

ZT_FUNCTION(ztECBNextCode2) = function("returns the code for the next ECB date.",
    ecbCode,
    // The code names a month in the century of the evaluation date.
    [](const string& code) { return Checks::blaming("Code", [&] { return ECB::nextCode(code); }); });

} // namespace ZantorAddin
