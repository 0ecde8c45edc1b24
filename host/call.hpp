#pragma once

#include "host/records.hpp"
#include "host/value.hpp"

#include <memory>

namespace Host {

class Workbook;

/// The values of one `xlfRegister` call.
struct Registration {
    std::string module, procedure, typeText, name, argumentText, macroType, category, shortcut, helpTopic, help;
    std::vector<std::string> argumentHelps;
    void* entryPoint = nullptr;

    char resultLetter() const { return typeText.front(); }
    std::string_view argumentLetters() const;
    std::vector<std::string> argumentNames() const;

    /// Whether the function may make the callbacks that Excel reserves for macro sheets.
    bool isMacroEquivalent() const { return typeText.ends_with('#'); }
};

/// Throws a `Fault` unless the type text has only letters that the host can pass, and no more than 30 arguments.
void checkTypeText(const Registration& function);

/// A call whose arguments have been converted by their registered letters. It can be made any number of times.
/// The pointers that it passes, its records, their texts and elements, and every other argument lie in one block, in
/// that order, so that a call reads few lines of memory among many prepared calls. Under AddressSanitizer each piece is
/// followed by poisoned bytes, so that any read beyond it is seen.
class PreparedCall {
public:
    /// Missing arguments at the end are omitted ones; too many throw. `textLimit` applies to the letter C.
    PreparedCall(const Registration& function, Value caller, const std::vector<Value>& arguments,
                 const Workbook& workbook, std::size_t textLimit);

    const Registration& function() const { return *function_; }
    const Value& caller() const { return caller_; }

    /// Why Excel would answer #VALUE! without calling the function; empty when it would call it.
    const std::string& refusal() const { return refusal_; }

    /// Calls the entry point and returns the pointer that it returns.
    void* invoke() const;

private:
    const Registration* function_;
    Value caller_;
    std::string refusal_;
    std::size_t count_ = 0;
    std::unique_ptr<std::byte[]> block_; ///< Begins with the `count_` pointers passed.
};

} // namespace Host
