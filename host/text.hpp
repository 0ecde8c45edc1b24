#pragma once

// ASCII character classes, whatever the locale.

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

constexpr bool isLetter(char c) {
    return upperCase(c) >= 'A' && upperCase(c) <= 'Z';
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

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
