/*
 * Streams the small holders that the header's functions return, and leaves the stream's format
 * flags as they were.
 */
#include "zt/utilities/formatters.hpp"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

namespace Zantor::detail {

std::ostream& operator<<(std::ostream& out, ordinal_holder ordinal) {
    constexpr const char* suffixes[] = {"th", "st", "nd", "rd"};
    const Size digit = ordinal.count % 10;
    // 11 ends in 1 but takes "th"; 21 takes "st".
    const bool teen = ordinal.count >= 11 && ordinal.count <= 13;
    return out << ordinal.count << suffixes[teen || digit > 3 ? 0 : digit];
}

std::ostream& operator<<(std::ostream& out, percent_holder percent) {
    const auto flags = out.flags();
    // A width pads just the next item, here the number, so two columns are kept back for " %": of
    // 12, the number fills 10.
    if (out.width() > 2)
        out.width(out.width() - 2);
    out << std::fixed;
    if (percent.value == nullReal)
        out << "null";
    else
        out << percent.value * 100.0 << " %";
    out.flags(flags);
    return out;
}

namespace {

// The width of `like` is not copied, so it pads the final text alone.
std::string shown(Real value, const std::ostream& like, std::streamsize precision) {
    std::ostringstream text;
    text.imbue(like.getloc());
    text.flags(like.flags());
    text.precision(precision);
    text << value;
    return std::move(text).str();
}

} // namespace

std::ostream& operator<<(std::ostream& out, distinct_holder distinct) {
    constexpr std::streamsize mostDigits = 17;
    std::streamsize precision = std::min(out.precision(), mostDigits);
    // Equal values never read apart, so the limit ends the loop for them, at 17 digits.
    while (precision < mostDigits && shown(distinct.value, out, precision) == shown(distinct.other, out, precision))
        ++precision;
    return out << shown(distinct.value, out, precision);
}

} // namespace Zantor::detail
