/*
 * Implements the variant behind `Value`. The typed accessors go through `single`, which looks into
 * an array of one element and ends in `mismatch` for another kind. An array's elements lie flat,
 * row by row, and `rows`, `columns` and `at` give a single value the shape 1 by 1, so that other
 * code can walk both alike. The message belongs to the whole value; `at` copies it to elements in
 * error, and comparison leaves it out.
 */
#include "host/value.hpp"

#include "host/ascii.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace Host {

namespace {

// `std::invoke` lets `read` be a pointer to an accessor. The result holds copies, since `text`
// returns a reference into an element that is gone after the loop. One element of the wrong kind
// makes the whole call throw.
template <class Read>
auto collect(const Value& value, Read read) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<Read, const Value&>>> result;
    for (const Value& element : value.elements())
        result.push_back(std::invoke(read, element));
    return result;
}

void writeLiteral(std::ostream& out, const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Omitted: out << "(omitted)"; break;
    case Value::Kind::Blank: out << "(blank)"; break;
    case Value::Kind::Text: out << enclose(value.text(), '"'); break;
    case Value::Kind::Boolean: out << (value.boolean() ? "TRUE" : "FALSE"); break;
    case Value::Kind::Error: out << errorName(value.error()); break;
    case Value::Kind::Reference: {
        std::string address;
        appendA1(address, value.area());
        out << address;
        break;
    }
    case Value::Kind::Number: {
        // Without a precision, `to_chars` writes the shortest digits that read back as the same
        // double, at most 24 characters, so the buffer suffices. 0.1 stays "0.1".
        char digits[32];
        out << std::string_view(digits, std::to_chars(std::begin(digits), std::end(digits), value.number()).ptr);
        break;
    }
    case Value::Kind::Array:
        for (std::size_t i = 0; i < value.size(); ++i) {
            // In an array of 2 by 2, the indices 0 to 3 put '{', ',', ';' and ',' before their
            // elements, which gives {1,2;3,4}.
            out << (i == 0 ? '{' : i % value.columns() == 0 ? ';' : ',');
            writeLiteral(out, value.at(i));
        }
        out << '}';
    }
}

} // namespace

std::string_view errorName(Error error) {
    switch (error) {
    case Error::Null: return "#NULL!";
    case Error::Div0: return "#DIV/0!";
    case Error::Value: return "#VALUE!";
    case Error::Ref: return "#REF!";
    case Error::Name: return "#NAME?";
    case Error::Num: return "#NUM!";
    case Error::NA: return "#N/A";
    }
    // Reached by a number cast to `Error` that matches no enumerator.
    return "#UNKNOWN!";
}

Value Value::array(std::vector<Value> elements, std::size_t columns) {
    // The test for 0 columns must stand before the remainder, which would divide by zero. Six
    // elements in 4 columns leave a remainder of 2 and are refused.
    if (elements.empty() || columns == 0 || elements.size() % columns != 0)
        throw std::invalid_argument("an array needs whole rows, and at least one");
    // Without nested arrays, `single` needs to unwrap only once, and `writeLiteral` and the
    // comparison recurse by one level at most.
    if (std::ranges::any_of(elements, [](const Value& e) { return e.isArray() || e.isReference(); }))
        throw std::invalid_argument("an array holds single values only");
    Value value;
    value.content_ = Array{std::move(elements), columns};
    return value;
}

// The reference returned points into this value or its only element, and lasts no longer than the
// value's content. An array of several elements stands for itself here and so ends in `mismatch`.
template <class Type>
const Type& Value::single(const char* description) const {
    const Array* array = std::get_if<Array>(&content_);
    const Value& only = array && array->elements.size() == 1 ? array->elements.front() : *this;
    if (const Type* found = std::get_if<Type>(&only.content_))
        return *found;
    mismatch(description);
}

void Value::mismatch(const std::string& description) const {
    std::ostringstream text;
    text << "expected " << description << ", found " << *this;
    throw std::runtime_error(text.str());
}

double Value::number() const {
    return single<double>("a number");
}

const std::string& Value::text() const {
    return single<std::string>("a text");
}

bool Value::boolean() const {
    return single<bool>("TRUE or FALSE");
}

Error Value::error() const {
    return single<Error>("an error value");
}

Area Value::area() const {
    return single<Area>("a reference");
}

std::vector<double> Value::numbers() const {
    return collect(*this, &Value::number);
}

std::vector<std::string> Value::texts() const {
    return collect(*this, &Value::text);
}

std::vector<bool> Value::booleans() const {
    return collect(*this, &Value::boolean);
}

std::vector<Value> Value::elements() const {
    // An error value must return here, before `size` would throw for it.
    if (!isArray())
        return {*this};
    std::vector<Value> result;
    result.reserve(size());
    // Goes through `at` instead of copying the stored vector, so that elements in error receive
    // the message.
    for (std::size_t i = 0; i < size(); ++i)
        result.push_back(at(i));
    return result;
}

std::size_t Value::columns() const {
    // `rows`, `size` and `at` all call this method, and so throw for an error value too.
    if (isError())
        mismatch("an array");
    return isArray() ? std::get<Array>(content_).columns : 1;
}

std::size_t Value::rows() const {
    return (isArray() ? std::get<Array>(content_).elements.size() : 1) / columns();
}

Value Value::at(std::size_t row, std::size_t column) const {
    if (row >= rows() || column >= columns())
        mismatch("an array with an element (" + std::to_string(row) + ", " + std::to_string(column) + ")");
    if (!isArray())
        return *this;
    // In an array of 3 columns, element (1, 0) is at index 3.
    Value element = std::get<Array>(content_).elements[row * columns() + column];
    if (element.isError() && !message_.empty())
        element.message_ = message_;
    return element;
}

Value Value::withMessage(std::string message) && {
    message_ = std::move(message);
    return std::move(*this);
}

bool Value::Array::operator==(const Array&) const = default;

bool operator==(const Value& a, const Value& b) {
    // Two arrays must agree in columns and elements, two single values in kind and content, so
    // TRUE is not 1. In the mixed case {5} equals 5, but {5,5} does not.
    if (a.isArray() == b.isArray())
        return a.content_ == b.content_;
    const Value& array = a.isArray() ? a : b;
    return array.size() == 1 && array.at(0) == (a.isArray() ? b : a);
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
    writeLiteral(out, value);
    if (!value.message().empty())
        out << " (" << value.message() << ')';
    return out;
}

Value stack(const std::vector<Value>& rows) {
    std::vector<Value> elements;
    for (const Value& next : rows) {
        if (next.size() != rows.front().size())
            throw std::invalid_argument("the rows of an array must be equally long");
        std::ranges::move(next.elements(), std::back_inserter(elements));
    }
    // `front` must not be called on an empty list; the 0 columns passed instead make
    // `Value::array` throw.
    return Value::array(std::move(elements), rows.empty() ? 0 : rows.front().size());
}

} // namespace Host
