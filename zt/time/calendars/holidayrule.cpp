/*
 * Turns one row of a holiday table into dates for a given year. A rule in force takes its
 * candidates from an Easter formula or a span of days, and each passes the weekday filter before
 * any weekend shift. Results are appended unsorted and may repeat dates already there.
 */
#include "zt/time/calendars/holidayrule.hpp"

#include <algorithm>

namespace Zantor::Holidays {

// Both computi find the days from 21 March to the paschal full moon, and from the day after it to the next Sunday.

Date westernEasterMonday(Year year) {
    // The anonymous Gregorian algorithm.
    const Integer golden = year % 19;
    const Integer century = year / 100;
    const Integer yearOfCentury = year % 100;
    const Integer lunarCorrection = (century - (century + 8) / 25 + 1) / 3;
    const Integer toFullMoon = (19 * golden + century - century / 4 - lunarCorrection + 15) % 30;
    const Integer toSunday = (32 + 2 * (century % 4) + 2 * (yearOfCentury / 4) - toFullMoon - yearOfCentury % 4) % 7;
    const Integer weeksTooLate = (golden + 11 * toFullMoon + 22 * toSunday) / 451;
    // With both counts at 0 Easter Sunday is 22 March, hence 23 for the Monday. For 2024 they are
    // 4 and 5, giving 1 April.
    return Date(23, March, year) + (toFullMoon + toSunday - 7 * weeksTooLate);
}

Date orthodoxEasterMonday(Year year) {
    // Meeus's Julian algorithm.
    const Integer toFullMoon = (19 * (year % 19) + 15) % 30;
    const Integer toSunday = (2 * (year % 4) + 4 * (year % 7) - toFullMoon + 34) % 7;
    // Only the Julian calendar has a 29 February in 2100, which widens the gap by a day.
    const Integer julianLag = year < 2100 ? 13 : 14;
    return Date(23, March, year) + (toFullMoon + toSunday + julianLag);
}

void HolidayRule::collect(Year year, std::vector<Date>& holidays) const {
    if (!isInForce(year))
        return;
    if (formula_) {
        // Offsets count from Easter Monday: easter(-2) stores -3, so Good Friday 2024 is 29 March.
        if (const Date date = formula_(year); !date.isNull())
            collect(date + offset_, holidays);
        return;
    }
    const Date first(days_.firstDay, days_.firstMonth, year);
    const Date last(days_.lastDay, days_.lastMonth, year);
    for (Integer i = 0; i <= last - first; ++i)
        collect(first + i, holidays);
}

void HolidayRule::collect(Date date, std::vector<Date>& holidays) const {
    // The filter and the shift both go by the unmoved date.
    const Weekday weekday = date.weekday();
    if (!weekdays_.contains(weekday))
        return;
    const Integer shift = weekday == Saturday ? observance_.fromSaturday
                          : weekday == Sunday ? observance_.fromSunday
                                              : 0;
    holidays.push_back(date + shift);
}

bool HolidayRule::isInForce(Year year) const {
    const auto isAmong = [year](const auto& years) { return std::ranges::count(years, year) > 0; };
    // in({2004}) is stored as 2004, 0, 0, so a zero in front means that the list restricts
    // nothing.
    return year >= firstYear_ && year <= lastYear_ && year % yearDivisor_ == 0 && !isAmong(exceptYears_) &&
           (onlyYears_.front() == 0 || isAmong(onlyYears_));
}

} // namespace Zantor::Holidays
