#pragma once

// Excel's 8-bit texts are in the system's code page, whereas std::filesystem may take them for UTF-8, and a book is
// written in UTF-8 whatever the system. Every file name that comes from a cell or goes to one passes through here, as
// does each text of a book written to a file or read from one. On Linux the code page is UTF-8.
//
// A book's texts are converted one by one, never the file as a whole: a text that an older add-in wrote in its code
// page changes how that text reads, and no other.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Ravlin {

/// Whether the text is the same in UTF-8 and in every code page.
bool isAscii(std::string_view text);

std::filesystem::path pathFromText(const std::string& text);

/// Characters that the code page lacks become '?'.
std::string textFromPath(const std::filesystem::path& path);

/// The text, in the code page, as UTF-8. Nothing for bytes that are no text of the code page, as on Linux bytes that
/// are no UTF-8: a book could not give them back.
std::optional<std::string> utf8FromText(std::string text);

/// A text of a book, in UTF-8, as a text in the code page, in which characters that it lacks become '?'. A text that
/// is no UTF-8 is one that the Windows add-in once wrote in its code page: on Windows it stays as it is, and on Linux
/// it is read as Windows-1252, the code page of Western Europe and the Americas.
std::string textFromUtf8(std::string bytes);

/// The characters, in UTF-8, that a text of a book stands for, read as `textFromUtf8` reads it: so two texts that the
/// code page holds alike can be told apart.
std::string charactersOfBookText(std::string bytes);

/// UTF-8 as a message in the code page shows it: a character that the code page lacks is written as its number, as
/// "<U+0142>", so that texts that the code page holds alike read apart.
std::string textShowingUtf8(std::string_view utf8);

} // namespace Ravlin
