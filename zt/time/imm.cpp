/*
 * Finds third Wednesdays and converts them to and from two-character codes. A code names only the
 * last digit of a year, so `date` settles the decade from a reference date, while `nextDate` walks
 * month by month from one. Both build their result through `thirdWednesdayFrom`, which reports a
 * year beyond the last valid one as an out-of-range move.
 */
#include "zt/time/imm.hpp"

#include "zt/errors.hpp"
#include "zt/settings.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace Zantor::IMM {

namespace {

/// January to December, in capitals and then in lower case.
constexpr std::string_view monthLetters = "FGHJKMNQUVXZfghjkmnquvxz";

bool isInCycle(Month month, bool mainCycle) {
    return !mainCycle || month % 3 == 0;
}

std::optional<Month> monthOfCode(const std::string& text) {
    if (text.size() != 2 || text[1] < '0' || text[1] > '9')
        return std::nullopt;
    const Size position = monthLetters.find(text[0]);
    if (position == std::string_view::npos)
        return std::nullopt;
    // G is at position 1 and g at 13, and both give February.
    return static_cast<Month>(position % 12 + 1);
}

Date thirdWednesday(Month month, Year year) {
    return Date::nthWeekday(3, Wednesday, month, year);
}

/// The IMM date of `month` in `year`, sought from `reference`: a year past the span of dates is a move of
/// `reference` past it.
Date thirdWednesdayFrom(Date reference, Month month, std::int64_t year) {
    // Checked on the wide integer, before the year is narrowed and a date is built from it.
    if (year > Date::maxYear) [[unlikely]]
        throw DateOutOfRange(yearOutOfBounds(year), reference, 0, Months);
    return thirdWednesday(month, static_cast<Year>(year));
}

} // namespace

bool isIMMdate(Date date, bool mainCycle) {
    if (date.weekday() != Wednesday)
        return false;
    const auto [year, month, day] = date.yearMonthDay();
    // The first Wednesday falls on the 1st to the 7th, so the third falls on the 15th to the 21st.
    return day >= 15 && day <= 21 && isInCycle(month, mainCycle);
}

bool isIMMcode(const std::string& text, bool mainCycle) {
    const auto month = monthOfCode(text);
    return month && isInCycle(*month, mainCycle);
}

std::string code(Date immDate) {
    ZT_REQUIRE(isIMMdate(immDate, false), immDate << " is not an IMM date");
    // Indexes the first twelve letters, so codes are written in capitals.
    return {monthLetters[immDate.month() - January], static_cast<char>('0' + immDate.year() % 10)};
}

Date date(const std::string& immCode, Date refDate) {
    const auto month = monthOfCode(immCode);
    ZT_REQUIRE(month, immCode << " is not a valid IMM code");
    const Date reference = orEvaluationDate(refDate);
    const Year year = reference.year() / 10 * 10 + (immCode[1] - '0');
    // The year is tested first, because the start of the decade may lie before the first valid
    // year. From 1 June 2024, H4 means 20 March 2024, which is past, and so becomes 2034, while M4
    // stays in 2024. A date equal to the reference is kept.
    const bool isPast = year < Date::minYear || thirdWednesday(*month, year) < reference;
    return thirdWednesdayFrom(reference, *month, isPast ? year + 10 : year);
}

Date nextDate(Date date, bool mainCycle) {
    const Date reference = orEvaluationDate(date);
    // Starts in the reference's own month, whose third Wednesday may still lie ahead. The single
    // count carries December over into January of the next year.
    for (Integer monthCount = 12 * reference.year() + (reference.month() - January);; ++monthCount) {
        const auto month = static_cast<Month>(monthCount % 12 + January);
        if (!isInCycle(month, mainCycle))
            continue;
        const Date candidate = thirdWednesdayFrom(reference, month, monthCount / 12);
        if (candidate > reference)
            return candidate;
    }
}

std::string nextCode(Date date, bool mainCycle) {
    return code(nextDate(date, mainCycle));
}

} // namespace Zantor::IMM
