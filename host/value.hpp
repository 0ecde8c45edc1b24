#pragma once

#include "host/area.hpp"
#include "rv/excel/excelrecords.hpp"

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Host {

enum class Error : std::uint16_t {
    Null = xlerrNull,
    Div0 = xlerrDiv0,
    Value = xlerrValue,
    Ref = xlerrRef,
    Name = xlerrName,
    Num = xlerrNum,
    NA = xlerrNA,
};

inline constexpr Error allErrors[] = {Error::Null, Error::Div0, Error::Value, Error::Ref,
                                      Error::Name, Error::Num,  Error::NA};

/// "#NUM!" and so on.
std::string_view errorName(Error error);

/// An argument that the formula leaves out.
inline constexpr struct Omitted { bool operator==(const Omitted&) const = default; } omitted;

/// An empty cell.
inline constexpr struct Blank { bool operator==(const Blank&) const = default; } blank;

/// What a cell holds or a formula passes, and for a failed call the add-in's message.
///
/// A single value counts as an array of one row and one column, and such an array as a single value. An accessor that
/// finds another kind than it is asked for throws `std::runtime_error`, showing the value and its message.
class Value {
public:
    enum class Kind { Omitted, Blank, Number, Text, Boolean, Error, Array, Reference };

    Value(Omitted = omitted) {}
    Value(Blank) : content_(blank) {}
    Value(Error error) : content_(error) {}
    Value(const Area& reference) : content_(reference) {}
    Value(std::string text) : content_(std::move(text)) {}
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}

    template <class Number>
    requires std::is_arithmetic_v<Number> Value(Number number)
        : content_(static_cast<std::conditional_t<std::is_same_v<Number, bool>, bool, double>>(number)) {}

    /// `elements` are single values, row by row, and fill at least one row.
    static Value array(std::vector<Value> elements, std::size_t columns);

    Kind kind() const { return static_cast<Kind>(content_.index()); }
    bool isBlank() const { return kind() == Kind::Blank; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isError() const { return kind() == Kind::Error; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isReference() const { return kind() == Kind::Reference; }

    /// An error value, or an array some of whose elements the add-in could not calculate.
    bool failed() const { return isError() || !message_.empty(); }

    double number() const;
    const std::string& text() const;
    bool boolean() const;
    Error error() const;
    Area area() const;

    /// All elements, row by row.
    std::vector<double> numbers() const;
    std::vector<std::string> texts() const;
    std::vector<bool> booleans() const;
    std::vector<Value> elements() const;

    /// These throw for an error value, which has no shape.
    std::size_t rows() const;
    std::size_t columns() const;
    std::size_t size() const { return rows() * columns(); }

    /// Counted from 0. An element in error carries the message of the whole.
    Value at(std::size_t row, std::size_t column) const;
    Value at(std::size_t index) const { return at(index / columns(), index % columns()); }

    const std::string& message() const { return message_; }
    Value withMessage(std::string message) &&;

    /// Compares exactly, and ignores messages.
    friend bool operator==(const Value& a, const Value& b);

private:
    struct Array {
        std::vector<Value> elements;
        std::size_t columns;

        bool operator==(const Array&) const;
    };

    template <class Type>
    const Type& single(const char* description) const;
    [[noreturn]] void mismatch(const std::string& description) const;

    std::variant<Omitted, Blank, double, std::string, bool, Error, Array, Area> content_;
    std::string message_;
};

/// Writes the value as a formula would spell it, numbers in full, followed by its message.
std::ostream& operator<<(std::ostream& out, const Value& value);

/// Arrays from a braced list or from any container of numbers, texts or values.
template <class Elements = std::initializer_list<Value>>
Value column(const Elements& elements) {
    return Value::array(std::vector<Value>(elements.begin(), elements.end()), 1);
}

template <class Elements = std::initializer_list<Value>>
Value row(const Elements& elements) {
    return Value::array(std::vector<Value>(elements.begin(), elements.end()), elements.size());
}

/// Stacks arrays of one row each, which must be equally long.
Value stack(const std::vector<Value>& rows);

template <class Rows = std::initializer_list<std::initializer_list<Value>>>
Value table(const Rows& rows) {
    std::vector<Value> arrays;
    for (const auto& elements : rows)
        arrays.push_back(row(elements));
    return stack(arrays);
}

} // namespace Host
