#pragma once

#include "zt/time/date.hpp"

#include <array>
#include <initializer_list>
#include <vector>

/// The vocabulary of the holiday tables.
namespace Zantor::Holidays {

Date westernEasterMonday(Year year);
/// Easter Monday of the Julian calendar, as a Gregorian date.
Date orthodoxEasterMonday(Year year);

class WeekdaySet {
public:
    constexpr WeekdaySet(std::initializer_list<Weekday> weekdays) {
        for (const Weekday weekday : weekdays)
            bits_ |= 1u << weekday;
    }

    constexpr bool contains(Weekday weekday) const {
        return weekday >= Sunday && weekday <= Saturday && (bits_ >> weekday & 1u);
    }

private:
    Natural bits_ = 0;
};

/// Consecutive days of a year, both ends included.
struct DayRange {
    constexpr DayRange(Day day, Month month) : DayRange(day, month, day, month) {}
    constexpr DayRange(Day first, Day last, Month month) : DayRange(first, month, last, month) {}
    constexpr DayRange(Day first, Month firstsMonth, Day last, Month lastsMonth)
        : firstDay(first), firstMonth(firstsMonth), lastDay(last), lastMonth(lastsMonth) {}

    Day firstDay;
    Month firstMonth;
    Day lastDay;
    Month lastMonth;
};

/// By how many days a holiday that falls on a Saturday or a Sunday moves.
struct Observance {
    Integer fromSaturday = 0;
    Integer fromSunday = 0;
};

inline constexpr Observance sundayToMonday{0, 1};
inline constexpr Observance weekendToMonday{2, 1};
inline constexpr Observance weekendToNearestDay{-1, 1};
inline constexpr Observance saturdayToFriday{-1, 0};
inline constexpr Observance weekendToFriday{-1, -2};
/// For two holidays in a row, which between them take the Monday and the Tuesday.
inline constexpr Observance weekendTwoDaysOn{2, 2};

/// One row of a holiday table: days of the year, narrowed or moved by the chained calls.
class HolidayRule {
    // Defined before its callers, which clang 14 needs in order to evaluate them as constants.
    template <class T>
    constexpr HolidayRule with(T HolidayRule::*field, T value) const {
        HolidayRule rule = *this;
        rule.*field = value;
        return rule;
    }

public:
    /// Gives a year's holiday, or the null date if it has none.
    using Formula = Date (*)(Year);

    constexpr explicit HolidayRule(DayRange days) : days_(days) {}
    constexpr explicit HolidayRule(Formula formula, Integer offset = 0) : formula_(formula), offset_(offset) {}

    /// Only those of the days that are one of these weekdays.
    constexpr HolidayRule on(WeekdaySet weekdays) const { return with(&HolidayRule::weekdays_, weekdays); }
    constexpr HolidayRule moved(Observance observance) const { return with(&HolidayRule::observance_, observance); }

    /// Both bounds are included.
    constexpr HolidayRule from(Year year) const { return with(&HolidayRule::firstYear_, year); }
    constexpr HolidayRule until(Year year) const { return with(&HolidayRule::lastYear_, year); }
    constexpr HolidayRule inYearsDivisibleBy(Integer n) const { return with(&HolidayRule::yearDivisor_, n); }
    constexpr HolidayRule in(std::array<Year, 3> years) const { return with(&HolidayRule::onlyYears_, years); }
    constexpr HolidayRule except(std::array<Year, 3> years) const { return with(&HolidayRule::exceptYears_, years); }

    /// Adds this rule's holidays of `year` to `holidays`.
    void collect(Year year, std::vector<Date>& holidays) const;

private:
    bool isInForce(Year year) const;
    void collect(Date date, std::vector<Date>& holidays) const;

    DayRange days_{1, January}; ///< Unless there is a formula.
    Formula formula_ = nullptr;
    Integer offset_ = 0;
    WeekdaySet weekdays_{Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday};
    Observance observance_;
    Year firstYear_ = Date::minYear;
    Year lastYear_ = Date::maxYear;
    Integer yearDivisor_ = 1;
    std::array<Year, 3> onlyYears_{}; ///< Padded with zeros; all zeros is no restriction.
    std::array<Year, 3> exceptYears_{};
};

constexpr HolidayRule fixed(Day day, Month month) {
    return HolidayRule({day, month});
}

constexpr HolidayRule days(Day first, Day last, Month month) {
    return HolidayRule({first, last, month});
}

/// The first such weekday on or after a day of the month.
constexpr HolidayRule firstFrom(Day day, Month month, Weekday weekday) {
    return days(day, day + 6, month).on({weekday});
}

/// `nth(3, Monday, January)` is the third Monday of January.
constexpr HolidayRule nth(Integer n, Weekday weekday, Month month) {
    return firstFrom(7 * n - 6, month, weekday);
}

/// In days from Western Easter Sunday.
constexpr HolidayRule easter(Integer offset) {
    return HolidayRule(westernEasterMonday, offset - 1);
}

/// In days from Orthodox Easter Sunday.
constexpr HolidayRule orthodoxEaster(Integer offset) {
    return HolidayRule(orthodoxEasterMonday, offset - 1);
}

inline constexpr HolidayRule newYearsDay = fixed(1, January);
inline constexpr HolidayRule epiphany = fixed(6, January);
inline constexpr HolidayRule holyThursday = easter(-3);
inline constexpr HolidayRule goodFriday = easter(-2);
inline constexpr HolidayRule easterMonday = easter(1);
inline constexpr HolidayRule ascensionDay = easter(39);
inline constexpr HolidayRule whitMonday = easter(50);
inline constexpr HolidayRule corpusChristi = easter(60);
inline constexpr HolidayRule mayDay = fixed(1, May);
inline constexpr HolidayRule lastMondayOfMay = firstFrom(25, May, Monday);
inline constexpr HolidayRule assumption = fixed(15, August);
inline constexpr HolidayRule allSaintsDay = fixed(1, November);
inline constexpr HolidayRule christmasEve = fixed(24, December);
inline constexpr HolidayRule christmas = fixed(25, December);
inline constexpr HolidayRule boxingDay = fixed(26, December);
inline constexpr HolidayRule newYearsEve = fixed(31, December);

} // namespace Zantor::Holidays
