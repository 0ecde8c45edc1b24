#pragma once

// Text operations. None depends on the locale: "case" means the letters a to z.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ravlin {

std::string upperCase(std::string_view text);

/// Hash, equality and order for containers keyed by identifiers; all take any kind of text.
struct CaseInsensitiveHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};
struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const;
};
struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view left, std::string_view right) const;
};

/// The length of an update suffix: "#" and four characters.
inline constexpr std::size_t idSuffixLength = 5;

/// Drops an update suffix, a trailing "#" and any four characters: "swap#0003" becomes "swap".
std::string_view stripIdSuffix(std::string_view id);

/// The number that the whole text spells, if any: "+1e3" and "nan" do, " 1" and "0x1" do not.
std::optional<double> readNumber(std::string_view text);

std::string concatenate(const std::vector<std::string>& parts, std::string_view delimiter);

/// Cuts at each of the `delimiters`, or once at each run of them. Nothing is trimmed; there is at least one piece.
std::vector<std::string> split(std::string_view text, std::string_view delimiters, bool joinAdjacent = false);

} // namespace Ravlin
