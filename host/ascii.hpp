#pragma once

// ASCII character classes, whatever the locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace Host {

constexpr char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = upperCase(c);
    return upper;
}

constexpr bool equalWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperCase(a[i]) != upperCase(b[i]))
            return false;
    return true;
}

constexpr bool isLetter(char c) {
    return upperCase(c) >= 'A' && upperCase(c) <= 'Z';
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Hashes and compares names as Excel does, without regard to case, and without making upper-case copies of them.
struct CaselessHash {
    using is_transparent = void;

    /// FNV-1a over the upper-case characters.
    constexpr std::size_t operator()(std::string_view text) const {
        std::uint64_t hash = 14695981039346656037u;
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(upperCase(c))) * 1099511628211u;
        return static_cast<std::size_t>(hash);
    }
};

struct CaselessEqual {
    using is_transparent = void;

    constexpr bool operator()(std::string_view a, std::string_view b) const { return equalWithoutCase(a, b); }
};

/// Whether Excel allows the character in a name, or in a sheet's name without quotes.
constexpr bool isNameCharacter(char c) {
    return isLetter(c) || isDigit(c) || c == '_' || c == '.';
}

/// `text` between two `mark`s, with every `mark` inside it doubled.
inline std::string enclose(std::string_view text, char mark) {
    std::string enclosed(1, mark);
    for (const char c : text)
        enclosed.append(c == mark ? 2 : 1, c);
    return enclosed + mark;
}

} // namespace Host
