/*
 * Links the texts that a user may write for calendars, day counters, months, weekdays, time units,
 * frequencies, business-day conventions and schedule rules to the library values they stand for.
 * Where values go by several texts, a row holds the value once with its texts, and
 * enumerateAliases() turns the row into one enumerate() call per text. The other tables are
 * text-value pairs handed to enumerate() directly. The block at the end runs the four groups, none
 * of which reads what another registers, so their order is free.
 */
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/nullcalendar.hpp"
#include "zt/time/daycounters/actualactual.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/time/daycounters/business252.hpp"
#include "zt/time/daycounters/onedaycounter.hpp"
#include "zt/time/daycounters/thirty360.hpp"
#include "zt/time/schedule.hpp"
#include "zto/enumerations.hpp"

namespace ZantorAddin {

namespace {

using namespace Zantor;

// A value with the texts that lead to it. Texts in one row get the same object; two rows with
// equal expressions construct two objects, which matters for a type whose copies share state.
template <class T>
struct Aliases {
    T value;
    // The list does not own its array, which lives in the braces written at the call. A row is
    // therefore for use within that call and must not be stored.
    std::initializer_list<const char*> ids;
};

// T has to be written at the call, as in enumerateAliases<Month>(...), because it cannot be
// deduced from nested braces.
template <class T>
void enumerateAliases(std::initializer_list<Aliases<T>> rows) {
    // The row {Germany(Germany::Eurex), {"Eurex", "Germany::Eurex"}} makes two calls,
    // enumerate<Calendar>({{"Eurex", value}}) and the same with "Germany::Eurex". A row with an
    // empty list of texts would register nothing.
    for (const auto& [value, ids] : rows)
        for (const char* id : ids)
            enumerate<T>({{id, value}});
}

// A country with several markets has a row for each market listed, and a bare country name belongs
// to one of them: "Brazil" gives the settlement calendar, while the exchange needs "BOVESPA" or
// "Brazil::Exchange".
void enumerateCalendars() {
    enumerateAliases<Calendar>({
        {Argentina(), {"Argentina::Merval", "Buenos Aires stock exchange"}},
        {Australia(), {"Australia"}},
        {Brazil(Brazil::Settlement), {"Brazil", "Brazil::Settlement"}},
        {Brazil(Brazil::Exchange), {"BOVESPA", "Brazil::Exchange"}},
        {Canada(Canada::Settlement), {"Canada", "Canada::Settlement"}},
        {Canada(Canada::TSX), {"Canada::TSX", "TSX"}},
        {China(), {"China", "Shanghai stock exchange"}},
        {CzechRepublic(), {"CzechRepublic::PSE", "Prague stock exchange"}},
        {Denmark(), {"Denmark"}},
        {Finland(), {"Finland"}},
        {Germany(Germany::Settlement), {"German settlement", "Germany::Settlement"}},
        {Germany(Germany::FrankfurtStockExchange), {"Frankfurt stock exchange", "Germany::FrankfurtStockExchange"}},
        {Germany(Germany::Xetra), {"Germany::Xetra", "Xetra"}},
        {Germany(Germany::Eurex), {"Eurex", "Germany::Eurex"}},
        {HongKong(), {"Hong Kong stock exchange", "HongKong::HKEx"}},
        {Hungary(), {"Hungary"}},
        {Iceland(), {"Iceland stock exchange", "Iceland::ICEX"}},
        {India(), {"India::NSE", "National Stock Exchange of India"}},
        {Indonesia(Indonesia::BEJ), {"Indonesia::BEJ"}},
        {Indonesia(Indonesia::JSX), {"Indonesia::JSX", "Jakarta stock exchange"}},
        {Italy(Italy::Settlement), {"Italian settlement", "Italy::Settlement"}},
        {Italy(Italy::Exchange), {"Italy::Exchange", "Milan stock exchange"}},
        {Japan(), {"Japan"}},
        {Mexico(), {"Mexican stock exchange", "Mexico::BMV"}},
        {NewZealand(), {"New Zealand", "NewZealand"}},
        {Norway(), {"Norway"}},
        // Two calendars, each with holiday edits of its own.
        {NullCalendar(), {"Null"}},
        {NullCalendar(), {"NullCalendar"}},
        {Poland(), {"Poland"}},
        {Russia(), {"Russia", "Russian settlement"}},
        {SaudiArabia(), {"SaudiArabia::Tadawul", "Tadawul"}},
        {Singapore(), {"Singapore exchange", "Singapore::SGX"}},
        {Slovakia(), {"Bratislava stock exchange", "Slovakia::BSSE"}},
        {SouthAfrica(), {"South Africa", "SouthAfrica"}},
        {SouthKorea(SouthKorea::KRX), {"South-Korea exchange", "SouthKorea::KRX"}},
        {Sweden(), {"Sweden"}},
        {Switzerland(), {"Switzerland"}},
        {TARGET(), {"EUR", "TARGET"}},
        {Taiwan(), {"Taiwan stock exchange", "Taiwan::TSEC"}},
        {Turkey(), {"Turkey"}},
        {Ukraine(), {"Ukraine::USE", "Ukrainian stock exchange"}},
        {UnitedKingdom(UnitedKingdom::Settlement), {"UK settlement", "UnitedKingdom::Settlement"}},
        {UnitedKingdom(UnitedKingdom::Exchange), {"GBP", "LONDON", "London stock exchange", "UnitedKingdom::Exchange"}},
        {UnitedKingdom(UnitedKingdom::Metals), {"London metals exchange", "UnitedKingdom::Metals"}},
        {UnitedStates(UnitedStates::Settlement), {"US settlement", "UnitedStates::Settlement"}},
        {UnitedStates(UnitedStates::NYSE), {"New York stock exchange", "UnitedStates::NYSE"}},
        {UnitedStates(UnitedStates::GovernmentBond), {"US government bond market", "UnitedStates::GovernmentBond"}},
        {UnitedStates(UnitedStates::NERC), {"North American Energy Reliability Council", "UnitedStates::NERC"}},
    });
}

// Texts that look alike can lead to different conventions, so moving a text to another row changes
// the accruals of whoever uses it. "Act/Act" is the ISDA rule but "LIN ACT/ACT" the AFB one, and
// "A/365F" has a fixed denominator but "A/365" has not.
void enumerateDayCounters() {
    // From 1 January 2024 to 1 January 2025, "A/365F" gives 366/365, about 1.0027, while "A/365",
    // being ActualActual::ISDA, gives 366/366 = 1. From 15 January to 31 March, "30/360" counts 76
    // days, as the 31st is kept when the start is before the 30th, and "30E/360" counts 75.
    // "Business252" is tied to the business days of Brazil().
    enumerateAliases<DayCounter>({
        {OneDayCounter(), {"1/1"}},
        {Thirty360(Thirty360::BondBasis),
         {"30/360", "30/360 (Bond Basis)", "30/360::BondBasis", "360/360", "Bond Basis"}},
        {Thirty360(Thirty360::EurobondBasis),
         {"30/360 (Eurobond Basis)", "30E/360", "30E/360 (Eurobond Basis)", "Eurobond Basis", "LIN 30/360"}},
        {Thirty360(Thirty360::Italian), {"30/360 (Italian)"}},
        {Actual360(), {"A/360", "Act/360", "Actual/360", "LIN ACT/360"}},
        {Actual365Fixed(), {"A/365 (Fixed)", "A/365F", "Act/365 (Fixed)", "Actual/365 (Fixed)", "LIN ACT/365"}},
        {Actual365NoLeap(), {"Act/365 (NL)", "Actual/365 (JGB)", "Actual/365 (No Leap)", "NL/365"}},
        {ActualActual(ActualActual::ISMA), {"Actual/Actual (Bond)", "Actual/Actual (ISMA)", "LIN ACTACT ISMA"}},
        {ActualActual(ActualActual::ISDA),
         {"A/365", "Act/365", "Act/Act", "Actual/365", "Actual/Actual", "Actual/Actual (ISDA)", "LIN ACTACT ISDA"}},
        {ActualActual(ActualActual::AFB), {"Actual/Actual (AFB)", "Actual/Actual (Euro)", "LIN ACT/ACT"}},
        {Business252(Brazil()), {"Business252"}},
        {SimpleDayCounter(), {"Simple"}},
    });
}

// Months and weekdays have several texts per value and use alias rows; time units and frequencies
// are plain pairs, where a second text for a value is simply a further pair.
void enumerateUnitsOfTime() {
    // The numbers are texts as well: "2" leads to February. May has two texts where the other
    // months have three, since its short form is the full name.
    enumerateAliases<Month>({
        {January, {"January", "Jan", "1"}},
        {February, {"February", "Feb", "2"}},
        {March, {"March", "Mar", "3"}},
        {April, {"April", "Apr", "4"}},
        {May, {"May", "5"}},
        {June, {"June", "Jun", "6"}},
        {July, {"July", "Jul", "7"}},
        {August, {"August", "Aug", "8"}},
        {September, {"September", "Sep", "9"}},
        {October, {"October", "Oct", "10"}},
        {November, {"November", "Nov", "11"}},
        {December, {"December", "Dec", "12"}},
    });
    // Unlike the months, weekdays have no numbers among their texts, so "1" means January for a
    // Month and is not registered here for a Weekday.
    enumerateAliases<Weekday>({
        {Sunday, {"Sunday", "Sun"}},
        {Monday, {"Monday", "Mon"}},
        {Tuesday, {"Tuesday", "Tue"}},
        {Wednesday, {"Wednesday", "Wed"}},
        {Thursday, {"Thursday", "Thu"}},
        {Friday, {"Friday", "Fri"}},
        {Saturday, {"Saturday", "Sat"}},
    });
    enumerate<TimeUnit>({{"Days", Days}, {"Weeks", Weeks}, {"Months", Months}, {"Years", Years}});
    // "Frequency" and "NoFrequency" both give NoFrequency. Bimonthly is every second month and
    // Biweekly every second week, that is 6 and 26 times a year, not twice in a month or week;
    // EveryFourthWeek gives 13 a year and Monthly 12.
    enumerate<Frequency>({
        {"Frequency", NoFrequency},
        {"NoFrequency", NoFrequency},
        {"Once", Once},
        {"Annual", Annual},
        {"Semiannual", Semiannual},
        {"EveryFourthMonth", EveryFourthMonth},
        {"Every4Month", EveryFourthMonth}, // as the help of every frequency names it
        {"Quarterly", Quarterly},
        {"Bimonthly", Bimonthly},
        {"Monthly", Monthly},
        {"EveryFourthWeek", EveryFourthWeek},
        {"Biweekly", Biweekly},
        {"Weekly", Weekly},
        {"Daily", Daily},
    });
}

void enumerateScheduleConventions() {
    // With weekends as the sole holidays, Saturday 31 August 2024 becomes Monday 2 September under
    // "F", but Friday 30 August under "MF", which turns back rather than leave the month.
    // "Unadjusted" and "Indifferent" both leave the date where it is.
    enumerateAliases<BusinessDayConvention>({
        {Following, {"Following", "F"}},
        {ModifiedFollowing, {"Modified Following", "MF", "ModifiedFollowing"}},
        {Preceding, {"Preceding", "P"}},
        {ModifiedPreceding, {"Modified Preceding", "MP"}},
        {Unadjusted, {"Unadjusted", "Indifferent"}},
    });
    // Backward and Forward differ in the end from which the dates are counted, and so in where an
    // odd period falls: at the start for Backward, at the end for Forward. Zero puts no dates
    // between the two ends.
    enumerate<DateGeneration::Rule>({
        {"Backward", DateGeneration::Backward},
        {"Forward", DateGeneration::Forward},
        {"Zero", DateGeneration::Zero},
        {"ThirdWednesday", DateGeneration::ThirdWednesday},
        {"Twentieth", DateGeneration::Twentieth},
        {"TwentiethIMM", DateGeneration::TwentiethIMM},
        {"OldCDS", DateGeneration::OldCDS},
    });
}

} // namespace

ZT_ENUMERATIONS {
    enumerateCalendars();
    enumerateDayCounters();
    enumerateUnitsOfTime();
    enumerateScheduleConventions();
}

} // namespace ZantorAddin
