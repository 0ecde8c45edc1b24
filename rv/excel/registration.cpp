#include "rv/excel/registration.hpp"

#include "rv/excel/callbacks.hpp"
#include "rv/excel/function.hpp"

#include <array>
#include <optional>

namespace Ravlin {

namespace {

void sendRecord(const XLOPER& dllName, const WorksheetFunction& function, bool withdrawing) {
    const Registration entry = function.registration();
    std::array<std::optional<TempValue>, xlMaxCallbackArguments> texts;
    std::array<XLOPER*, xlMaxCallbackArguments> values{const_cast<XLOPER*>(&dllName)};
    std::size_t count = 1;
    // The callback takes 30 values, which leaves room for 20 argument helps.
    const auto add = [&](std::string_view text) {
        if (count < values.size()) {
            values[count] = &texts[count].emplace(text);
            ++count;
        }
    };

    add(function.name());
    add(entry.typeText);
    add(function.name());
    add(concatenate(entry.argumentNames, ","));
    add(withdrawing || entry.hidden ? "0" : "1");
    add(function.category().excelCategory);
    add(""); // shortcut
    add(""); // help topic
    add(entry.help);
    for (const std::string& help : entry.argumentHelps)
        add(help);
    callExcel(xlfRegister, nullptr, std::span(values.data(), count));
}

} // namespace

void registerFunctions(const XLOPER& dllName) {
    for (const WorksheetFunction* function : WorksheetFunction::all())
        sendRecord(dllName, *function, false);
}

void unregisterFunctions(const XLOPER& dllName) {
    for (const WorksheetFunction* function : WorksheetFunction::all()) {
        // Excel goes on listing an unregistered function unless it was hidden first.
        sendRecord(dllName, *function, true);
        const TempValue procedure(function->name());
        ExcelOwnedValue id;
        if (tryCallExcel(xlfRegisterId, &id, {dllName, procedure}) == xlretSuccess)
            tryCallExcel(xlfUnregister, nullptr, {id});
    }
}

} // namespace Ravlin
