/*
 * Converts file names between 8-bit text and paths: through the ANSI code page on Windows, with
 * one call to measure and one to fill, and unchanged elsewhere.
 */
#include "rv/paths.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace Ravlin {

#ifdef _WIN32

std::filesystem::path pathFromText(const std::string& text) {
    const auto convert = [&](wchar_t* buffer, std::size_t size) {
        return MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), buffer,
                                   static_cast<int>(size));
    };
    // The explicit input length keeps a terminating null out of the count. An empty text yields 0,
    // and so an empty path.
    std::wstring wide(convert(nullptr, 0), L'\0');
    convert(wide.data(), wide.size());
    return wide;
}

std::string textFromPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    const auto convert = [&](char* buffer, std::size_t size) {
        return WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), buffer,
                                   static_cast<int>(size), nullptr, nullptr);
    };
    // Measured, because a character may take two bytes in some code pages.
    std::string text(convert(nullptr, 0), '\0');
    convert(text.data(), text.size());
    return text;
}

#else

std::filesystem::path pathFromText(const std::string& text) {
    return text;
}

std::string textFromPath(const std::filesystem::path& path) {
    return path.native();
}

#endif

} // namespace Ravlin
