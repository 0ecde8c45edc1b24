/*
 * Turns text into a period by cutting it after each unit letter, reading each piece as a signed
 * whole number with one unit, and adding the pieces up. The sum follows the rules of `Period`
 * addition, so 1Y6M becomes 18M and 1M3D fails.
 */
#include "zt/time/periodparser.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace Zantor::PeriodParser {

namespace {

/// Two for each `TimeUnit`, in its order.
constexpr std::string_view unitLetters = "DdWwMmYy";

bool isUnitLetter(char c) {
    return unitLetters.find(c) != std::string_view::npos;
}

} // namespace

Period parse(std::string_view text) {
    ZT_REQUIRE(text.size() >= 2, "period string length must be at least 2");
    // With a unit letter at the end, each search in the loop below finds one and no tail is left
    // over.
    ZT_REQUIRE(isUnitLetter(text.back()) && !std::ranges::all_of(text, isUnitLetter), "unknown '" << text << "' unit");

    const std::string_view whole = text;
    Period sum;
    while (!text.empty()) {
        const Size pieceLength = text.find_first_of(unitLetters) + 1;
        // A unit letter that follows another, as in 5YY, counts nothing.
        ZT_REQUIRE(pieceLength > 1,
                   "'" << whole << "' is no period: its unit '" << text.front() << "' follows no number");
        sum += parseOnePeriod(text.substr(0, pieceLength));
        text.remove_prefix(pieceLength);
    }
    return sum;
}

Period parseOnePeriod(std::string_view text) {
    ZT_REQUIRE(text.size() >= 2, "single period require a string of at least 2 characters");
    const Size unitPosition = text.find_first_of(unitLetters);
    // The first unit letter must also be the last character, which turns away sums such as 1Y6M.
    ZT_REQUIRE(unitPosition == text.size() - 1, "unknown '" << text.back() << "' unit");
    // Each unit owns two neighbouring positions: 'm' is at 5, and 5 / 2 = 2 is `Months`.
    const auto units = static_cast<TimeUnit>(unitLetters.find(text.back()) / 2);

    ZT_REQUIRE(text.find_first_of("-+0123456789") < unitPosition, "no numbers of " << units << " provided");
    // A sign and digits, nothing else: "3 M" and "1.5Y" hold no whole number.
    const std::string_view number = text.substr(0, unitPosition);
    const bool negative = number.front() == '-';
    const std::string_view digits = number.substr(negative || number.front() == '+' ? 1 : 0);
    ZT_REQUIRE(!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos,
               "'" << text << "' is no period: '" << number << "' is no whole number of " << units);
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    constexpr std::int64_t largest = std::numeric_limits<Integer>::max();
    // The negative side reaches one further, so -2147483648D is read and 2147483648D fails. Digits
    // too many for 64 bits show up in `error`.
    ZT_REQUIRE(error == std::errc() && count <= largest + (negative ? 1 : 0),
               "'" << text << "' is no period: its count, " << number << ", is more than a period holds, "
                   << (negative ? "-" : "") << largest + (negative ? 1 : 0));
    return {static_cast<Integer>(negative ? -count : count), units};
}

} // namespace Zantor::PeriodParser
