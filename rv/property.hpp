#pragma once

#include "rv/typename.hpp"

#include <boost/variant/get.hpp>
#include <boost/variant/variant.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace Ravlin {

struct empty_property_tag {
    bool operator==(const empty_property_tag&) const = default;
};

/// The value of a property or of a cell: nothing, a flag, a text, an integer, a number, or a list of such values.
class property_t {
public:
    using List = std::vector<property_t>;

    /// The alternatives by the numbers that object files hold.
    enum class Type { Empty, Flag, Text, Integer, Real, List };

    property_t();
    property_t(bool value);
    property_t(std::string value);
    property_t(const char* value);
    property_t(std::int32_t value);
    property_t(double value);
    property_t(List value);

    // Out of line: the variant's own are large, and every worksheet function would compile them again.
    property_t(const property_t&);
    property_t(property_t&&) noexcept;
    property_t& operator=(const property_t&);
    property_t& operator=(property_t&&) noexcept;
    ~property_t();

    Type type() const { return static_cast<Type>(value_.which()); }
    bool empty() const { return type() == Type::Empty; }
    const std::string& typeName() const;

    /// The value if it is exactly a `T`, else null: an integer is no double.
    template <class T>
    const T* getIf() const {
        return boost::get<T>(&value_);
    }

    /// As `getIf`, but any other alternative fails with `boost::bad_get`.
    template <class T>
    const T& get() const {
        return boost::get<T>(value_);
    }

    bool operator==(const property_t& other) const;

private:
    boost::variant<empty_property_tag, bool, std::string, std::int32_t, double, List> value_;
};

/// Writes a single value; an empty value or a list is written as a note of its type.
std::ostream& operator<<(std::ostream& out, const property_t& value);

/// The name of an alternative's C++ type.
const std::string& typeName(property_t::Type type);

template <class T>
property_t vectorToProperty(const std::vector<T>& values) {
    return property_t::List(values.begin(), values.end());
}

/// "not a number", "not finite (inf)" or "not finite (-inf)"; null for a finite number.
const char* nonFiniteReason(double number);

/// Truncates toward zero. Fails on a number that is not finite or does not fit.
std::int32_t truncateToInteger(double number);

/// What a stored value of the type is, in a user's words: "nothing", "a text", "a number", "a whole number",
/// "TRUE or FALSE", "a list".
std::string_view describeStored(property_t::Type type);

/// Fails with "cannot read `from` as `to`", each in a user's words, as `describeStored` gives them.
[[noreturn]] void failConversion(std::string_view from, std::string_view to);
/// Fails naming the argument: "argument 'name': reason". A list's reason says where in it.
[[noreturn]] void failParameter(std::string_view name, const char* reason);

/// Fails with `failConversion` unless `value` holds exactly the alternative `type`.
void requireType(const property_t& value, property_t::Type type);

} // namespace Ravlin

RV_TYPE_NAME(Ravlin::empty_property_tag, "struct Ravlin::empty_property_tag");
RV_TYPE_NAME(Ravlin::property_t::List, "class std::vector<class Ravlin::property_t>");
