#pragma once

#include "zt/time/date.hpp"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Zantor {

/// How a date that is no business day moves. The modified forms turn round rather than leave the month.
enum BusinessDayConvention : Integer { Following, ModifiedFollowing, Preceding, ModifiedPreceding, Unadjusted };

/// Which days are business days. Copies share their holidays, edits included, and so do all calendars of one market.
/// A default-constructed calendar is empty and fails when asked; so does asking about the null date.
class Calendar {
public:
    class Impl;

    Calendar() = default;

    bool empty() const { return !impl_; }
    std::string name() const;

    bool isBusinessDay(Date date) const;
    bool isHoliday(Date date) const { return !isBusinessDay(date); }
    bool isWeekend(Weekday weekday) const;
    /// Whether no business day of its month follows `date`.
    bool isEndOfMonth(Date date) const;
    /// The last business day of the month of `date`.
    Date endOfMonth(Date date) const;

    Date adjust(Date date, BusinessDayConvention convention = Following) const;

    /// `Days` are business days, and ignore the convention unless `n` is 0. With `endOfMonth`, a move by months or
    /// years from the end of a month reaches the last business day of a month.
    Date advance(Date date, std::int64_t n, TimeUnit unit, BusinessDayConvention convention = Following,
                 bool endOfMonth = false) const;
    Date advance(Date date, Period period, BusinessDayConvention convention = Following,
                 bool endOfMonth = false) const {
        return advance(date, period.length(), period.units(), convention, endOfMonth);
    }

    /// Negative when `to` is the earlier date, and 0 for equal dates whatever the flags. `includeFirst` is about
    /// `from` and `includeLast` about `to`.
    Integer businessDaysBetween(Date from, Date to, bool includeFirst = true, bool includeLast = false) const;

    /// An edit reaches everything that shares this calendar's holidays. It then notifies what observes the evaluation
    /// date, as setting the same date again does: what is counted from today is counted again on the calendar as it
    /// is now.
    void addHoliday(Date date);
    void removeHoliday(Date date);

    /// The holiday edits of all calendars so far: an object that keeps dates worked out from a calendar for as long as
    /// the evaluation date stays works them out again when this count has moved too.
    static std::uint64_t editCount() { return editsSoFar_; }

    /// The holidays from `from` to `to`, both included; `from` must be the earlier.
    static std::vector<Date> holidayList(const Calendar& calendar, Date from, Date to, bool includeWeekEnds = false);

    /// By name.
    friend bool operator==(const Calendar& a, const Calendar& b);

protected:
    explicit Calendar(boost::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

private:
    Impl& impl() const {
        if (!impl_)
            failEmpty();
        return *impl_;
    }
    [[noreturn]] static void failEmpty();
    /// Counts an edit, and notifies what observes the evaluation date.
    static void afterEdit();

    boost::shared_ptr<Impl> impl_;
    static inline std::uint64_t editsSoFar_ = 0;
};

std::ostream& operator<<(std::ostream& out, const Calendar& calendar);
std::ostream& operator<<(std::ostream& out, BusinessDayConvention convention);

} // namespace Zantor
