#pragma once

#include "rv/excel/callbacks.hpp"

#include <optional>
#include <string>

namespace Ravlin {

enum class CallerType { Cell, VBA, Menu, Other };
enum class CallerDimensions { Row, Column };

/// The record of the worksheet call in progress. Beyond who is calling, it asks Excel only what is needed.
/// Unless the call has logged an error, its end clears the message kept for the caller.
class FunctionCall {
public:
    explicit FunctionCall(const char* functionName);
    FunctionCall(const FunctionCall&) = delete;
    FunctionCall& operator=(const FunctionCall&) = delete;
    ~FunctionCall();

    static FunctionCall& instance();
    static bool calledByFunctionWizard();

    const char* functionName() const { return functionName_; }
    CallerType callerType() const;
    const XLOPER& callerReference() const { return caller_; }

    /// The calling cells in R1C1 style, with book and sheet.
    const std::string& refStr();
    /// The first calling cell's address as the log shows it.
    std::string addressString() const;
    /// A defined name on the calling cells, or the empty text.
    std::string callerName();
    /// Row only for one row of several cells.
    CallerDimensions callerDimensions();

    void setError() { error_ = true; }

private:
    const char* functionName_;
    ExcelOwnedValue caller_;
    std::string refStr_;
    std::optional<CallerDimensions> callerDimensions_;
    bool error_ = false;
};

/// A reference in R1C1 style, with book and sheet.
std::string referenceText(const XLOPER& reference);

} // namespace Ravlin
