#include "rv/codepage.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#ifdef _WIN32
#include <climits>
#include <cstdio>
#include <optional>
#include <windows.h>
#endif

namespace Ravlin {

namespace {

/// Whether `text` is UTF-8 throughout: no stray or missing continuation byte, no longer form of a character than it
/// needs, no surrogate and nothing above U+10FFFF.
bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
        const unsigned char lead = byte(at);
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (std::size_t i = 1; i < length; ++i)
            if ((byte(at + i) & 0xC0) != 0x80)
                return false;
        // The second byte's range that rules out longer forms, surrogates and what lies above U+10FFFF.
        const unsigned char second = length > 1 ? byte(at + 1) : 0x80;
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second > 0x8F))
            return false;
        at += length;
    }
    return true;
}

} // namespace

bool isAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

#ifdef _WIN32

namespace {

/// Converts `text` through `convert(piece, buffer, size)`, which answers as `MultiByteToWideChar` does, 0 on failure,
/// in pieces that the system's lengths can hold. A piece ends at the end of a line, which no character of a code page
/// or of UTF-8 spans. Nothing on failure.
template <class To, class Char, class Convert>
std::optional<To> convertInPieces(std::basic_string_view<Char> text, const Convert& convert) {
    constexpr std::size_t largest = INT_MAX / 4;
    To converted;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t size = text.size() - at;
        if (size > largest) {
            const std::size_t end = text.rfind(Char('\n'), at + largest);
            size = end == text.npos || end < at ? largest : end + 1 - at;
        }
        const std::basic_string_view<Char> piece = text.substr(at, size);
        const int needed = convert(piece, nullptr, 0);
        if (needed <= 0)
            return std::nullopt;
        const std::size_t before = converted.size();
        converted.resize(before + static_cast<std::size_t>(needed));
        convert(piece, converted.data() + before, needed);
        at += size;
    }
    return converted;
}

/// Nothing where `flags` refuse what `text` holds.
std::optional<std::wstring> wideFrom(std::string_view text, UINT codePage, DWORD flags = 0) {
    return convertInPieces<std::wstring>(text, [&](std::string_view piece, wchar_t* buffer, int size) {
        return MultiByteToWideChar(codePage, flags, piece.data(), static_cast<int>(piece.size()), buffer, size);
    });
}

/// A character that a code page lacks becomes '?', never a letter like it ("l" for "ł"), which could name another
/// object or file.
std::string narrowFrom(std::wstring_view wide, UINT codePage) {
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    return convertInPieces<std::string>(wide,
                                        [&](std::wstring_view piece, char* buffer, int size) {
                                            return WideCharToMultiByte(codePage, flags, piece.data(),
                                                                       static_cast<int>(piece.size()), buffer, size,
                                                                       nullptr, nullptr);
                                        })
        .value_or(std::string());
}

} // namespace

std::filesystem::path pathFromText(const std::string& text) {
    return wideFrom(text, CP_ACP).value_or(std::wstring());
}

std::string textFromPath(const std::filesystem::path& path) {
    return narrowFrom(path.native(), CP_ACP);
}

std::optional<std::string> utf8FromText(std::string text) {
    if (isAscii(text))
        return text;
    const std::optional<std::wstring> wide = wideFrom(text, CP_ACP);
    if (!wide)
        return std::nullopt;
    return narrowFrom(*wide, CP_UTF8);
}

std::string textFromUtf8(std::string bytes) {
    if (isAscii(bytes))
        return bytes;
    const std::optional<std::wstring> wide = wideFrom(bytes, CP_UTF8, MB_ERR_INVALID_CHARS);
    // The add-in once wrote its books in the code page, whichever it was, as its cells are.
    if (!wide)
        return bytes;
    return narrowFrom(*wide, CP_ACP);
}

std::string charactersOfBookText(std::string bytes) {
    if (isUtf8(bytes))
        return bytes;
    std::optional<std::string> utf8 = utf8FromText(bytes);
    return utf8 ? std::move(*utf8) : std::move(bytes);
}

std::string textShowingUtf8(std::string_view utf8) {
    const std::optional<std::wstring> wide = wideFrom(utf8, CP_UTF8, MB_ERR_INVALID_CHARS);
    if (!wide)
        return std::string(utf8);
    std::string text;
    for (std::size_t at = 0; at < wide->size();) {
        const bool pair = IS_HIGH_SURROGATE((*wide)[at]) && at + 1 < wide->size() && IS_LOW_SURROGATE((*wide)[at + 1]);
        const int length = pair ? 2 : 1;
        char held[8];
        BOOL lacked = FALSE;
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide->data() + at, length, held, sizeof held,
                                             nullptr, &lacked);
        if (size > 0 && !lacked) {
            text.append(held, static_cast<std::size_t>(size));
        } else {
            const std::uint32_t point =
                pair ? 0x10000 + ((static_cast<std::uint32_t>((*wide)[at]) - 0xD800) << 10) + ((*wide)[at + 1] - 0xDC00)
                     : static_cast<std::uint32_t>((*wide)[at]);
            char number[16];
            text.append(number, static_cast<std::size_t>(std::snprintf(number, sizeof number, "<U+%04X>", point)));
        }
        at += static_cast<std::size_t>(length);
    }
    return text;
}

#else

namespace {

/// The characters of Windows-1252's bytes 0x80 to 0x9F; the five that it leaves free stand for the same code point, as
/// Windows reads them.
constexpr char16_t windows1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string utf8FromWindows1252(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const std::uint32_t point = byte >= 0x80 && byte < 0xA0 ? windows1252[byte - 0x80] : byte;
        if (point < 0x80) {
            utf8 += static_cast<char>(point);
        } else if (point < 0x800) {
            utf8 += static_cast<char>(0xC0 | point >> 6);
            utf8 += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | point >> 12);
            utf8 += static_cast<char>(0x80 | (point >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    return utf8;
}

} // namespace

std::filesystem::path pathFromText(const std::string& text) {
    return text;
}

std::string textFromPath(const std::filesystem::path& path) {
    return path.native();
}

std::optional<std::string> utf8FromText(std::string text) {
    if (!isUtf8(text))
        return std::nullopt;
    return text;
}

std::string textFromUtf8(std::string bytes) {
    if (isUtf8(bytes))
        return bytes;
    return utf8FromWindows1252(bytes);
}

std::string charactersOfBookText(std::string bytes) {
    return textFromUtf8(std::move(bytes));
}

std::string textShowingUtf8(std::string_view utf8) {
    return std::string(utf8);
}

#endif

} // namespace Ravlin
