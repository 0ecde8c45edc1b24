#pragma once

#include "rv/excel/excelrecords.hpp"

#include <string>
#include <string_view>

namespace Ravlin {

class WorksheetFunction;
struct Registration;

/// What Excel is told of `function`: its registration, each help as the function wizard can hold it. A help that fits
/// in Excel's 255 characters goes whole; a longer one goes as many of its words as fit, so that the wizard never shows
/// a word cut short, and the pages keep the whole. The last argument's help ends in two blanks, which the wizard drops.
Registration registered(const WorksheetFunction& function);

/// The words of `text` that fit in `room` characters, without the blanks after the last; the whole where it fits. A
/// word longer than the room is cut, there being no word to end at.
std::string inWholeWords(std::string_view text, std::size_t room);

/// Announces every declared function to Excel, or withdraws it. `dllName` is Excel's answer to `xlGetName`.
/// A refused callback throws, and leaves the functions before it as they are.
void registerFunctions(const XLOPER& dllName);
void unregisterFunctions(const XLOPER& dllName);

} // namespace Ravlin
