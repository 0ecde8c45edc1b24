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
/// Its records lie side by side, and every other argument is a block of its own of the exact size.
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
    /// False when the value does not convert.
    bool pass(char letter, const Value& value, std::size_t textLimit);
    bool passRecord(const Value& value);
    bool passNumbers(const Value& value);
    template <class Type>
    bool passCopy(const std::optional<Type>& value);
    bool passBlock(const void* bytes, std::size_t size);

    const Registration* function_;
    Value caller_;
    std::string refusal_;
    std::vector<void*> pointers_;
    std::vector<Record> records_; ///< Reserved for every argument, so that none moves.
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

} // namespace Host
