/*
 * Announces the declared worksheet functions to Excel and withdraws them. Both directions walk the
 * same list and build the same record in sendRecord; withdrawing differs only in sending the macro
 * type that hides a function, after which the function is unregistered by its id. Helps are
 * shortened at word ends before they are sent.
 */
#include "rv/excel/registration.hpp"

#include "rv/excel/callbacks.hpp"
#include "rv/excel/function.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace Ravlin {

std::string inWholeWords(std::string_view text, std::size_t room) {
    if (text.size() <= room)
        return std::string(text);
    // A blank just past the room ends a word that fits.
    const std::size_t blank = text.rfind(' ', room);
    // With room 9, "alpha beta gamma" has its last blank at 5 and becomes "alpha"; with room 10
    // the blank at 10 keeps "alpha beta". An end of 0 means that no word stands before a blank, so
    // the text is cut at the room.
    const std::size_t end = blank == std::string_view::npos ? 0 : text.find_last_not_of(' ', blank) + 1;
    return std::string(text.substr(0, end == 0 ? room : end));
}

namespace {

void sendRecord(const XLOPER& dllName, const WorksheetFunction& function, bool withdrawing) {
    const Registration entry = registered(function);
    // Keeps the temporaries alive until the callback returns, since `values` holds only pointers
    // to them. Slot 0 stays empty because that value is the caller's `dllName`.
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

Registration registered(const WorksheetFunction& function) {
    // Excel's function wizard drops the last two characters of the last help.
    constexpr std::string_view dropped = "  ";
    Registration entry = function.registration();
    entry.help = inWholeWords(entry.help, xlMaxTextLength);
    for (std::size_t i = 0; i < entry.argumentHelps.size(); ++i) {
        std::string& help = entry.argumentHelps[i];
        const bool last = i + 1 == entry.argumentHelps.size();
        // The last help is held to two characters less, so that the blanks added below do not take
        // it past the limit.
        help = inWholeWords(help, xlMaxTextLength - (last ? dropped.size() : 0));
        if (last)
            help += dropped;
    }
    return entry;
}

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
        // Excel unregisters by id, not by name. A refusal of either call is passed over, so the
        // remaining functions still get their turn.
        if (tryCallExcel(xlfRegisterId, &id, {dllName, procedure}) == xlretSuccess)
            tryCallExcel(xlfUnregister, nullptr, {id});
    }
}

} // namespace Ravlin
