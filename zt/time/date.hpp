#pragma once

#include "zt/errors.hpp"
#include "zt/time/period.hpp"
#include "zt/types.hpp"

#include <compare>
#include <iosfwd>
#include <string>
#include <utility>

namespace Zantor {

using Day = Integer;
using Year = Integer;

enum Month : Integer {
    January = 1,
    February,
    March,
    April,
    May,
    June,
    July,
    August,
    September,
    October,
    November,
    December
};

enum Weekday : Integer { Sunday = 1, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

struct YearMonthDay {
    Year year;
    Month month;
    Day day;
};

/// A day from 1 January 1901 to 31 December 2199, held as Excel's serial number, or the null date (serial 0), which
/// comes before all others. Whatever would leave that range fails and changes nothing.
class Date {
public:
    static constexpr Integer minSerial = 367;
    static constexpr Integer maxSerial = 109574;
    static constexpr Year minYear = 1901;
    static constexpr Year maxYear = 2199;

    constexpr Date() = default;
    constexpr explicit Date(std::int64_t serial) : serial_(static_cast<Integer>(serial)) { checkSerialNumber(serial); }
    Date(Day day, Month month, Year year);

    constexpr bool isNull() const { return serial_ == 0; }
    constexpr Integer serialNumber() const { return serial_; }
    constexpr Weekday weekday() const { return static_cast<Weekday>((serial_ + 6) % 7 + 1); }

    /// All three for the price of one. This and the four queries below fail for the null date.
    YearMonthDay yearMonthDay() const;
    Year year() const { return yearMonthDay().year; }
    Month month() const { return yearMonthDay().month; }
    Day dayOfMonth() const { return yearMonthDay().day; }
    /// 1 January is 1.
    Day dayOfYear() const;

    friend constexpr auto operator<=>(Date, Date) = default;

    /// A move past the span of dates fails with `DateOutOfRange`, as `advance` does.
    friend constexpr Date operator+(Date date, std::int64_t days) { return date.movedBy(days); }
    friend constexpr Date operator-(Date date, std::int64_t days) { return date.movedBy(-days); }
    friend Date operator+(Date date, Period period) { return advance(date, period.length(), period.units()); }
    friend Date operator-(Date date, Period period) {
        return advance(date, -std::int64_t{period.length()}, period.units());
    }
    /// In days.
    friend constexpr Integer operator-(Date later, Date earlier) { return later.serial_ - earlier.serial_; }

    Date& operator+=(std::int64_t days) { return *this = *this + days; }
    Date& operator-=(std::int64_t days) { return *this = *this - days; }
    Date& operator+=(Period period) { return *this = *this + period; }
    Date& operator-=(Period period) { return *this = *this - period; }
    Date& operator++() { return *this += 1; }
    Date& operator--() { return *this -= 1; }
    Date operator++(int) {
        const Date before = *this;
        ++*this;
        return before;
    }
    Date operator--(int) {
        const Date before = *this;
        --*this;
        return before;
    }

    static constexpr Date minDate() { return Date(minSerial); }
    static constexpr Date maxDate() { return Date(maxSerial); }
    /// In the machine's time zone; null if the clock cannot be read.
    static Date todaysDate();

    /// A move by months or years keeps the day of the month, cut to the length of the month that it reaches. A move
    /// past the span of dates fails with `DateOutOfRange`.
    static Date advance(Date date, std::int64_t n, TimeUnit units);
    static Date endOfMonth(Date date);
    static bool isEndOfMonth(Date date);
    /// The first such weekday on or after `date`.
    static Date nextWeekday(Date date, Weekday weekday);
    /// `n` counts from 1; fails if the month has no such day.
    static Date nthWeekday(Size n, Weekday weekday, Month month, Year year);

    /// For 1900 to 2200. As in Excel, 1900 counts as a leap year.
    static bool isLeap(Year year);
    static Day monthLength(Month month, bool leapYear);
    /// The days of the year before the first of `month`.
    static Day monthOffset(Month month, bool leapYear);
    /// The serial number of the day before 1 January of `year`, for 1900 to 2200.
    static Integer yearOffset(Year year);

    static constexpr void checkSerialNumber(std::int64_t serial) {
        if (serial < minSerial || serial > maxSerial) [[unlikely]]
            failSerialNumber(static_cast<Real>(serial));
    }
    /// The failure of `checkSerialNumber`, also for numbers that no integer can hold.
    [[noreturn]] static void failSerialNumber(Real serial);

private:
    constexpr Date movedBy(std::int64_t days) const {
        const std::int64_t serial = serial_ + days;
        if (serial < minSerial || serial > maxSerial) [[unlikely]]
            failMove(*this, days);
        return Date(serial);
    }
    [[noreturn]] static void failMove(Date from, std::int64_t days);

    Integer serial_ = 0;
};

/// The failure of a move that reaches `year`, outside the span of dates: "year 2200 out of bounds. It must be in
/// [1901,2199]".
std::string yearOutOfBounds(std::int64_t year);

/// A date outside the span of dates, from 1 January 1901 to 31 December 2199: a serial number or a year out of it.
class OutsideTheDates : public Error {
public:
    using Error::Error;
};

/// A date moved by `length` `units` (negative: back) past the span of dates. Its text says which bound the move
/// passes, as the date's own failure does.
class DateOutOfRange : public OutsideTheDates {
public:
    DateOutOfRange(const std::string& text, Date from, std::int64_t length, TimeUnit units)
        : OutsideTheDates(text), from_(from), length_(length), units_(units) {}

    Date from() const { return from_; }
    std::int64_t length() const { return length_; }
    TimeUnit units() const { return units_; }
    /// Whether the move is by `period`, forward or back: 1Y is 12M, 1W is 7D.
    bool isBy(Period period) const;

private:
    Date from_;
    std::int64_t length_;
    TimeUnit units_;
};

/// A date on the wrong side of another that it must precede, such as an issue date on or after the maturity date.
/// `bound` is the other date, which the date may equal or not as the rule says, and `boundName` says what it is, "the
/// maturity date".
class DateNotBefore : public Error {
public:
    DateNotBefore(const std::string& text, Date date, Date bound, std::string boundName)
        : Error(text), date_(date), bound_(bound), boundName_(std::move(boundName)) {}

    Date date() const { return date_; }
    Date bound() const { return bound_; }
    const std::string& boundName() const { return boundName_; }

private:
    Date date_, bound_;
    std::string boundName_;
};

/// The long form, "May 5th, 2014", or "null date".
std::ostream& operator<<(std::ostream& out, Date date);
std::ostream& operator<<(std::ostream& out, Month month);
std::ostream& operator<<(std::ostream& out, Weekday weekday);

namespace detail {

struct iso_date_holder {
    Date date;
};
std::ostream& operator<<(std::ostream& out, iso_date_holder holder);

} // namespace detail

/// Streams as "2014-05-05", or "null date".
inline detail::iso_date_holder asIsoDate(Date date) {
    return {date};
}

} // namespace Zantor
