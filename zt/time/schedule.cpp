/*
 * Builds a list of dates one tenor apart between a start and an end, and answers lookups in it.
 * The long constructor stores the terms, settles the key dates and hands the schedule to a
 * `Generator`, which fills the dates and regular flags in place. The generator steps from a seed
 * using raw dates, moves them to month ends or business days only afterwards, and last of all
 * merges end periods which that has emptied or reversed. A generated schedule has one flag fewer
 * than dates, since a flag describes the period between two neighbours. `MakeSchedule` collects
 * the terms one by one and converts to a schedule.
 */
#include "zt/time/schedule.hpp"

#include "zt/errors.hpp"
#include "zt/settings.hpp"
#include "zt/time/calendars/nullcalendar.hpp"
#include "zt/time/imm.hpp"

#include <algorithm>
#include <utility>

namespace Zantor {

using enum DateGeneration::Rule;

namespace {

// These rules use only the 20ths of March, June, September and December; `Twentieth` uses those of
// all months.
bool isQuarterlyTwentieth(DateGeneration::Rule rule) {
    return rule == TwentiethIMM || rule == OldCDS || rule == CDS;
}

bool isTwentieth(DateGeneration::Rule rule) {
    return rule == Twentieth || isQuarterlyTwentieth(rule);
}

/// The rule's first 20th on or after `date`.
Date nextTwentieth(Date date, DateGeneration::Rule rule) {
    const auto [year, month, day] = date.yearMonthDay();
    Integer months = day > 20 ? 1 : 0;
    // Rounds up to a month divisible by 3. From 25 December, `months` is 1 and 13 % 3 = 1, so 2
    // more are added and the result is 20 March.
    if (isQuarterlyTwentieth(rule))
        months += (3 - (month + months) % 3) % 3;
    return Date::advance(Date(20, month, year), months, Months);
}

/// The last 20th of March, June, September or December on or before `date`.
Date previousQuarterlyTwentieth(Date date) {
    const auto [year, month, day] = date.yearMonthDay();
    Integer months = day < 20 ? 1 : 0;
    // Rounds down to a month divisible by 3. For 10 March, `months` is 1 and (3 - 1) % 3 = 2, so
    // it goes back 3 months to 20 December. In January the difference is 0 at the least, so the
    // remainder is not negative.
    months += (month - months) % 3;
    return Date::advance(Date(20, month, year), -months, Months);
}

/// A start whole years before `end` that is early enough for a schedule to cover the evaluation date.
Date impliedEffectiveDate(Date end) {
    // One whole year more than there are 366-day years to the evaluation date; over a long span that count falls short
    // by a year in the days after an anniversary, and the date would follow the evaluation date. A next-to-last date
    // may precede the evaluation date: the start is then a year before it, never on or after it.
    const Date today = evaluationDate();
    // An end 400 days ahead gives 400 / 366 + 1 = 2 years.
    Integer years = std::max<Integer>(end - today, 0) / 366 + 1;
    Date effective = Date::advance(end, -years, Years);
    while (effective > today)
        effective = Date::advance(end, -++years, Years);
    return effective;
}

} // namespace

/// Fills in the dates of a schedule whose terms are set.
class Schedule::Generator {
public:
    struct KeyDates {
        Date effective, first, nextToLast, termination; ///< The inner two may be null.
    };

    // Writes through references into the schedule's own vectors, so its calendar and terms must be
    // set before this is built.
    Generator(Schedule& schedule, KeyDates keyDates)
        : schedule_(schedule), calendar_(schedule.calendar_), rule_(schedule.rule_), dates_(schedule.dates_),
          isRegular_(schedule.isRegular_), key_(keyDates) {}

    void run() {
        // Checked first because the last branch below would run any other value as a forward rule.
        ZT_REQUIRE(rule_ >= Backward && rule_ <= CDS, "unknown rule (" << Integer{rule_} << ")");
        checkFirstDate();
        checkNextToLastDate();

        if (rule_ == Zero)
            generateZero();
        else if (rule_ == Backward)
            generateBackward();
        else
            generateForward();

        // Comes before the business-day adjustment, so that a third Wednesday that is a holiday
        // still gets moved. The two end dates stay as they were generated.
        if (rule_ == ThirdWednesday)
            transformInnerDates([](Date date) { return Date::nthWeekday(3, Wednesday, date.month(), date.year()); });
        // `Zero` sets no seed, so it must be ruled out before the seed is looked at. The seed is
        // the date last stepped from: an inner key date if one reset it, else the starting end.
        if (schedule_.endOfMonth_ && rule_ != Zero && calendar_.isEndOfMonth(seed_))
            moveToMonthEnds();
        else
            adjustToBusinessDays();
        mergeCollapsedEndPeriods();
    }

private:
    // Strict at both ends. The constructor has already turned a first date equal to the start, or
    // a next-to-last date equal to the end, into a null one.
    bool isInside(Date date) const { return date > key_.effective && date < key_.termination; }
    bool allowsAnyStub() const { return rule_ == Backward || rule_ == Forward; }

    void checkFirstDate() const {
        const Date date = key_.first;
        if (date.isNull())
            return;
        if (allowsAnyStub())
            ZT_REQUIRE(isInside(date), "first date (" << date << ") out of effective-termination date range ["
                                                      << key_.effective << ", " << key_.termination << ")");
        else if (rule_ == ThirdWednesday)
            ZT_REQUIRE(IMM::isIMMdate(date, false), "first date (" << date << ") is not an IMM date");
        else
            ZT_FAIL("first date incompatible with " << rule_ << " date generation rule");
    }

    void checkNextToLastDate() const {
        const Date date = key_.nextToLast;
        if (date.isNull())
            return;
        if (allowsAnyStub())
            ZT_REQUIRE(isInside(date), "next to last date (" << date << ") out of effective-termination date range ("
                                                             << key_.effective << ", " << key_.termination << "]");
        else if (rule_ == ThirdWednesday)
            ZT_REQUIRE(IMM::isIMMdate(date, false), "next-to-last date (" << date << ") is not an IMM date");
        else
            ZT_FAIL("next to last date incompatible with " << rule_ << " date generation rule");
    }

    void generateZero() {
        // Replaces whatever tenor was given, so a schedule asked for with 6M and `Zero` reports
        // 0Y.
        schedule_.tenor_ = Period(0, Years);
        dates_ = {key_.effective, key_.termination};
        isRegular_ = RegularFlags();
        isRegular_.push_back(true);
    }

    // Works down from the termination date, so that a leftover short period falls at the start: 6M
    // from 15 January to 15 September gives 15 September, 15 March and then 15 January, whose
    // period is irregular.
    void generateBackward() {
        startAt(key_.termination);
        // The period is regular only if the given date is exactly one tenor away. That is worked
        // out while the seed is still the termination date, and the range test comes first so that
        // no step leaves the range of dates.
        if (!key_.nextToLast.isNull())
            appendAndReseed(key_.nextToLast, stepsWithinRange(-1) > 0 && key_.nextToLast == stepFromSeed(-1));
        appendRegularDates(-1, key_.first, key_.effective);
        // If the steps have already reached the effective date, it is in the list as regular and
        // is not added again.
        appendIfDistinct(key_.effective, false);

        // Both lists are turned round together, which keeps each flag with its period.
        std::reverse(dates_.begin(), dates_.end());
        std::reverse(isRegular_.begin(), isRegular_.end());
    }

    void generateForward() {
        ZT_REQUIRE(rule_ == Forward || !schedule_.endOfMonth_,
                   "endOfMonth convention incompatible with " << rule_ << " date generation rule");

        // Under `CDS` the schedule can start before the effective date: 1 May goes back to 20
        // March.
        startAt(rule_ == CDS ? previousQuarterlyTwentieth(key_.effective) : key_.effective);
        if (!key_.first.isNull())
            appendAndReseed(key_.first, stepsWithinRange(1) > 0 && key_.first == stepFromSeed(1));
        else if (isTwentieth(rule_))
            appendFirstTwentieth();
        appendRegularDates(1, key_.nextToLast, key_.termination);

        const BusinessDayConvention convention = schedule_.terminationDateConvention_;
        // Compares adjusted dates, so an end already reached is not added twice. The rules of the
        // 20th close on the next such 20th instead, which can lie after the termination date, and
        // count that period as regular.
        if (calendar_.adjust(dates_.back(), convention) != calendar_.adjust(key_.termination, convention))
            append(isTwentieth(rule_) ? nextTwentieth(key_.termination, rule_) : key_.termination, isTwentieth(rule_));
    }

    void appendFirstTwentieth() {
        constexpr Integer shortestOldCdsStub = 30;
        Date twentieth = nextTwentieth(key_.effective, rule_);
        // A first period under 30 days is joined to the next: from 1 March, 20 March is 19 days
        // away, so the date becomes 20 June.
        if (rule_ == OldCDS && twentieth - key_.effective < shortestOldCdsStub)
            twentieth = nextTwentieth(twentieth + 1, rule_);
        // An effective date that is itself this 20th is already in the list and stays the seed.
        if (twentieth != key_.effective)
            appendAndReseed(twentieth, false);
    }

    /// Steps from the seed in `direction` (1 or −1) as far as `stubDate`, which is then added, or else as far as `end`.
    void appendRegularDates(Integer direction, Date stubDate, Date end) {
        const Date limit = stubDate.isNull() ? end : stubDate;
        // A step out of the range of dates is past the end as well.
        const std::int64_t mostSteps = stepsWithinRange(direction);
        for (std::int64_t steps = direction; steps * direction <= mostSteps; steps += direction) {
            const Date date = stepFromSeed(steps);
            // Multiplying by `direction` lets one test serve both ways. A date equal to the limit
            // is still added, as regular, and the stub date after it is then left out as a repeat.
            if ((date - limit) * direction > 0)
                break;
            appendIfDistinct(date, true);
        }
        if (!stubDate.isNull())
            appendIfDistinct(stubDate, false);
    }

    /// Always from the seed, so that a day cut short by February comes back in March.
    Date stepFromSeed(std::int64_t steps) const {
        const Period tenor = schedule_.tenor_;
        const Date date = Date::advance(seed_, steps * tenor.length(), tenor.units());
        // Without this, monthly steps from 30 June would give 30 July; with it they give 31 July.
        // The comparison with `Months` relies on the order of `TimeUnit`.
        const bool keepsMonthEnd = schedule_.endOfMonth_ && tenor.units() >= Months && Date::isEndOfMonth(seed_);
        return keepsMonthEnd ? Date::endOfMonth(date) : date;
    }

    /// How many whole tenors from the seed in `direction` (1 or −1) stay within the range of dates.
    std::int64_t stepsWithinRange(Integer direction) const {
        const Period tenor = schedule_.tenor_;
        const std::int64_t length = tenor.length();
        // Keeps a zero length out of the divisions below.
        if (length <= 0)
            return 0;
        if (tenor.units() == Days || tenor.units() == Weeks) {
            const std::int64_t serial = seed_.serialNumber();
            const std::int64_t room = direction > 0 ? Date::maxSerial - serial : serial - Date::minSerial;
            // Rounds down to whole steps: 20 days of room hold 20 / 7 = 2 steps of 1W.
            return room / (tenor.units() == Weeks ? 7 * length : length);
        }
        // Moving by months keeps the day within its month, so only the month counts.
        const auto [year, month, day] = seed_.yearMonthDay();
        // Numbers the months in one run, with January as 0 within its year. A seed in October of
        // the last year has 11 - 9 = 2 months of room, so a 3M tenor has no step left.
        const std::int64_t index = 12 * std::int64_t{year} + (month - 1);
        const std::int64_t room =
            direction > 0 ? 12 * std::int64_t{Date::maxYear} + 11 - index : index - 12 * std::int64_t{Date::minYear};
        return room / (tenor.units() == Years ? 12 * length : length);
    }

    void startAt(Date date) {
        const Size expected = expectedDateCount();
        dates_.reserve(expected);
        dates_ = {date};
        // At least 3 dates are expected, as the end follows the start, so the subtraction cannot
        // wrap.
        isRegular_.reserve(expected - 1);
        seed_ = date;
    }

    /// About as many dates as whole tenors fit between the key dates, and room for a stub at each end.
    Size expectedDateCount() const {
        // In the order of `TimeUnit`. The result only sizes the reservation: two years of 6M give
        // 730 / 182.625, cut to 3, plus 3 = 6 for the 5 dates needed.
        constexpr double daysPerUnit[] = {1.0, 7.0, 365.25 / 12.0, 365.25};
        const Period tenor = schedule_.tenor_;
        const double tenorDays = tenor.length() * daysPerUnit[tenor.units()];
        return static_cast<Size>((key_.termination - key_.effective) / tenorDays) + 3;
    }

    void append(Date date, bool isRegular) {
        dates_.push_back(date);
        isRegular_.push_back(isRegular);
    }

    void appendAndReseed(Date date, bool isRegular) {
        append(date, isRegular);
        seed_ = date;
    }

    /// Leaves out a date that would be adjusted onto the one before it.
    void appendIfDistinct(Date date, bool isRegular) {
        // The raw date is what gets stored. Where weekends are holidays and the convention is
        // `Following`, a Saturday and the Monday after it count as one date.
        if (adjusted(date) != adjusted(dates_.back()))
            append(date, isRegular);
    }

    Date adjusted(Date date) const { return calendar_.adjust(date, schedule_.convention_); }

    // Skips the first and the last date, which follow rules of their own in the callers.
    template <class Move>
    void transformInnerDates(Move move) {
        for (Size i = 1; i + 1 < dates_.size(); ++i)
            dates_[i] = move(dates_[i]);
    }

    void moveToMonthEnds() {
        transformInnerDates([this](Date date) {
            return schedule_.convention_ == Unadjusted ? Date::endOfMonth(date) : calendar_.endOfMonth(date);
        });
        // An unadjusted termination convention moves only the end from which the dates were
        // generated; the opposite end keeps the date it was given.
        if (schedule_.terminationDateConvention_ == Unadjusted) {
            Date& origin = rule_ == Backward ? dates_.back() : dates_.front();
            origin = Date::endOfMonth(origin);
        } else {
            dates_.front() = calendar_.endOfMonth(dates_.front());
            dates_.back() = calendar_.endOfMonth(dates_.back());
        }
    }

    void adjustToBusinessDays() {
        // `OldCDS` keeps its first date as given, even on a holiday.
        if (rule_ != OldCDS)
            dates_.front() = adjusted(dates_.front());
        transformInnerDates([this](Date date) { return adjusted(date); });
        dates_.back() = calendar_.adjust(dates_.back(), schedule_.terminationDateConvention_);
    }

    /// Adjusting can leave the last or the first period empty or reversed; it then joins its neighbour, which stays
    /// regular only if the period was empty.
    void mergeCollapsedEndPeriods() {
        // The final date wins and the one before it goes, together with one flag, so that the
        // counts still match. A schedule of two dates can shrink to one date and no flags.
        if (dates_.size() >= 2 && dates_.end()[-2] >= dates_.back()) {
            const bool wasEmpty = dates_.end()[-2] == dates_.back();
            dates_.erase(dates_.end() - 2);
            isRegular_.pop_back();
            if (!isRegular_.empty())
                isRegular_.back() = wasEmpty;
        }
        // The size is tested again because the merge above may have left a single date.
        if (dates_.size() >= 2 && dates_[1] <= dates_.front()) {
            const bool wasEmpty = dates_[1] == dates_.front();
            dates_.erase(dates_.begin() + 1);
            isRegular_.erase(isRegular_.begin());
            if (!isRegular_.empty())
                isRegular_.front() = wasEmpty;
        }
    }

    Schedule& schedule_;
    const Calendar& calendar_;
    const DateGeneration::Rule rule_;
    std::vector<Date>& dates_;
    RegularFlags& isRegular_;
    const KeyDates key_;
    Date seed_; ///< The date from which whole tenors are counted.
};

Schedule::Schedule(std::vector<Date> dates) : Schedule(std::move(dates), NullCalendar()) {}

// Takes the dates as they are, without sorting or adjusting. The lookups use a binary search, so
// the caller must pass them in ascending order.
Schedule::Schedule(std::vector<Date> dates, Calendar calendar, BusinessDayConvention convention)
    : calendar_(std::move(calendar)), convention_(convention), terminationDateConvention_(convention),
      dates_(std::move(dates)) {}

// A tenor of length zero turns any rule into `Zero`, which is why a zero tenor passes the check on
// its sign further down.
Schedule::Schedule(Date effectiveDate, Date terminationDate, Period tenor, Calendar calendar,
                   BusinessDayConvention convention, BusinessDayConvention terminationDateConvention,
                   DateGeneration::Rule rule, bool endOfMonth, Date firstDate, Date nextToLastDate)
    : fullInterface_(true), endOfMonth_(endOfMonth), tenor_(tenor), calendar_(std::move(calendar)),
      convention_(convention), terminationDateConvention_(terminationDateConvention),
      rule_(tenor.length() == 0 ? Zero : rule) {
    ZT_REQUIRE(!terminationDate.isNull(), "null termination date");
    if (effectiveDate.isNull()) {
        // A start can be worked out only when dates are generated backward from an end after the
        // evaluation date, with no first date given.
        ZT_REQUIRE(firstDate.isNull() && rule == Backward && evaluationDate() < terminationDate, "null effective date");
        effectiveDate = impliedEffectiveDate(nextToLastDate.isNull() ? terminationDate : nextToLastDate);
    }
    ZT_REQUIRE(effectiveDate < terminationDate, "effective date (" << effectiveDate
                                                                   << ") later than or equal to termination date ("
                                                                   << terminationDate << ")");
    ZT_REQUIRE(tenor.length() >= 0, "non positive tenor (" << tenor << ") not allowed");

    // An inner date equal to its own end asks for no stub, so it is passed on as null.
    Generator(*this, {.effective = effectiveDate,
                      .first = firstDate == effectiveDate ? Date() : firstDate,
                      .nextToLast = nextToLastDate == terminationDate ? Date() : nextToLastDate,
                      .termination = terminationDate})
        .run();
}

Date Schedule::date(Size i) const {
    // Comes first because `size() - 1` wraps when there are no dates; `endDate` relies on this as
    // well.
    ZT_REQUIRE(!empty(), "empty schedule");
    ZT_REQUIRE(i < size(), "date index (" << i << ") must be in [0, " << size() - 1 << "]");
    return dates_[i];
}

Date Schedule::startDate() const {
    return date(0);
}

Date Schedule::endDate() const {
    return date(size() - 1);
}

void Schedule::requireFullInterface() const {
    ZT_REQUIRE(fullInterface_, "full interface not available");
}

Period Schedule::tenor() const {
    requireFullInterface();
    return tenor_;
}

DateGeneration::Rule Schedule::rule() const {
    requireFullInterface();
    return rule_;
}

bool Schedule::endOfMonth() const {
    requireFullInterface();
    return endOfMonth_;
}

bool Schedule::isRegular(Size i) const {
    requireFullInterface();
    ZT_REQUIRE(i >= 1 && i <= isRegular_.size(), "index (" << i << ") must be in [1, " << isRegular_.size() << "]");
    // Periods are numbered from 1: period `i` runs from date `i - 1` to date `i`.
    return isRegular_[i - 1];
}

Schedule::const_iterator Schedule::lowerBound(Date refDate) const {
    return std::ranges::lower_bound(dates_, orEvaluationDate(refDate));
}

// A reference date that is in the schedule is returned itself; `previousDate` gives the one
// strictly before it. Both return a null date when there is none.
Date Schedule::nextDate(Date refDate) const {
    const auto next = lowerBound(refDate);
    return next == end() ? Date() : *next;
}

Date Schedule::previousDate(Date refDate) const {
    const auto next = lowerBound(refDate);
    return next == begin() ? Date() : next[-1];
}

Schedule Schedule::until(Date truncationDate) const {
    // Keeps the start date in the list, so the loop below stops before the list runs empty.
    ZT_REQUIRE(truncationDate > startDate(),
               "truncation date " << truncationDate << " must be later than schedule first date " << startDate());
    Schedule result = *this;
    if (truncationDate >= endDate())
        return result;

    while (result.dates_.back() > truncationDate)
        result.dates_.pop_back();
    result.isRegular_.resize(result.size() - 1);
    // A cut on an existing date ends the schedule on what was an inner date, adjusted by
    // `convention_`. Any other cut becomes a new end, used exactly as given, after an irregular
    // period.
    if (result.dates_.back() == truncationDate) {
        result.terminationDateConvention_ = convention_;
    } else {
        result.dates_.push_back(truncationDate);
        result.isRegular_.push_back(false);
        result.terminationDateConvention_ = Unadjusted;
    }
    return result;
}

std::ostream& operator<<(std::ostream& out, DateGeneration::Rule rule) {
    // In the order of the rules, whose value is the index.
    static constexpr const char* names[] = {"Backward",  "Forward",      "Zero",   "ThirdWednesday",
                                            "Twentieth", "TwentiethIMM", "OldCDS", "CDS"};
    ZT_REQUIRE(rule >= Backward && rule <= CDS, "unknown DateGeneration::Rule (" << Integer{rule} << ")");
    return out << names[rule];
}

MakeSchedule& MakeSchedule::from(Date effectiveDate) {
    effectiveDate_ = effectiveDate;
    return *this;
}

MakeSchedule& MakeSchedule::to(Date terminationDate) {
    terminationDate_ = terminationDate;
    return *this;
}

MakeSchedule& MakeSchedule::withTenor(Period tenor) {
    tenor_ = tenor;
    return *this;
}

// `Once` and `NoFrequency` give a tenor of length zero, and so a schedule of just two dates.
MakeSchedule& MakeSchedule::withFrequency(Frequency frequency) {
    return withTenor(Period(frequency));
}

MakeSchedule& MakeSchedule::withCalendar(Calendar calendar) {
    calendar_ = std::move(calendar);
    return *this;
}

MakeSchedule& MakeSchedule::withConvention(BusinessDayConvention convention) {
    convention_ = convention;
    return *this;
}

MakeSchedule& MakeSchedule::withTerminationDateConvention(BusinessDayConvention convention) {
    terminationDateConvention_ = convention;
    return *this;
}

MakeSchedule& MakeSchedule::withRule(DateGeneration::Rule rule) {
    rule_ = rule;
    return *this;
}

MakeSchedule& MakeSchedule::backwards() {
    return withRule(Backward);
}

MakeSchedule::operator Schedule() const {
    // Stricter than the `Schedule` constructor, which can derive a missing start.
    ZT_REQUIRE(!effectiveDate_.isNull(), "effective date not provided");
    ZT_REQUIRE(!terminationDate_.isNull(), "termination date not provided");
    ZT_REQUIRE(tenor_, "tenor/frequency not provided");
    // Dates move only if a calendar was given, unless a convention says otherwise, and the
    // termination date follows the same choice by default. The end-of-month option is off and no
    // inner dates are passed.
    const BusinessDayConvention convention = convention_.value_or(calendar_.empty() ? Unadjusted : Following);
    return Schedule(effectiveDate_, terminationDate_, *tenor_, calendar_.empty() ? NullCalendar() : calendar_,
                    convention, terminationDateConvention_.value_or(convention), rule_, false);
}

} // namespace Zantor
