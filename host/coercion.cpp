/*
 * Converts values between numbers, integers, texts and booleans, with an empty optional where
 * there is no conversion. Integers and booleans go through `toNumber`, which leaves texts to
 * `readNumber`, and `coerce` tries these conversions in a fixed order for the types it is allowed.
 */
#include "host/coercion.hpp"

#include "host/ascii.hpp"
#include "host/records.hpp"

#include <charconv>
#include <limits>
#include <utility>

namespace Host {

std::optional<double> readNumber(std::string_view text) {
    const bool negative = text.starts_with('-'), percent = text.ends_with('%');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    // After the sign there must be a digit or a point, which keeps out "--5" as well as the "inf"
    // and "nan" that `from_chars` would accept.
    if (text.empty() || !(isDigit(text.front()) || text.front() == '.'))
        return std::nullopt;
    if (percent)
        text.remove_suffix(1);

    double number = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, number);
    if (failure != std::errc() || stop != end)
        return std::nullopt;
    // For "-50%" the sign and the percent sign are gone by now, so 50 becomes -0.5.
    return (negative ? -number : number) / (percent ? 100 : 1);
}

std::optional<double> toNumber(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Omitted:
    case Value::Kind::Blank: return 0;
    case Value::Kind::Number: return value.number();
    case Value::Kind::Boolean: return value.boolean();
    case Value::Kind::Text: {
        std::string text = value.text();
        // In a text of spaces only, `npos + 1` wraps to 0 and everything is erased, so it converts
        // to nothing and not to 0.
        text.erase(text.find_last_not_of(' ') + 1).erase(0, text.find_first_not_of(' '));
        return readNumber(text);
    }
    default: return std::nullopt;
    }
}

std::optional<std::int32_t> toInteger(const Value& value) {
    using Limits = std::numeric_limits<std::int32_t>;
    const auto number = toNumber(value);
    // The bounds allow for truncation: 2147483647.9 passes and 2147483648 does not. NaN fails both
    // comparisons.
    if (number && *number > Limits::min() - 1.0 && *number < Limits::max() + 1.0)
        return static_cast<std::int32_t>(*number);
    return std::nullopt;
}

std::optional<std::string> toText(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Omitted:
    case Value::Kind::Blank: return "";
    case Value::Kind::Text: return value.text();
    case Value::Kind::Boolean: return value.boolean() ? "TRUE" : "FALSE";
    case Value::Kind::Number: {
        const double number = value.number() == 0 ? 0 : value.number(); // Excel has no negative zero.
        char digits[32];
        // Upper case is for the exponent: 1e20 shows as 1E+20.
        return upperCase({digits, std::to_chars(digits, std::end(digits), number, std::chars_format::general, 15).ptr});
    }
    default: return std::nullopt;
    }
}

std::optional<bool> toBoolean(const Value& value) {
    if (value.isText()) {
        const std::string text = upperCase(value.text());
        // The text "1" is no boolean, though the number 1 is TRUE.
        return text == "TRUE" || text == "FALSE" ? std::optional(text == "TRUE") : std::nullopt;
    }
    const auto number = toNumber(value);
    return number ? std::optional(*number != 0) : std::nullopt;
}

std::optional<Value> coerce(const Value& value, unsigned types) {
    if (types & recordType(value))
        return value;
    if (value.isArray())
        return coerce(value.at(0), types);

    // The order matters when several types are acceptable: for number or boolean, "5" gives 5,
    // while "TRUE" fails as a number and ends as a boolean.
    if (const auto number = types & xltypeNum ? toNumber(value) : std::nullopt)
        return *number;
    // An integer beyond 16 bits, such as 40000, falls through to the types below.
    if (const auto integer = types & xltypeInt ? toInteger(value) : std::nullopt)
        if (std::in_range<std::int16_t>(*integer))
            return *integer;
    if (const auto text = types & xltypeStr ? toText(value) : std::nullopt)
        return *text;
    if (const auto boolean = types & xltypeBool ? toBoolean(value) : std::nullopt)
        return *boolean;
    if (types & xltypeMulti)
        return column({value.kind() == Value::Kind::Omitted ? blank : value});
    return std::nullopt;
}

} // namespace Host
