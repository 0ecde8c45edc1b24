#include "zt/time/date.hpp"

#include "zt/errors.hpp"
#include "zt/utilities/formatters.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <ctime>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>

namespace Zantor {

namespace {

constexpr Year firstTabledYear = 1900;
constexpr Year lastTabledYear = 2200;

constexpr bool hasLeapDay(Year year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0 || year == 1900);
}

constexpr auto yearOffsets = [] {
    std::array<Integer, lastTabledYear - firstTabledYear + 1> offsets{};
    for (Size i = 1; i < offsets.size(); ++i)
        offsets[i] = offsets[i - 1] + (hasLeapDay(firstTabledYear + static_cast<Year>(i) - 1) ? 366 : 365);
    return offsets;
}();

constexpr Day monthOffsets[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                     {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};

constexpr const char* monthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
constexpr const char* weekdayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

Year yearOf(Date date) {
    ZT_REQUIRE(!date.isNull(), "null date");
    // Three centuries hold fewer than 365 leap days, so the estimate is at most one year late.
    const Integer estimate = date.serialNumber() / 365;
    return firstTabledYear + estimate - (date.serialNumber() <= yearOffsets[estimate]);
}

/// The text of the failure of a serial number, also of one that no integer can hold.
std::string serialNumberText(Real serial) {
    char digits[32];
    const char* end = std::to_chars(digits, std::end(digits), serial, std::chars_format::general, 15).ptr;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "Date's serial number (" << std::string_view(digits, end) << ") outside allowed range [" << Date::minSerial
         << "-" << Date::maxSerial << "], i.e. [" << Date::minDate() << "-" << Date::maxDate() << "]";
    return std::move(text).str();
}

/// The year of the day of serial number `serial`, in the Gregorian calendar also beyond the span of dates, as Excel
/// numbers days: from 1 on 1 January 1900, counting a 29 February 1900, so that from 1 March 1900 the serial is the
/// count of days from 30 December 1899. Counted from 1 March 2000, a year runs from March to February and every 400
/// years, 146097 days, repeat: within such a cycle a year is 365 days and a day for each fourth year, less one for each
/// hundredth but the four-hundredth.
std::int64_t yearOfSerial(std::int64_t serial) {
    constexpr std::int64_t firstOfMarch2000 = 36586, daysOfCycle = 146097;
    const std::int64_t day = serial - firstOfMarch2000 + (serial <= 60 ? 1 : 0);
    const std::int64_t cycle = (day >= 0 ? day : day - (daysOfCycle - 1)) / daysOfCycle;
    const std::int64_t dayOfCycle = day - cycle * daysOfCycle;
    const std::int64_t yearOfCycle =
        (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / (daysOfCycle - 1)) / 365;
    const std::int64_t dayOfYear = dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);
    // March to December are the first 306 days; January and February belong to the next year.
    return 2000 + 400 * cycle + yearOfCycle + (dayOfYear >= 306 ? 1 : 0);
}

/// `months` are `length` `units`, the move as it was asked.
Date addMonths(Date date, std::int64_t months, std::int64_t length, TimeUnit units) {
    const auto [year, month, day] = date.yearMonthDay();
    const std::int64_t monthCount = 12 * year + (month - 1) + months;
    const std::int64_t newYear = monthCount / 12 - (monthCount % 12 < 0);
    if (newYear < Date::minYear || newYear > Date::maxYear) [[unlikely]]
        throw DateOutOfRange(yearOutOfBounds(newYear), date, length, units);
    const auto y = static_cast<Year>(newYear);
    const auto m = static_cast<Month>(monthCount % 12 + 1);
    return Date(std::min(day, Date::monthLength(m, hasLeapDay(y))), m, y);
}

} // namespace

Date::Date(Day day, Month month, Year year) {
    if (year < minYear || year > maxYear) [[unlikely]]
        throw OutsideTheDates("year " + std::to_string(year) + " out of bound. It must be in [1901,2199]");
    ZT_REQUIRE(month >= January && month <= December,
               "month " << Integer{month} << " outside January-December range [1,12]");
    const bool leap = hasLeapDay(year);
    const Day length = monthLength(month, leap);
    ZT_REQUIRE(day >= 1 && day <= length,
               "day outside month (" << Integer{month} << ") day-range [1," << length << "]");
    serial_ = yearOffset(year) + monthOffset(month, leap) + day;
}

YearMonthDay Date::yearMonthDay() const {
    const Year year = yearOf(*this);
    const Day day = serial_ - yearOffset(year);
    const auto& offsets = monthOffsets[hasLeapDay(year)];
    // Months of 32 days would give this month or the one before it.
    Integer month = day / 32 + 1;
    month += day > offsets[month];
    return {year, static_cast<Month>(month), day - offsets[month - 1]};
}

Day Date::dayOfYear() const {
    return serial_ - yearOffset(yearOf(*this));
}

Date Date::todaysDate() {
    // While no evaluation date is set every cash flow asks, and converting to local time is slow.
    static std::time_t convertedAt = -1;
    static Date today;

    const std::time_t now = std::time(nullptr);
    if (now != convertedAt) {
        const std::tm* local = now == -1 ? nullptr : std::localtime(&now);
        today = local ? Date(local->tm_mday, static_cast<Month>(local->tm_mon + 1), local->tm_year + 1900) : Date();
        convertedAt = now;
    }
    return today;
}

Date Date::advance(Date date, std::int64_t n, TimeUnit units) {
    switch (units) {
    case Days:
    case Weeks: {
        const std::int64_t serial = date.serial_ + (units == Weeks ? 7 * n : n);
        if (serial < minSerial || serial > maxSerial) [[unlikely]]
            throw DateOutOfRange(yearOutOfBounds(yearOfSerial(serial)), date, n, units);
        return Date(serial);
    }
    case Months: return addMonths(date, n, n, units);
    case Years: return addMonths(date, 12 * n, n, units);
    }
    ZT_FAIL("undefined time units");
}

bool DateOutOfRange::isBy(Period period) const {
    const auto inSmallest = [](std::int64_t length, TimeUnit units) {
        return units == Weeks ? 7 * length : units == Years ? 12 * length : length;
    };
    const bool ofDays = units_ == Days || units_ == Weeks;
    if (ofDays != (period.units() == Days || period.units() == Weeks))
        return false;
    const std::int64_t moved = inSmallest(length_, units_), given = inSmallest(period.length(), period.units());
    return moved == given || moved == -given;
}

Date Date::endOfMonth(Date date) {
    const auto [year, month, day] = date.yearMonthDay();
    return date + (monthLength(month, hasLeapDay(year)) - day);
}

bool Date::isEndOfMonth(Date date) {
    return date == endOfMonth(date);
}

Date Date::nextWeekday(Date date, Weekday weekday) {
    return date + (weekday - date.weekday() + 7) % 7;
}

Date Date::nthWeekday(Size n, Weekday weekday, Month month, Year year) {
    ZT_REQUIRE(n > 0, "zeroth day of week in a given (month, year) is undefined");
    ZT_REQUIRE(n <= 5, "no more than 5 weekday in a given (month, year)");
    const Date firstOfMonth(1, month, year);
    const Day firstSuchDay = 1 + (nextWeekday(firstOfMonth, weekday) - firstOfMonth);
    return Date(firstSuchDay + 7 * static_cast<Day>(n - 1), month, year);
}

bool Date::isLeap(Year year) {
    ZT_REQUIRE(year >= firstTabledYear && year <= lastTabledYear,
               "year outside valid range: " << year << " is not from " << firstTabledYear << " to " << lastTabledYear);
    return hasLeapDay(year);
}

Day Date::monthLength(Month month, bool leapYear) {
    return monthOffsets[leapYear][month] - monthOffsets[leapYear][month - 1];
}

Day Date::monthOffset(Month month, bool leapYear) {
    return monthOffsets[leapYear][month - 1];
}

Integer Date::yearOffset(Year year) {
    return yearOffsets[year - firstTabledYear];
}

void Date::failSerialNumber(Real serial) {
    throw OutsideTheDates(serialNumberText(serial));
}

void Date::failMove(Date from, std::int64_t days) {
    throw DateOutOfRange(yearOutOfBounds(yearOfSerial(from.serial_ + days)), from, days, Days);
}

std::string yearOutOfBounds(std::int64_t year) {
    return "year " + std::to_string(year) + " out of bounds. It must be in [1901,2199]";
}

std::ostream& operator<<(std::ostream& out, Date date) {
    if (date.isNull())
        return out << "null date";
    const auto [year, month, day] = date.yearMonthDay();
    return out << month << ' ' << asOrdinal(day) << ", " << year;
}

std::ostream& operator<<(std::ostream& out, Month month) {
    ZT_REQUIRE(month >= January && month <= December, "unknown month (" << Integer{month} << ")");
    return out << monthNames[month - January];
}

std::ostream& operator<<(std::ostream& out, Weekday weekday) {
    ZT_REQUIRE(weekday >= Sunday && weekday <= Saturday, "unknown weekday");
    return out << weekdayNames[weekday - Sunday];
}

std::ostream& detail::operator<<(std::ostream& out, iso_date_holder holder) {
    if (holder.date.isNull())
        return out << holder.date;
    const auto [year, month, day] = holder.date.yearMonthDay();
    return out << year << '-' << month / 10 << month % 10 << '-' << day / 10 << day % 10;
}

} // namespace Zantor
