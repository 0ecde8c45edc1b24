#pragma once

// Excel's 8-bit texts are in the system's code page, whereas std::filesystem may take them for UTF-8, and a book is
// written in UTF-8 whatever the system. Every file name that comes from a cell or goes to one passes through here, as
// does the text of every book written to a file or read from one. On Linux the code page is UTF-8.

#include <filesystem>
#include <string>

namespace Ravlin {

std::filesystem::path pathFromText(const std::string& text);

/// Characters that the code page lacks become '?'.
std::string textFromPath(const std::filesystem::path& path);

/// The text, in the code page, as UTF-8.
std::string utf8FromText(std::string text);

/// UTF-8 as a text in the code page, in which characters that it lacks become '?'. Bytes that are no UTF-8 as a whole
/// are those of a book that the Windows add-in once wrote in its code page: on Windows they stay as they are, and on
/// Linux they are read as Windows-1252, the code page of Western Europe and the Americas. A byte order mark at the
/// start stays as it is.
std::string textFromUtf8(std::string bytes);

} // namespace Ravlin
