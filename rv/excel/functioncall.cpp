/*
 * Keeps the record of the one worksheet call in progress. The constructor asks Excel for the
 * caller and then publishes the object through `current`, which `instance` hands out until the
 * destructor resets it. Further questions go to Excel on demand, and the reference text and the
 * dimensions are kept once answered.
 */
#include "rv/excel/functioncall.hpp"

#include "rv/excel/platform.hpp"
#include "rv/excel/repositoryxl.hpp"
#include "rv/exception.hpp"

namespace Ravlin {

namespace {

FunctionCall* current = nullptr;

// Excel is asked once and the answer kept. The cast keeps the low 16 bits as unsigned, so an
// answer of -2 becomes 65534.
std::uint16_t excelWindowHandle() {
    static const auto handle = static_cast<std::uint16_t>(ExcelOwnedValue(xlGetHwnd).value.integer);
    return handle;
}

// An answer that is not text, such as an error value, becomes the empty text.
std::string textOrEmpty(const XLOPER& answer) {
    return typeOf(answer) == xltypeStr ? std::string(textOf(answer)) : std::string();
}

} // namespace

std::string referenceText(const XLOPER& reference) {
    return textOrEmpty(ExcelOwnedValue(xlfReftext, {reference}));
}

FunctionCall::FunctionCall(const char* functionName) : functionName_(functionName) {
    // A constructor that throws runs no destructor, so the outer call's record stays in `current`.
    if (current)
        fail("Multiple attempts to initialize global FunctionCall object");
    callExcel(xlfCaller, &caller_);
    current = this;
}

FunctionCall::~FunctionCall() {
    try {
        if (!error_)
            RepositoryXL::instance().clearError(*this);
    } catch (const std::exception&) {
        // Excel will not say which cell this is; its old message stays, but is shown only for a cell in error.
    }
    // Reached after a swallowed exception too; if `current` stayed set, the next constructor would
    // refuse.
    current = nullptr;
}

FunctionCall& FunctionCall::instance() {
    if (!current)
        fail("Attempt to reference uninitialized FunctionCall object");
    return *current;
}

bool FunctionCall::calledByFunctionWizard() {
    return Platform::functionWizardIsOpen(excelWindowHandle);
}

CallerType FunctionCall::callerType() const {
    if (isReference(caller_))
        return CallerType::Cell;
    if (typeOf(caller_) == xltypeErr)
        return CallerType::VBA;
    return typeOf(caller_) == xltypeMulti ? CallerType::Menu : CallerType::Other;
}

const std::string& FunctionCall::refStr() {
    // The empty text doubles as "not asked yet", and is what a caller other than a cell gets.
    if (refStr_.empty() && callerType() == CallerType::Cell)
        refStr_ = referenceText(caller_);
    return refStr_;
}

std::string FunctionCall::addressString() const {
    const TempValue absoluteAddress(1.0);
    return textOrEmpty(ExcelOwnedValue(xlfGetCell, {absoluteAddress, caller_}));
}

std::string FunctionCall::callerName() {
    const TempValue definition(refStr());
    return textOrEmpty(ExcelOwnedValue(xlfGetDef, {definition}));
}

CallerDimensions FunctionCall::callerDimensions() {
    if (!callerDimensions_) {
        bool isRow = false;
        if (callerType() == CallerType::Cell) {
            const ExcelOwnedValue cells = coerce(caller_, xltypeMulti);
            // One row of three cells gives Row; a single cell, a column or a block of 2 by 3 gives
            // Column.
            isRow = typeOf(cells) == xltypeMulti && cells.value.array.rows == 1 && cells.value.array.columns > 1;
        }
        callerDimensions_ = isRow ? CallerDimensions::Row : CallerDimensions::Column;
    }
    return *callerDimensions_;
}

} // namespace Ravlin
