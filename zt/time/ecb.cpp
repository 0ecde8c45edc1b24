/*
 * Answers every question from one ordered, process-wide set of dates, which `addDate` and
 * `removeDate` edit and the other functions read through `knownDates`. Forward searches go through
 * `firstAfter`, which refuses to answer from outside the stretch that the list covers. Codes are
 * parsed into a month and a two-digit year; the century comes from a reference date, and the
 * resulting month is then looked up in the set. Month bounds are compared as plain month counts,
 * so no date has to be built for a month out of range.
 */
#include "zt/time/ecb.hpp"

#include "zt/errors.hpp"
#include "zt/settings.hpp"

#include <boost/algorithm/string/predicate.hpp>

#include <locale>
#include <optional>
#include <string_view>

namespace Zantor::ECB {

namespace {

// The year of the first row of `builtInDays`; the rows must follow year by year, since the filling
// loop only counts up.
constexpr Year firstBuiltInYear = 2005;

/// The day of each month, January to December.
constexpr Day builtInDays[][12] = {
    {19, 8, 9, 13, 11, 8, 13, 10, 7, 12, 9, 6},      // 2005
    {18, 8, 8, 12, 10, 15, 12, 9, 6, 11, 8, 13},     // 2006
    {17, 14, 14, 18, 15, 13, 11, 8, 12, 10, 14, 12}, // 2007
    {16, 13, 12, 16, 14, 11, 9, 13, 10, 8, 12, 10},  // 2008
    {21, 11, 11, 8, 13, 10, 8, 12, 9, 14, 11, 8},    // 2009
    {20, 10, 10, 14, 12, 16, 14, 11, 8, 13, 10, 8},  // 2010
    {19, 9, 9, 13, 11, 15, 13, 10, 14, 12, 9, 14},   // 2011
    {18, 15, 14, 11, 9, 13, 11, 8, 12, 10, 14, 12},  // 2012
    {16, 13, 13, 10, 8, 12, 10, 7, 11, 9, 13, 11},   // 2013
};

constexpr std::string_view monthCodes[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

/// Never empty.
std::set<Date>& editableDates() {
    static std::set<Date> dates;
    // Tested at each access, not just the first, so the built-in dates return once the last date
    // is removed. Callers may therefore dereference `begin()` and `rbegin()` unchecked. To replace
    // the whole list, add the new dates before removing the last old one.
    if (dates.empty()) {
        Year year = firstBuiltInYear;
        for (const auto& days : builtInDays) {
            for (Integer month = January; month <= December; ++month)
                dates.emplace(days[month - January], static_cast<Month>(month), year);
            ++year;
        }
    }
    return dates;
}

std::set<Date>::const_iterator firstAfter(Date date) {
    const std::set<Date>& dates = knownDates();
    date = orEvaluationDate(date);
    // With 19 January 2005 as the first date, a search from 18 January finds it, while one from 17
    // January fails.
    const Date first = *dates.begin();
    // From further back, a date unknown to the list may come first.
    ZT_REQUIRE(first - date <= 1, "ECB dates before " << first << " are unknown");
    const auto next = dates.upper_bound(date);
    // The search is strict, so starting from the last known date itself fails too.
    ZT_REQUIRE(next != dates.end(), "ECB dates after " << lastKnownDate() << " are unknown");
    return next;
}

/// Months counted from January of year 0, so that they compare in order.
Integer monthCount(Month month, Year year) {
    return 12 * year + (month - January);
}

struct Code {
    Month month;
    Integer yearOfCentury;

    std::string text() const {
        // Both digits are written, so 2005 gives JAN05.
        return std::string(monthCodes[month - January]) + static_cast<char>('0' + yearOfCentury / 10) +
               static_cast<char>('0' + yearOfCentury % 10);
    }
};

std::optional<Code> tryParse(std::string_view text) {
    // The length is tested first, which makes the two digit positions below valid to read.
    if (text.size() != 5 || text.find_first_not_of("0123456789", 3) != std::string_view::npos)
        return std::nullopt;
    for (Integer month = January; month <= December; ++month)
        if (boost::istarts_with(text, monthCodes[month - January], std::locale::classic()))
            return Code{static_cast<Month>(month), 10 * (text[3] - '0') + (text[4] - '0')};
    return std::nullopt;
}

Code parse(std::string_view text) {
    const auto code = tryParse(text);
    ZT_REQUIRE(code, text << " is not a valid ECB code");
    return *code;
}

} // namespace

const std::set<Date>& knownDates() {
    return editableDates();
}

Date firstKnownDate() {
    return *knownDates().begin();
}

Date lastKnownDate() {
    return *knownDates().rbegin();
}

void addDate(Date date) {
    ZT_REQUIRE(!date.isNull(), "null date");
    editableDates().insert(date);
}

void removeDate(Date date) {
    // Removing a date that is not in the list does nothing.
    editableDates().erase(date);
}

bool isECBdate(Date date) {
    return knownDates().contains(date);
}

bool isECBcode(const std::string& text) {
    return tryParse(text).has_value();
}

std::string code(Date ecbDate) {
    ZT_REQUIRE(isECBdate(ecbDate), ecbDate << " is not a valid ECB date");
    return Code{ecbDate.month(), ecbDate.year() % 100}.text();
}

Date date(Month month, Year year) {
    // The bounds compare months, not days, so the first known month is accepted although its date
    // lies after the 1st.
    const Date first = firstKnownDate();
    const Date last = lastKnownDate();
    const Integer asked = monthCount(month, year);
    ZT_REQUIRE(asked >= monthCount(first.month(), first.year()), month << " " << year
                                                                       << " is before the first known ECB date, "
                                                                       << first << ": ECB dates before it are unknown");
    ZT_REQUIRE(asked <= monthCount(last.month(), last.year()), month << " " << year
                                                                     << " is after the last known ECB date, " << last
                                                                     << ": ECB dates after it are unknown");
    // Cannot reach the end, as the last known date is no earlier than the 1st of the month asked.
    // If that month has lost its date, a later month's is returned: without its June date, June
    // 2006 gives 12 July 2006.
    return *knownDates().lower_bound(Date(1, month, year));
}

Date date(const std::string& ecbCode, Date refDate) {
    const auto [month, yearOfCentury] = parse(ecbCode);
    // A reference date in 2013 gives 2000 + 6 for JAN06.
    return date(month, orEvaluationDate(refDate).year() / 100 * 100 + yearOfCentury);
}

// Fails on a malformed code rather than returning false.
bool answersInSomeCentury(const std::string& ecbCode) {
    const auto [month, yearOfCentury] = parse(ecbCode);
    const Date first = firstKnownDate();
    const Date last = lastKnownDate();
    // Starts at the century that contains the earliest year. Years outside the range of dates do
    // no harm here, for only month counts are compared.
    for (Year century = Date::minYear / 100 * 100; century <= Date::maxYear; century += 100) {
        const Integer asked = monthCount(month, century + yearOfCentury);
        if (asked >= monthCount(first.month(), first.year()) && asked <= monthCount(last.month(), last.year()))
            return true;
    }
    return false;
}

Date nextDate(Date date) {
    return *firstAfter(date);
}

std::vector<Date> nextDates(Date date) {
    const auto first = firstAfter(date);
    // Holds at least one date, since `firstAfter` fails where none follows.
    return {first, knownDates().end()};
}

std::string nextCode(Date date) {
    return code(nextDate(date));
}

std::string nextCode(const std::string& ecbCode) {
    // JAN06 leads to 18 January 2006, then to 8 February 2006 and so to FEB06.
    return code(nextDate(date(ecbCode)));
}

} // namespace Zantor::ECB
