#pragma once

// Excel's conversions between single values. An omitted or blank value is 0, "" and FALSE; an error value, an array
// and a reference convert to nothing.

#include "host/value.hpp"

#include <optional>

namespace Host {

/// Reads a number as it is typed: an optional sign, decimal digits, an exponent, a percent sign.
std::optional<double> readNumber(std::string_view text);

std::optional<double> toNumber(const Value& value);

/// Truncates towards zero; nothing beyond 32 bits.
std::optional<std::int32_t> toInteger(const Value& value);

/// A number shows 15 significant digits.
std::optional<std::string> toText(const Value& value);

std::optional<bool> toBoolean(const Value& value);

/// What `xlCoerce` makes of a value that is no reference, given the type bits that are acceptable.
/// An array that is not acceptable stands for its first element. A number stands in for `xltypeInt`.
std::optional<Value> coerce(const Value& value, unsigned types);

} // namespace Host
