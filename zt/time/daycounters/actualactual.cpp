/*
 * Computes year fractions under three rules. `yearFraction` deals with equal, null and reversed
 * dates, so that each rule's `forwardFraction` gets two valid dates, the first strictly earlier.
 * The ISMA rule passes the pieces of a period that overhangs its reference period back through
 * `yearFraction`, and relies there on equal dates giving zero. The implementations hold no state
 * beyond what the base class keeps, so one shared object serves each rule.
 */
#include "zt/time/daycounters/actualactual.hpp"

#include "zt/errors.hpp"

namespace Zantor {

namespace {

/// Leaves only periods that run forward to the three rules.
struct ActualActualImpl : DayCounter::Impl {
    using Impl::Impl;

    Time yearFraction(Date d1, Date d2, Date refStart, Date refEnd) const final {
        // Tested before the null check, so two null dates give zero instead of failing.
        if (d1 == d2)
            return 0.0;
        ZT_REQUIRE(!d1.isNull() && !d2.isNull(), "null date");
        // A reversed pair is swapped and its result negated; the reference period is passed on as
        // it stands.
        return d1 < d2 ? forwardFraction(d1, d2, refStart, refEnd) : -forwardFraction(d2, d1, refStart, refEnd);
    }

    virtual Time forwardFraction(Date d1, Date d2, Date refStart, Date refEnd) const = 0;
};

struct IsdaImpl final : ActualActualImpl {
    IsdaImpl() : ActualActualImpl("Actual/Actual (ISDA)") {}

    Time forwardFraction(Date d1, Date d2, Date, Date) const override {
        const Year y1 = d1.year();
        const Year y2 = d2.year();
        const Integer daysLeftInFirstYear = newYearsDay(y1 + 1) - d1.serialNumber();
        const Integer daysGoneInLastYear = d2.serialNumber() - newYearsDay(y2);
        // Within a single year the middle term is -1 and takes off the full year by which the
        // outer two exceed the days between. From 1 November 2003 to 1 May 2004 the sum is 61/365
        // + 0 + 121/366, about 0.4977.
        return daysLeftInFirstYear / yearLength(y1) + (y2 - y1 - 1) + daysGoneInLastYear / yearLength(y2);
    }

    /// As a serial number, since that of 2200 is no valid date.
    static Integer newYearsDay(Year year) { return Date::yearOffset(year) + 1; }
    static Real yearLength(Year year) { return newYearsDay(year + 1) - newYearsDay(year); }
};

struct AfbImpl final : ActualActualImpl {
    AfbImpl() : ActualActualImpl("Actual/Actual (AFB)") {}

    Time forwardFraction(Date d1, Date d2, Date, Date) const override {
        Integer wholeYears = d2.year() - d1.year();
        // The difference of the year numbers is one too many where the end, moved back by it,
        // falls before `d1`. From 1 November 2003 to 1 May 2004, 1 becomes 0, and the remaining
        // 182 days hold 29 February 2004: 182/366, about 0.4973.
        if (yearsBefore(d2, wholeYears) < d1)
            --wholeYears;
        const Date stubEnd = yearsBefore(d2, wholeYears);
        return wholeYears + (stubEnd - d1) / (holdsLeapDay(d1, stubEnd) ? 366.0 : 365.0);
    }

    /// Counting back from the end of February reaches the 29th where there is one.
    static Date yearsBefore(Date date, Integer years) {
        // Without this, 28 February of a leap year would become the 29th although no year was
        // counted back.
        if (years == 0)
            return date;
        const Date earlier = Date::advance(date, -years, Years);
        const auto [year, month, day] = earlier.yearMonthDay();
        return month == February && day == 28 ? Date::endOfMonth(earlier) : earlier;
    }

    /// For a stretch [start, end) of less than a year.
    static bool holdsLeapDay(Date start, Date end) {
        // So short a stretch touches at most two calendar years, of which no more than one is a
        // leap year.
        const Year year = Date::isLeap(end.year()) ? end.year() : start.year();
        if (!Date::isLeap(year))
            return false;
        const Date leapDay(29, February, year);
        return start <= leapDay && leapDay < end;
    }
};

struct IsmaImpl final : ActualActualImpl {
    IsmaImpl() : ActualActualImpl("Actual/Actual (ISMA)") {}

    Time forwardFraction(Date d1, Date d2, Date refStart, Date refEnd) const override {
        if (refStart.isNull())
            refStart = d1;
        if (refEnd.isNull())
            refEnd = d2;
        ZT_REQUIRE(refEnd > refStart && refEnd > d1,
                   "invalid reference period: date 1: " << d1 << ", date 2: " << d2 << ", reference period start: "
                                                        << refStart << ", reference period end: " << refEnd);

        // Rounds to whole months: 181 days give 6, while 15 days or fewer give 0. Where neither
        // reference date was given, the days cancel in the last line and the result is `months /
        // 12.0`.
        const auto months = static_cast<Integer>((refEnd - refStart) * 12.0 / 365.0 + 0.5);
        // A reference period of one year yields 12 months, so the recursion does not enter this
        // branch again.
        if (months == 0)
            return forwardFraction(d1, d2, d1, Date::advance(d1, 1, Years));
        if (d2 > refEnd)
            return longLastPeriod(d1, d2, refStart, refEnd, months);
        if (d1 < refStart)
            return longFirstPeriod(d1, d2, refStart, refEnd, months);
        return (d2 - d1) * (months / 12.0) / (refEnd - refStart);
    }

    /// The days before the reference period are measured against the notional periods that precede it.
    Time longFirstPeriod(Date d1, Date d2, Date refStart, Date refEnd, Integer months) const {
        // From 15 August 2002 to 15 July 2003, with a reference period from 15 January 2003, the
        // notional period starts on 15 July 2002: 153/184 of a half year plus a full half year,
        // about 0.9158. A still earlier `d1` recurses one period further back.
        const Date previousStart = Date::advance(refStart, -months, Months);
        if (d2 <= refStart)
            return yearFraction(d1, d2, previousStart, refStart);
        return yearFraction(d1, refStart, previousStart, refStart) + yearFraction(refStart, d2, refStart, refEnd);
    }

    /// The days after the reference period are measured against the notional periods that follow it.
    Time longLastPeriod(Date d1, Date d2, Date refStart, Date refEnd, Integer months) const {
        // A period may overhang the reference period at one end only.
        ZT_REQUIRE(refStart <= d1, "invalid dates: d1 < refPeriodStart < refPeriodEnd < d2");
        Time sum = yearFraction(d1, refEnd, refStart, refEnd);
        Date start = refEnd;
        // Each end is counted from `refEnd` rather than from the end before, so a day cut off by a
        // short month is not lost for later periods. If `d2` falls exactly on an end, the next
        // round adds zero.
        for (Integer offset = months;; offset += months) {
            const Date end = Date::advance(refEnd, offset, Months);
            if (d2 < end)
                return sum + yearFraction(start, d2, start, end);
            sum += months / 12.0;
            start = end;
        }
    }
};

} // namespace

ActualActual::ActualActual(Convention convention) : DayCounter(implementation(convention)) {}

boost::shared_ptr<const DayCounter::Impl> ActualActual::implementation(Convention convention) {
    switch (convention) {
    case ISMA:
    case Bond: return shared<IsmaImpl>();
    case ISDA:
    case Historical:
    case Actual365: return shared<IsdaImpl>();
    case AFB:
    case Euro: return shared<AfbImpl>();
    }
    ZT_FAIL("unknown act/act convention");
}

} // namespace Zantor
