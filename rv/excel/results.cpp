/*
 * Turns C++ values into the records that Excel reads from a cell or an array. Single values go
 * through the scalarToOper overloads, while lists and tables first get their cells from
 * allocateList or allocateArray and then fill them one by one. Texts and arrays are allocated here
 * and flagged with xlbitDLLFree, by which Excel hands them back to be freed. Numbers that are not
 * finite end as #NUM!, which the later checks look for.
 */
#include "rv/excel/results.hpp"

#include "rv/excel/convertoper.hpp"
#include "rv/excel/functioncall.hpp"
#include "rv/excel/repositoryxl.hpp"
#include "rv/exception.hpp"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace Ravlin {

namespace {

void textToOper(std::string_view text, OPER& result) {
    const std::size_t length = std::min(text.size(), xlMaxTextLength);
    char* counted = new char[length + 1];
    // Excel's text starts with a byte for its length and has no terminating zero: "abc" takes four
    // bytes, 3 and the letters. One byte counts to 255 at most, hence the cut above.
    counted[0] = static_cast<char>(text.copy(counted + 1, length));
    result = {{.text = counted}, xltypeStr | xlbitDLLFree};
}

} // namespace

bool isNumError(const OPER& value) {
    return value.type == xltypeErr && value.value.error == xlerrNum;
}

void errorToOper(std::uint16_t error, OPER& result) {
    result = {{.error = error}, xltypeErr};
}

void scalarToOper(double value, OPER& result) {
    if (std::isfinite(value))
        result = {{.number = value}, xltypeNum};
    else
        errorToOper(xlerrNum, result);
}

void scalarToOper(bool value, OPER& result) {
    result = {{.boolean = value}, xltypeBool};
}

void scalarToOper(const std::string& value, OPER& result) {
    textToOper(value, result);
}

void scalarToOper(const property_t& value, OPER& result) {
    using enum property_t::Type;
    switch (value.type()) {
    case Empty: return errorToOper(xlerrNA, result);
    case Flag: return scalarToOper(value.get<bool>(), result);
    case Text: return textToOper(value.get<std::string>(), result);
    case Integer: return scalarToOper(static_cast<double>(value.get<std::int32_t>()), result);
    case Real: return scalarToOper(value.get<double>(), result);
    // A single cell cannot hold a list, so a fixed text stands in for it.
    case List: return textToOper("<VECTOR>", result);
    }
}

void requireFinite(const OPER& result) {
    if (isNumError(result))
        fail("the result is not a finite number");
}

void explainNonFiniteElements(const OPER& result) {
    // However many elements are concerned, one message is logged, and the array itself stays as it
    // is.
    if (typeOf(result) == xltypeMulti && std::ranges::any_of(Cells(result).all(), isNumError))
        RepositoryXL::logError("an element of the result is not a finite number", &FunctionCall::instance());
}

void operToOper(const OPER& source, OPER& result) {
    switch (typeOf(source)) {
    // The text gets a buffer of its own, because the result is freed separately from the source.
    // The kinds copied whole below hold no pointer.
    case xltypeStr: return textToOper(textOf(source), result);
    case xltypeNum:
        // A program may pass NaN or infinity, which no cell can show.
        if (!std::isfinite(source.value.number))
            return errorToOper(xlerrNum, result);
        result = source;
        return;
    case xltypeBool:
    case xltypeErr:
    case xltypeInt:
    case xltypeNil: result = source; return;
    default: fail("operToOper: unexpected OPER type: ", source.type);
    }
}

std::span<OPER> allocateArray(std::size_t rows, std::size_t columns, OPER& result) {
    if (rows == 0 || columns == 0) {
        // The empty span has a null `data()`; callers may take it as long as they write no
        // element.
        errorToOper(xlerrNA, result);
        return {};
    }
    // Checked before the sides are narrowed to 16 bits, where a larger count would wrap.
    if (rows > xlMaxArraySide || columns > xlMaxArraySide)
        fail("a result of ", rows, " rows and ", columns, " columns exceeds Excel's limit of ", xlMaxArraySide,
             " each");
    // The parentheses clear the cells, so that one left unwritten when a later element fails holds
    // no stray pointer.
    OPER* cells = new OPER[rows * columns]();
    result = {{.array = {cells, static_cast<std::uint16_t>(rows), static_cast<std::uint16_t>(columns)}},
              xltypeMulti | xlbitDLLFree};
    return {cells, rows * columns};
}

std::span<OPER> allocateList(std::size_t size, OPER& result) {
    // Three values become 1 by 3 for a caller that is a row, else 3 by 1. One value has the same
    // shape either way, so the caller is not asked.
    const bool across = size > 1 && FunctionCall::instance().callerDimensions() == CallerDimensions::Row;
    return across ? allocateArray(1, size, result) : allocateArray(size, 1, result);
}

void ResultKind<property_t>::write(const property_t& value, OPER& result) {
    if (const auto* list = value.getIf<property_t::List>())
        writeResult(*list, result);
    else
        scalarToOper(value, result);
}

void failRaggedRows() {
    fail("the rows of the result differ in length");
}

std::string streamToText(void (*insert)(std::ostream&, const void*), const void* value) {
    std::ostringstream out;
    // A new stream takes the global locale, which could group digits or write a decimal comma.
    out.imbue(std::locale::classic());
    insert(out, value);
    return std::move(out).str();
}

} // namespace Ravlin
