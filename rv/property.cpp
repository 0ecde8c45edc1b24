/*
 * Implements the variant value, its printing, and the checks that turn a wrong type or number into
 * a failure in a user's words. The order of the variant's alternatives is the numbering of `Type`,
 * so the switches can pick the matching `get`; the two must change together.
 */
#include "rv/property.hpp"

#include "rv/exception.hpp"

#include <cmath>
#include <ostream>

namespace Ravlin {

property_t::property_t() = default;
property_t::property_t(bool value) : value_(value) {}
property_t::property_t(std::string value) : value_(std::move(value)) {}
// Without this overload a literal would become a flag, as a pointer converts to bool in preference
// to `std::string`.
property_t::property_t(const char* value) : value_(std::string(value)) {}
property_t::property_t(std::int32_t value) : value_(value) {}
property_t::property_t(double value) : value_(value) {}
property_t::property_t(List value) : value_(std::move(value)) {}

property_t::property_t(const property_t&) = default;
property_t::property_t(property_t&&) noexcept = default;
property_t& property_t::operator=(const property_t&) = default;
property_t& property_t::operator=(property_t&&) noexcept = default;
property_t::~property_t() = default;

const std::string& property_t::typeName() const {
    // Qualified, since the bare name would find this member instead of the free function.
    return Ravlin::typeName(type());
}

// Values of different alternatives are unequal, so integer 1 differs from real 1.0; a NaN differs
// even from itself.
bool property_t::operator==(const property_t& other) const {
    return value_ == other.value_;
}

const std::string& typeName(property_t::Type type) {
    using enum property_t::Type;
    switch (type) {
    case Flag: return typeName<bool>();
    case Text: return typeName<std::string>();
    case Integer: return typeName<std::int32_t>();
    case Real: return typeName<double>();
    case List: return typeName<property_t::List>();
    default: return typeName<empty_property_tag>();
    }
}

std::ostream& operator<<(std::ostream& out, const property_t& value) {
    using enum property_t::Type;
    switch (value.type()) {
    // Prints 1 or 0 unless the stream has `boolalpha` set.
    case Flag: return out << value.get<bool>();
    case Text: return out << value.get<std::string>();
    case Integer: return out << value.get<std::int32_t>();
    case Real: return out << value.get<double>();
    default: return out << "[Attempt to log a value of unknown datatype : '" << value.typeName() << "']";
    }
}

const char* nonFiniteReason(double number) {
    if (std::isnan(number))
        return "not a number";
    if (std::isinf(number))
        return number > 0 ? "not finite (inf)" : "not finite (-inf)";
    return nullptr;
}

std::int32_t truncateToInteger(double number) {
    // Comes first so that a NaN or an infinity gets its own message, not the one about the range.
    if (const char* reason = nonFiniteReason(number))
        fail(reason);
    // The bounds lie one beyond the range and are excluded, because the fraction is cut off:
    // 2147483647.9 gives 2147483647 and passes, 2147483648.0 fails. Outside them the cast would be
    // undefined.
    if (!(number > -2147483649.0 && number < 2147483648.0))
        fail("the number is outside the range of a 32-bit integer");
    return static_cast<std::int32_t>(number);
}

std::string_view describeStored(property_t::Type type) {
    switch (type) {
    case property_t::Type::Flag: return "TRUE or FALSE";
    case property_t::Type::Text: return "a text";
    case property_t::Type::Integer: return "a whole number";
    case property_t::Type::Real: return "a number";
    case property_t::Type::List: return "a list";
    default: return "nothing";
    }
}

void failConversion(std::string_view from, std::string_view to) {
    fail("cannot read ", from, " as ", to);
}

void failParameter(std::string_view name, const char* reason) {
    fail("argument '", name, "': ", reason);
}

// Nothing is widened: an integer where a real is required fails with "cannot read a whole number
// as a number".
void requireType(const property_t& value, property_t::Type type) {
    if (value.type() != type)
        failConversion(describeStored(value.type()), describeStored(type));
}

} // namespace Ravlin
