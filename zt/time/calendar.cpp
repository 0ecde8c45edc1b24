/*
 * Answers date questions from masks of 64 days in which a set bit is a business day. Searches and
 * counts ask the shared `Impl` for the mask of each block that they cross; the rule and the user's
 * edits are already joined there. `adjust` and `advance` by days rest on one search, the month-end
 * test and the count between dates on one count. An edit changes the shared masks first, and
 * notifies what depends on the evaluation date only if the day really changed.
 */
#include "zt/time/calendar.hpp"

#include "zt/errors.hpp"
#include "zt/settings.hpp"
#include "zt/time/calendarimpl.hpp"

#include <algorithm>
#include <bit>

namespace Zantor {

namespace {

void requireDate(Date date) {
    ZT_REQUIRE(!date.isNull(), "null date");
}

/// The `count`-th business day from `from`, or from the day after it in the direction of `step` (1 or −1) where
/// `fromNext`; the first day looked at counts. Where the search leaves the span of dates, the failure is a move of
/// `from` by `length` days, as it was asked.
Date findBusinessDay(const Calendar::Impl& calendar, Date from, bool fromNext, Integer step, std::int64_t count,
                     std::int64_t length) {
    try {
        for (Date date = fromNext ? from + step : from;;) {
            const Integer block = blockOf(date);
            // Fetched once for each block entered, so that the inner loop only tests bits.
            const DayMask open = calendar.businessDays(block);
            for (; blockOf(date) == block; date = date + step)
                if ((open & bitOf(date)) && --count == 0)
                    return date;
        }
    } catch (const OutsideTheDates& e) {
        // The step that left the dates may be far from `from`; the new failure names the whole
        // move instead, with the signed length.
        throw DateOutOfRange(e.what(), from, length, Days);
    }
}

/// Both ends included.
Integer countBusinessDays(const Calendar::Impl& calendar, Date first, Date last) {
    // Serial numbers 130 and 133 are bits 2 and 5 of block 2: one mask keeps bits 2 and up, the
    // other bits 5 and down, and together they leave four days.
    const DayMask fromFirst = ~(bitOf(first) - 1);
    const DayMask untilLast = bitOf(last) | (bitOf(last) - 1);
    Integer count = 0;
    for (Integer block = blockOf(first); block <= blockOf(last); ++block)
        count += std::popcount(calendar.businessDays(block) & (block == blockOf(first) ? fromFirst : allDays) &
                               (block == blockOf(last) ? untilLast : allDays));
    return count;
}

} // namespace

void Calendar::failEmpty() {
    ZT_FAIL("empty calendar: no implementation provided");
}

void Calendar::Impl::setBusinessDay(Date date, bool isBusinessDay) {
    requireDate(date);
    const DayMask day = bitOf(date);
    // The rule alone, since `businessDays` would mix in the edit that is being replaced.
    const bool isBusinessDayByRule = businessDaysByRule(blockOf(date)) & day;

    Edits& edits = edits_[blockOf(date)];
    (isBusinessDay ? edits.addedHolidays : edits.removedHolidays) &= ~day;
    if (isBusinessDay != isBusinessDayByRule)
        (isBusinessDay ? edits.removedHolidays : edits.addedHolidays) |= day;
    // Adding a holiday and then removing it leaves no bits, and the entry must go too:
    // `businessDays` skips the lookup only while the map is empty.
    if (!edits.addedHolidays && !edits.removedHolidays)
        edits_.erase(blockOf(date));
}

DayMask Calendar::Impl::edited(DayMask days, Integer block) const {
    const auto found = edits_.find(block);
    return found == edits_.end() ? days : (days | found->second.removedHolidays) & ~found->second.addedHolidays;
}

std::string Calendar::name() const {
    return impl().name();
}

bool Calendar::isBusinessDay(Date date) const {
    requireDate(date);
    return impl().businessDays(blockOf(date)) & bitOf(date);
}

bool Calendar::isWeekend(Weekday weekday) const {
    return impl().isWeekend(weekday);
}

// True of holidays as well: if a month ends on Sunday the 30th and weekends are closed, Friday the
// 28th and both days after it qualify.
bool Calendar::isEndOfMonth(Date date) const {
    requireDate(date);
    // Counted within the month, so that the last day of the range needs no day after it.
    const Date monthEnd = Date::endOfMonth(date);
    return date == monthEnd || countBusinessDays(impl(), date + 1, monthEnd) == 0;
}

Date Calendar::endOfMonth(Date date) const {
    return adjust(Date::endOfMonth(date), Preceding);
}

Date Calendar::adjust(Date date, BusinessDayConvention convention) const {
    requireDate(date);
    if (convention == Unadjusted)
        return date;
    ZT_REQUIRE(convention >= Following && convention <= ModifiedPreceding, "unknown business-day convention");

    const Integer step = convention == Following || convention == ModifiedFollowing ? 1 : -1;
    const bool staysInMonth = convention == ModifiedFollowing || convention == ModifiedPreceding;
    const Date moved = findBusinessDay(impl(), date, false, step, 1, 0);
    // Searches back from the original date: Saturday the 31st first reaches Monday the 2nd, in
    // another month, and so ends on Friday the 30th.
    if (staysInMonth && moved != date && moved.month() != date.month())
        return findBusinessDay(impl(), date, false, -step, 1, 0);
    return moved;
}

Date Calendar::advance(Date date, std::int64_t n, TimeUnit unit, BusinessDayConvention convention,
                       bool endOfMonth) const {
    requireDate(date);
    if (n == 0)
        return adjust(date, convention);
    if (unit == Days) {
        const Integer step = n > 0 ? 1 : -1;
        // The start never counts, so one day on from a Friday or from the Saturday after it is the
        // same Monday. `n * step` is the size of `n`.
        return findBusinessDay(impl(), date, true, step, n * step, n);
    }
    const Date moved = Date::advance(date, n, unit);
    // The start decides, before the move: from 28 February, if no business day follows in that
    // month, one month on is the last business day of March, and `convention` plays no part.
    if (endOfMonth && unit != Weeks && isEndOfMonth(date))
        return this->endOfMonth(moved);
    return adjust(moved, convention);
}

Integer Calendar::businessDaysBetween(Date from, Date to, bool includeFirst, bool includeLast) const {
    if (from == to)
        return 0;
    const auto [earlier, later] = std::minmax(from, to);
    requireDate(earlier);
    // The count includes both ends, and an end left out is subtracted only if it was counted:
    // Monday to Friday, all open, gives 5 − 1 = 4 by default.
    const Integer count = countBusinessDays(impl(), earlier, later) - (!includeFirst && isBusinessDay(from)) -
                          (!includeLast && isBusinessDay(to));
    return from < to ? count : -count;
}

void Calendar::afterEdit() {
    // Counted before the notification, so that an observer that recalculates at once already sees
    // the new count.
    ++editsSoFar_;
    Settings::EvaluationDate& today = Settings::instance().evaluationDate();
    today = today.value();
}

void Calendar::addHoliday(Date date) {
    // An edit that leaves the day as it was changes nothing counted from it.
    const bool wasBusinessDay = isBusinessDay(date);
    impl().setBusinessDay(date, false);
    if (wasBusinessDay)
        afterEdit();
}

void Calendar::removeHoliday(Date date) {
    const bool wasBusinessDay = isBusinessDay(date);
    impl().setBusinessDay(date, true);
    if (!wasBusinessDay)
        afterEdit();
}

std::vector<Date> Calendar::holidayList(const Calendar& calendar, Date from, Date to, bool includeWeekEnds) {
    ZT_REQUIRE(from < to, "'from' date (" << from << ") must be earlier than 'to' date (" << to << ")");
    requireDate(from);
    std::vector<Date> holidays;
    // Runs on serial numbers, so that no date after `to` is ever made.
    for (Integer serial = from.serialNumber(); serial <= to.serialNumber(); ++serial) {
        const Date date(serial);
        if (calendar.isHoliday(date) && (includeWeekEnds || !calendar.isWeekend(date.weekday())))
            holidays.push_back(date);
    }
    return holidays;
}

bool operator==(const Calendar& a, const Calendar& b) {
    // Two empty calendars are equal through their null pointers. The tests for emptiness come
    // before `name`, which fails on an empty calendar.
    return a.impl_ == b.impl_ || (!a.empty() && !b.empty() && a.name() == b.name());
}

std::ostream& operator<<(std::ostream& out, const Calendar& calendar) {
    return out << calendar.name();
}

std::ostream& operator<<(std::ostream& out, BusinessDayConvention convention) {
    switch (convention) {
    case Following: return out << "Following";
    case ModifiedFollowing: return out << "Modified Following";
    case Preceding: return out << "Preceding";
    case ModifiedPreceding: return out << "Modified Preceding";
    case Unadjusted: return out << "Unadjusted";
    }
    ZT_FAIL("unknown BusinessDayConvention (" << Integer{convention} << ")");
}

} // namespace Zantor
