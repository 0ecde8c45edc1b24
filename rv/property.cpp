#include "rv/property.hpp"

#include "rv/exception.hpp"

#include <cmath>
#include <ostream>

namespace Ravlin {

property_t::property_t() = default;
property_t::property_t(bool value) : value_(value) {}
property_t::property_t(std::string value) : value_(std::move(value)) {}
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
    return Ravlin::typeName(type());
}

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
    if (const char* reason = nonFiniteReason(number))
        fail(reason);
    if (!(number > -2147483649.0 && number < 2147483648.0))
        fail("the number is outside the range of a 32-bit integer");
    return static_cast<std::int32_t>(number);
}

void failConversion(const std::string& from, const std::string& to, const char* reason) {
    fail("Unable to convert type '", from, "' to type '", to, "' - ", reason);
}

void failParameter(std::string_view name, const char* reason) {
    fail("Error converting parameter '", name, "' : '", reason);
}

void failListProperty(int rank, std::string_view name, const std::string& elementType, const char* reason) {
    fail(rank == 1 ? "vector property: unable to convert parameter '"
                   : "property matrix: unable to convert parameter '",
         name, "' to type '", elementType, "' - ", reason);
}

void requireType(const property_t& value, property_t::Type type) {
    if (value.type() != type)
        failConversion(value.typeName(), typeName(type), boost::bad_get().what());
}

} // namespace Ravlin
