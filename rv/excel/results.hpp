#pragma once

// Writing results. Every writer fills a record that holds nothing yet; what it allocates, `freeOper` releases.

#include "rv/excel/callbacks.hpp"
#include "rv/exception.hpp"
#include "rv/property.hpp"

#include <concepts>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ravlin {

void errorToOper(std::uint16_t error, OPER& result);
/// NaN and the infinities become #NUM!.
void scalarToOper(double value, OPER& result);
void scalarToOper(bool value, OPER& result);
/// Cut to Excel's 255 characters.
void scalarToOper(const std::string& value, OPER& result);
/// An empty value becomes #N/A, a list the text "<VECTOR>".
void scalarToOper(const property_t& value, OPER& result);

/// Whether a single number has become #NUM!.
bool isNumError(const OPER& result);
/// Fails when a single number has become #NUM!, so that its cell has a message.
void requireFinite(const OPER& result);
/// As `requireFinite`, with what carried the result beyond a finite number, such as "for Deflator (1e+308)":
/// `cause()` tells it, and is asked only for a result that has become #NUM!.
template <class Cause>
void requireFinite(const OPER& result, Cause cause) {
    if (isNumError(result))
        fail("the result is not a finite number ", cause());
}

/// In an array only the elements concerned show #NUM!; this leaves the calling cell a message about them.
void explainNonFiniteElements(const OPER& result);

/// Copies one cell of an array that Excel has passed; a number that is not finite becomes #NUM!.
void operToOper(const OPER& source, OPER& result);

/// Makes `result` an array and returns its cells, row by row. Without cells it is #N/A; beyond Excel's sizes it fails.
std::span<OPER> allocateArray(std::size_t rows, std::size_t columns, OPER& result);
/// As `allocateArray`: a row when the calling range is one, else a column.
std::span<OPER> allocateList(std::size_t size, OPER& result);

/// How a function's result of type `R` reaches Excel: its registered `letter`, and `write(value, record)`.
template <class R>
struct ResultKind;

template <class R>
void writeResult(R&& value, OPER& result) {
    ResultKind<std::remove_cvref_t<R>>::write(std::forward<R>(value), result);
}

/// As `writeResult`, for a cell of an array.
template <class R>
void writeElement(const R& value, OPER& result) {
    if constexpr (std::is_same_v<R, property_t>)
        scalarToOper(value, result);
    else
        writeResult(value, result);
}

/// A function that returns nothing answers TRUE.
template <>
struct ResultKind<void> {
    static constexpr char letter = 'L';
};

template <>
struct ResultKind<bool> {
    static constexpr char letter = 'L';
    static void write(bool value, OPER& result) { scalarToOper(value, result); }
};

template <>
struct ResultKind<double> {
    static constexpr char letter = 'E';
    static void write(double value, OPER& result) { scalarToOper(value, result); }
};

template <std::integral R>
struct ResultKind<R> {
    static constexpr char letter = 'N';
    static void write(R value, OPER& result) { scalarToOper(static_cast<double>(value), result); }
};

template <>
struct ResultKind<std::string> {
    static constexpr char letter = 'C';
    static void write(const std::string& value, OPER& result) { scalarToOper(value, result); }
};

/// Whatever the property holds; a list as a list.
template <>
struct ResultKind<property_t> {
    static constexpr char letter = 'P';
    static void write(const property_t& value, OPER& result);
};

/// A record that the function has filled itself.
template <>
struct ResultKind<AddinOwnedValue> {
    static constexpr char letter = 'P';
    static void write(AddinOwnedValue&& value, OPER& result) { result = value.release(); }
};

/// A row or a column, to suit the caller.
template <class List>
void vectorToOper(const List& values, OPER& result) {
    OPER* cell = allocateList(std::size(values), result).data();
    for (const auto& value : values)
        writeElement(value, *cell++);
}

/// The kind of a sequence of single values.
template <class List>
struct ListResult {
    static constexpr char letter = 'P';
    static void write(const List& values, OPER& result) { vectorToOper(values, result); }
};

template <class T>
struct ResultKind<std::vector<T>> : ListResult<std::vector<T>> {};
template <class T>
struct ResultKind<std::span<T>> : ListResult<std::span<T>> {};

[[noreturn]] void failRaggedRows();

/// A table, given as its rows, which must be equally long.
template <class T>
void matrixToOper(const std::vector<std::vector<T>>& rows, OPER& result) {
    const std::size_t columns = rows.empty() ? 0 : rows.front().size();
    OPER* cell = allocateArray(rows.size(), columns, result).data();
    for (const auto& row : rows) {
        if (row.size() != columns)
            failRaggedRows();
        for (const auto& value : row)
            writeElement(value, *cell++);
    }
}

template <class T>
struct ResultKind<std::vector<std::vector<T>>> {
    static constexpr char letter = 'P';
    static void write(const std::vector<std::vector<T>>& rows, OPER& result) { matrixToOper(rows, result); }
};

/// What `insert` writes to a stream in the classic locale.
std::string streamToText(void (*insert)(std::ostream&, const void*), const void* value);

/// What `operator<<` writes for the value.
template <class T>
std::string toText(const T& value) {
    return streamToText([](std::ostream& out, const void* p) { out << *static_cast<const T*>(p); }, &value);
}

/// The kind of a value that users read as its streamed text.
template <class T>
struct StreamedResult {
    static constexpr char letter = 'C';
    static void write(const T& value, OPER& result) { scalarToOper(toText(value), result); }
};

template <class R>
requires std::is_enum_v<R>
struct ResultKind<R> : StreamedResult<R> {
};

} // namespace Ravlin
