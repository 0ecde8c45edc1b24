/*
 * Sends requests to Excel and decides who frees the records that pass either way. Requests go
 * through Platform::callBack; callExcel turns any code but xlretSuccess into an exception, while
 * tryCallExcel hands the code back. ExcelOwnedValue returns its memory with xlFree, and freeOper
 * deletes what the add-in allocated.
 */
#include "rv/excel/callbacks.hpp"

#include "rv/excel/platform.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Ravlin {

namespace {

struct BitName {
    int bit;
    const char* text;
};

constexpr BitName functionFlags[] = {
    {xlCommand, "xlCommand | "}, {xlSpecial, "xlSpecial | "}, {xlIntl, "xlIntl | "}, {xlPrompt, "xlPrompt | "}};

constexpr BitName failureReasons[] = {
    {xlretAbort, " Macro Halted "},
    {xlretInvXlfn, " Invalid Function Number - this error may occur when a function which is not registered as a "
                   "macro (trailing # in the argument list passed to xlfRegister) attempts to call a function "
                   "restricted to macros e.g. xlfCaller."},
    {xlretInvCount, " Invalid Number of Arguments "},
    {xlretInvXloper, " Invalid XLOPER "},
    {xlretStackOvfl, " Stack Overflow "},
    {xlretFailed, " Command failed "},
    {xlretUncalced, " Uncalced cell "},
};

std::string namesOfBits(int bits, std::span<const BitName> names) {
    std::string text;
    for (const BitName& name : names)
        if (bits & name.bit)
            text += name.text;
    return text;
}

// The low 12 bits of a function are its number, the rest are flags shown by name: xlCoerce appears
// as "(xlSpecial | 2)".
void checkReturnCode(int function, int code) {
    if (code != xlretSuccess)
        throw std::runtime_error("Error in call to Excel: (" + namesOfBits(function, functionFlags) +
                                 std::to_string(function & 0xFFF) +
                                 ") callback failed: " + namesOfBits(code, failureReasons));
}

} // namespace

// The first byte holds the length. Without the cast, lengths above 127 would turn negative where
// char is signed.
std::string_view textOf(const XLOPER& value) {
    const char* counted = value.value.text;
    return counted ? std::string_view(counted + 1, static_cast<unsigned char>(counted[0])) : std::string_view();
}

// copy returns how many characters it took, which becomes the length byte: "abc" is stored as 3,
// a, b, c.
TempValue::TempValue(std::string_view text) : XLOPER{{.text = text_}, xltypeStr} {
    text_[0] = static_cast<char>(text.copy(text_ + 1, xlMaxTextLength));
}

TempValue::TempValue(double number) : XLOPER{{.number = number}, xltypeNum} {}

TempValue::TempValue(int integer) : XLOPER{{.integer = static_cast<std::int16_t>(integer)}, xltypeInt} {}

// The array is not checked for overflow, so at most xlMaxCallbackArguments arguments may be
// passed.
int tryCallExcel(int function, XLOPER* result, Operands arguments) noexcept {
    XLOPER* pointers[xlMaxCallbackArguments];
    std::ranges::transform(arguments, pointers, [](const XLOPER& value) { return const_cast<XLOPER*>(&value); });
    return Platform::callBack(function, result, static_cast<int>(arguments.size()), pointers);
}

void callExcel(int function, XLOPER* result, Operands arguments) {
    checkReturnCode(function, tryCallExcel(function, result, arguments));
}

void callExcel(int function, XLOPER* result, std::span<XLOPER*> arguments) {
    checkReturnCode(function,
                    Platform::callBack(function, result, static_cast<int>(arguments.size()), arguments.data()));
}

// If the call throws, the destructor does not run, so nothing is handed back to Excel.
ExcelOwnedValue::ExcelOwnedValue(int function, Operands arguments) : XLOPER{} {
    callExcel(function, this, arguments);
}

ExcelOwnedValue::~ExcelOwnedValue() {
    // Only these types own memory.
    if (type & (xltypeStr | xltypeRef | xltypeMulti))
        tryCallExcel(xlFree, nullptr, {*this});
}

ExcelOwnedValue coerce(const XLOPER& value, std::uint16_t type) {
    // The 16-bit type promotes to int, which selects the integer constructor over the one for
    // double.
    const TempValue wanted(type);
    return ExcelOwnedValue(xlCoerce, {value, wanted});
}

void freeOper(XLOPER* value) noexcept {
    if (value->type == (xltypeStr | xlbitDLLFree)) {
        delete[] value->value.text;
    } else if (value->type == (xltypeMulti | xlbitDLLFree)) {
        // Elements are judged by type alone, without xlbitDLLFree, and go before the array that
        // holds their pointers.
        for (const OPER& element : elementsOf(*value))
            if (element.type & xltypeStr)
                delete[] element.value.text;
        delete[] value->value.array.elements;
    }
}

} // namespace Ravlin
