/*
 * Makes date schedules for the worksheet and reads them back. A schedule comes from a generation
 * rule, from a plain list of dates, or from cutting an existing one short. Dates meant for a rule
 * pass through requireOrderedDates before the library sees them, so that a refusal can name the
 * worksheet argument. The dates can be read from a schedule of any origin, but the tenor, the
 * rule, the end-of-month flag and the regularity of a period exist only for a generated one, and
 * those functions refuse the rest.
 */
#include "worksheet/checks.hpp"
#include "worksheet/declaration.hpp"
#include "zt/settings.hpp"
#include "zt/time/imm.hpp"
#include "zto/schedules.hpp"

namespace ZantorAddin {

ZT_CATEGORY(schedule, date);

using Zantor::BusinessDayConvention, Zantor::DateGeneration;

namespace {

// Shared by ztScheduleNextDate and ztSchedulePreviousDate. When omitted it reaches their lambdas
// as the null date, and each of them turns it into the evaluation date for its refusal.
constexpr auto refDate =
    arg<Date>("RefDate", "reference date. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("the evaluation date");

/// The orderings of the given dates that the schedule's rules need, so that a refusal names the date at fault. The
/// rules that take no stub dates are the schedule's to refuse.
void requireOrderedDates(Date effective, Date termination, const Period& tenor, DateGeneration::Rule rule, Date first,
                         Date nextToLast) {
    // Every ordering below is measured against the termination date, so without one there is
    // nothing to test.
    if (termination.isNull())
        return;
    if (effective.isNull()) {
        // Without a start, the schedule has to find one by counting back from its end, which needs
        // all three conditions. For example, a June termination a few years ahead and an
        // evaluation date in March give a start in June of last year. The comparison is strict:
        // evaluating on the termination date itself is refused.
        ZT_REQUIRE(first.isNull() && rule == DateGeneration::Backward && Zantor::evaluationDate() < termination,
                   "EffectiveDate is omitted: it is found only under the Backward GenRule, without FirstDate, and "
                   "with TerminationDate after the evaluation date");
        // The checks below compare with the effective date, which is still null here, so they are
        // skipped; a NextToLastDate goes on to the schedule untested.
        return;
    }
    Checks::requireEndAfterStart(effective, "EffectiveDate", termination, "TerminationDate");
    // A Tenor of 0D makes one period, and the rules other than these put their dates on fixed days: neither has an
    // irregular period of the user's choosing.
    const bool choosesStubs = tenor.length() != 0 && (rule == DateGeneration::Backward ||
                                                      rule == DateGeneration::Forward ||
                                                      rule == DateGeneration::ThirdWednesday);
    // Reads as: a FirstDate may be given only where the rule leaves stubs to the user. A Tenor of
    // 0D with a FirstDate is refused, and so is 6M under Twentieth, while 6M under Forward goes on
    // to the checks below.
    ZT_REQUIRE(choosesStubs || first.isNull(), "argument 'FirstDate': a schedule of Tenor " << tenor << " under the "
                                                   << rule << " GenRule has no irregular first period");
    ZT_REQUIRE(choosesStubs || nextToLast.isNull(), "argument 'NextToLastDate': a schedule of Tenor "
                                                        << tenor << " under the " << rule
                                                        << " GenRule has no irregular last period");
    // Under ThirdWednesday a stub date is itself one of the rule's dates.
    const bool onIMM = rule != DateGeneration::ThirdWednesday || tenor.length() == 0;
    // onIMM is true where this test does not apply, that is for every rule but ThirdWednesday and
    // for a zero tenor. Only a ThirdWednesday schedule with a real tenor gets as far as isIMMdate,
    // and then only for a stub date that was given.
    ZT_REQUIRE(onIMM || first.isNull() || Zantor::IMM::isIMMdate(first, false),
               "argument 'FirstDate': " << first << " is not an IMM date, which the " << rule << " GenRule needs");
    ZT_REQUIRE(onIMM || nextToLast.isNull() || Zantor::IMM::isIMMdate(nextToLast, false),
               "argument 'NextToLastDate': " << nextToLast << " is not an IMM date, which the " << rule
                                             << " GenRule needs");
    // Stub dates under ThirdWednesday have had their IMM test and are not compared with the two
    // ends. From here on only Backward and Forward with a nonzero tenor remain.
    if (tenor.length() == 0 || (rule != DateGeneration::Backward && rule != DateGeneration::Forward))
        return;
    // Both ends are excluded; the two checks below each let one end back in.
    const auto inside = [&](Date date) { return date > effective && date < termination; };
    // A FirstDate equal to the effective date is accepted as well. For a schedule from 1 January
    // to 1 July, 1 January and 15 February both pass, and 1 July is refused.
    ZT_REQUIRE(first.isNull() || first == effective || inside(first),
               "FirstDate (" << first << ") must lie after EffectiveDate (" << effective << ") and before "
                             << "TerminationDate (" << termination << ")");
    // The mirror of the check above: here the termination date itself is accepted and the
    // effective date is refused.
    ZT_REQUIRE(nextToLast.isNull() || nextToLast == termination || inside(nextToLast),
               "NextToLastDate (" << nextToLast << ") must lie after EffectiveDate (" << effective << ") and before "
                                  << "TerminationDate (" << termination << ")");
}

} // namespace

// The defaults describe an unadjusted Backward schedule on NullCalendar, so TerminationDate and
// Tenor are the only arguments that have neither a default nor a meaning when omitted.
ZT_FUNCTION(ztSchedule) = constructor<Schedule>(
    arg<Date>("EffectiveDate", "effective date. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("under Backward, the last date not after the evaluation date, counting back by whole years "
                        "from NextToLastDate, or from TerminationDate without one, though a year earlier where the "
                        "evaluation date is that date a year before it over a 29 February; under another GenRule, "
                        "with a FirstDate, or with an evaluation date not before TerminationDate, the call is refused"),
    arg<Date>("TerminationDate", "termination date."),
    arg<Period>("Tenor", "tenor (e.g. 2D for two days , 3W for three weeks, 6M for six months, 1Y for one year)."),
    arg<Calendar>("Calendar", "holiday calendar (e.g. TARGET). Default value = NullCalendar.")
        .byDefault("NullCalendar"),
    arg<BusinessDayConvention>("Convention", "accrual dates business day convention. Default value = Unadjusted.")
        .byDefault("Unadjusted"),
    arg<BusinessDayConvention>("TermDateConv", "termination date business day convention. Default value = Unadjusted.")
        .byDefault("Unadjusted"),
    arg<Zantor::DateGeneration::Rule>("GenRule",
        "Date generation rule (Backward, Forward, ThirdWednesday, Twentieth, TwentiethIMM, Zero). "
        "Default value = Backward.").byDefault("Backward"),
    arg<bool>("EndOfMonth", "end of month convention. Default value = false.").byDefault(false),
    arg<Date>("FirstDate", "stub date, if there is an irregular starting period. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("no date of its own: any irregular period is where GenRule puts it"),
    arg<Date>("NextToLastDate", "stub date, if there an irregular final period. Default value = Zantor::Date().")
        .optional()
        .omittedMeaning("no date of its own: any irregular period is where GenRule puts it"),
    [](Date effective, Date termination, const Period& tenor, const Calendar& calendar,
       BusinessDayConvention convention, BusinessDayConvention terminationConvention, DateGeneration::Rule rule,
       bool endOfMonth, Date first, Date nextToLast) {
        // Has to run before construction, as it only throws and changes nothing; past it, the
        // schedule's own checks are the ones left to refuse the call.
        requireOrderedDates(effective, termination, tenor, rule, first, nextToLast);
        // Omitted dates are still null at this point, and the schedule itself works out what they
        // stand for.
        return boost::make_shared<Zantor::Schedule>(effective, termination, tenor, calendar, convention,
                                                    terminationConvention, rule, endOfMonth, first, nextToLast);
    });

// EffectiveDate holds the whole list here, not just a start. Each date must come after the one
// before, so a repeated date is refused. The result carries no tenor, rule or end-of-month flag,
// and ztScheduleTenor, ztScheduleRule and ztScheduleEndOfMonth refuse it.
ZT_FUNCTION(ztScheduleFromDateVector) = constructor<Schedule>(
    arg<vector<Date>>("EffectiveDate", "date vector, each date after the one before. Default value = Zantor::Date().")
        .omittedMeaning("no dates: an empty schedule, which ztScheduleEmpty tells")
        .checkedBy(&Checks::increasingDates));

ZT_FUNCTION(ztScheduleTruncated) = constructor<Schedule>(
    arg<shared_ptr<Zantor::Schedule>>("OriginalSchedule", "original schedule object ID."),
    arg<Date>("TruncationDate", "truncation date."),
    [](const auto& original, Date date) {
        // An empty schedule has no first date to compare with, so the check is skipped for it and
        // until() is called directly.
        if (!original->empty())
            Checks::requireEndAfterStart(original->startDate(), "the first date of OriginalSchedule", date,
                                         "TruncationDate");
        // The shortened schedule becomes a new object with its own storage, apart from the one
        // named by OriginalSchedule.
        return boost::make_shared<Zantor::Schedule>(original->until(date));
    });

// The dates

ZT_FUNCTION(ztScheduleDates) = member<Zantor::Schedule>("returns the dates for the given Schedule object.",
    &Zantor::Schedule::dates);

// Counts dates, not periods: a schedule of five dates has four periods.
ZT_FUNCTION(ztScheduleSize) = member<Zantor::Schedule>("returns the number of dates in the given Schedule object.",
    &Zantor::Schedule::size);

ZT_FUNCTION(ztScheduleEmpty) = member<Zantor::Schedule>("returns TRUE if the given Schedule object is empty.",
    &Zantor::Schedule::empty);

ZT_FUNCTION(ztScheduleStartDate) = member<Zantor::Schedule>("returns the start date of the given Schedule object.",
    &Zantor::Schedule::startDate);

ZT_FUNCTION(ztScheduleEndDate) = member<Zantor::Schedule>("returns the end date of the given Schedule object.",
    &Zantor::Schedule::endDate);

ZT_FUNCTION(ztScheduleNextDate) = member<Zantor::Schedule>(
    "returns the lowest date in the given Schedule object on or after the input reference date.",
    refDate,
    [](const Zantor::Schedule& schedule, Date date) {
        // The date is passed to nextDate as given, even when null; the evaluation date is put in
        // its place only for requireAnswered, so that a refusal shows the day really used.
        return Checks::requireAnswered(schedule.nextDate(date), "RefDate", Zantor::orEvaluationDate(date));
    });

ZT_FUNCTION(ztSchedulePreviousDate) = member<Zantor::Schedule>(
    "returns the highest date in the given Schedule object preceding the input reference date.",
    refDate,
    [](const Zantor::Schedule& schedule, Date date) {
        // Strictly before, where ztScheduleNextDate includes the date itself. With dates on 1
        // March, 1 June and 1 September, a reference of 1 June gives 1 March here and 1 June
        // there.
        return Checks::requireAnswered(schedule.previousDate(date), "RefDate", Zantor::orEvaluationDate(date));
    });

ZT_FUNCTION(ztScheduleIsRegular) = member<Zantor::Schedule>(
    "returns TRUE if the selected period in the given Schedule object is regular.",
    arg<Size>("Index", "one based period index. Default value = 1.").byDefault(1),
    [](const Zantor::Schedule& schedule, Size i) {
        // Comes before the index check, so a schedule made from a list is refused for what it is
        // and not for the index. The refusal is laid on ObjectId, the argument that names the
        // schedule.
        Checks::blaming("ObjectId", [&] { Checks::requireGenerated(schedule, Checks::stubsUntold); });
        // Guards the subtraction: with an unsigned size, an empty schedule would otherwise wrap
        // round to a huge number of periods. With zero periods every index is refused below.
        const Size periods = schedule.empty() ? 0 : schedule.size() - 1;
        // Periods count from one, unlike the positions in a leg: five dates allow 1 to 4, and 0 is
        // refused.
        ZT_REQUIRE(i >= 1 && i <= periods,
                   "argument 'Index': " << i << " is no period of the schedule, which has periods 1 to " << periods);
        return schedule.isRegular(i);
    });

// The terms that generated them

namespace {

/// The term of a generated schedule that `read` reads, which one made from a list of dates has not, as `lacking`
/// names it.
template <auto read>
auto generatedTerm(const char* lacking) {
    // Only the pointer to the text is captured, so `lacking` must outlive the returned lambda, as
    // the string literals passed below do. `read` is a template argument and needs no capture.
    return [lacking](const Zantor::Schedule& schedule) {
        // Tested on each call before the member is read, so a schedule without the term gives a
        // refusal that names it.
        Checks::blaming("ObjectId", [&] { Checks::requireGenerated(schedule, lacking); });
        return (schedule.*read)();
    };
}

} // namespace

ZT_FUNCTION(ztScheduleTenor) = member<Zantor::Schedule>(
    "returns the tenor used to calculate the given Schedule object.",
    generatedTerm<&Zantor::Schedule::tenor>("tenor"));

// Read directly, without the generatedTerm check, as are the two business day conventions below;
// these three therefore do not refuse a schedule made from a list of dates.
ZT_FUNCTION(ztScheduleCalendar) = member<Zantor::Schedule>(
    "returns the Calendar used to calculate the given Schedule object.",
    &Zantor::Schedule::calendar);

ZT_FUNCTION(ztScheduleBDC) = member<Zantor::Schedule>(
    "returns the business day convention used to calculate the given Schedule object.",
    &Zantor::Schedule::businessDayConvention);

ZT_FUNCTION(ztScheduleTerminationDateBDC) = member<Zantor::Schedule>(
    "returns the business day convention used to calculate the termination date of the given Schedule object.",
    &Zantor::Schedule::terminationDateBusinessDayConvention);

// The text completes the refusal, so it names the term in words a worksheet user would know, not
// the member's name.
ZT_FUNCTION(ztScheduleRule) = member<Zantor::Schedule>(
    "returns the DateGeneration::Rule of the given Schedule object.",
    generatedTerm<&Zantor::Schedule::rule>("date generation rule"));

ZT_FUNCTION(ztScheduleEndOfMonth) = member<Zantor::Schedule>(
    "returns TRUE if end-of-month convention has been used to calculate the given Schedule object.",
    generatedTerm<&Zantor::Schedule::endOfMonth>("end-of-month convention"));

} // namespace ZantorAddin
