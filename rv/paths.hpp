#pragma once

// Excel's 8-bit texts are in the system's code page, whereas std::filesystem may take them for UTF-8.
// Every file name that comes from a cell or goes to one passes through here.

#include <filesystem>
#include <string>

namespace Ravlin {

std::filesystem::path pathFromText(const std::string& text);

/// Characters that the code page lacks become '?'.
std::string textFromPath(const std::filesystem::path& path);

} // namespace Ravlin
