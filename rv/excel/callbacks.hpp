#pragma once

// Requests to Excel, and the three owners of a value record's memory: the caller's stack, Excel and the add-in.

#include "rv/excel/excelrecords.hpp"

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

namespace Ravlin {

/// A record's type without the flags that say who frees it.
inline std::uint16_t typeOf(const XLOPER& value) {
    return value.type & ~(xlbitXLFree | xlbitDLLFree);
}

inline bool isReference(const XLOPER& value) {
    return typeOf(value) == xltypeRef || typeOf(value) == xltypeSRef;
}

/// The characters of a text record.
std::string_view textOf(const XLOPER& value);

/// The elements of an array record, row by row.
inline std::span<const OPER> elementsOf(const XLOPER& value) {
    return {value.value.array.elements, std::size_t{value.value.array.rows} * value.value.array.columns};
}

/// An argument for a callback, with its memory inside it. A text is cut to Excel's 255 characters.
class TempValue : public XLOPER {
public:
    explicit TempValue(std::string_view text);
    explicit TempValue(double number);
    explicit TempValue(int integer);
    TempValue(const TempValue&) = delete;
    TempValue& operator=(const TempValue&) = delete;

private:
    char text_[xlMaxTextLength + 1];
};

/// The arguments of a callback.
using Operands = std::initializer_list<std::reference_wrapper<const XLOPER>>;

/// Calls Excel and returns its return code.
int tryCallExcel(int function, XLOPER* result, Operands arguments = {}) noexcept;

/// Calls Excel, and throws `std::runtime_error` with the reasons when it refuses.
void callExcel(int function, XLOPER* result, Operands arguments = {});
void callExcel(int function, XLOPER* result, std::span<XLOPER*> arguments);

/// Excel's answer to a callback, handed back to Excel on destruction.
class ExcelOwnedValue : public XLOPER {
public:
    /// To be filled by a callback.
    ExcelOwnedValue() : XLOPER{} {}
    explicit ExcelOwnedValue(int function, Operands arguments = {});
    ExcelOwnedValue(const ExcelOwnedValue&) = delete;
    ExcelOwnedValue& operator=(const ExcelOwnedValue&) = delete;
    ~ExcelOwnedValue();
};

/// Excel's own conversion of `value` to the record type `type`.
ExcelOwnedValue coerce(const XLOPER& value, std::uint16_t type);

/// Releases the memory of a record that carries `xlbitDLLFree`; other records are left alone.
void freeOper(XLOPER* value) noexcept;

/// A record that the add-in fills and, unless it is handed on with `release`, frees.
class AddinOwnedValue : public XLOPER {
public:
    AddinOwnedValue() : XLOPER{} {}
    AddinOwnedValue(AddinOwnedValue&& other) noexcept : XLOPER(other.release()) {}
    AddinOwnedValue& operator=(AddinOwnedValue&&) = delete;
    ~AddinOwnedValue() { freeOper(this); }

    XLOPER release() {
        const XLOPER record = *this;
        type = 0;
        return record;
    }
};

} // namespace Ravlin
