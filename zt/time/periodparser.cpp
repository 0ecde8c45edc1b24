#include "zt/time/periodparser.hpp"

#include "zt/errors.hpp"

#include <boost/lexical_cast.hpp>

#include <algorithm>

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
    ZT_REQUIRE(unitPosition == text.size() - 1, "unknown '" << text.back() << "' unit");
    const auto units = static_cast<TimeUnit>(unitLetters.find(text.back()) / 2);

    ZT_REQUIRE(text.find_first_of("-+0123456789") < unitPosition, "no numbers of " << units << " provided");
    try {
        return {boost::lexical_cast<Integer>(text.data(), unitPosition), units};
    } catch (const boost::bad_lexical_cast& e) {
        ZT_FAIL("unable to parse the number of units of " << units << " in '" << text << "'. Error:" << e.what());
    }
}

} // namespace Zantor::PeriodParser
