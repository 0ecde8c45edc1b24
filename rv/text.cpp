/*
 * Folds, hashes, compares, cuts and joins text. One fold to upper case, for the letters a to z
 * alone, serves the hash, the equality and the order, so that containers keyed by identifiers
 * agree on which keys are the same.
 */
#include "rv/text.hpp"

#include <boost/lexical_cast/try_lexical_convert.hpp>

#include <algorithm>
#include <cstdint>

namespace Ravlin {

namespace {

constexpr auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };

} // namespace

std::string upperCase(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), upper);
    return result;
}

// Hashes the folded characters, so that names that CaseInsensitiveEqual holds equal, such as
// "Swap" and "SWAP", hash alike. If the two folded differently, lookups would miss stored keys.
std::size_t CaseInsensitiveHash::operator()(std::string_view text) const {
    // FNV-1a.
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(upper(c))) * 1099511628211u;
    return hash;
}

bool CaseInsensitiveEqual::operator()(std::string_view left, std::string_view right) const {
    return left == right || std::ranges::equal(left, right, {}, upper, upper);
}

bool CaseInsensitiveLess::operator()(std::string_view left, std::string_view right) const {
    return std::ranges::lexicographical_compare(left, right, {}, upper, upper);
}

std::string_view stripIdSuffix(std::string_view id) {
    if (id.size() >= idSuffixLength && id[id.size() - idSuffixLength] == '#')
        id.remove_suffix(idSuffixLength);
    return id;
}

std::optional<double> readNumber(std::string_view text) {
    // Most texts asked about are identifiers, which their first character gives away.
    if (text.empty() || std::string_view("0123456789+-.nNiI").find(text.front()) == std::string_view::npos)
        return std::nullopt;
    double number = 0.0;
    if (!boost::conversion::try_lexical_convert(text.data(), text.size(), number))
        return std::nullopt;
    return number;
}

std::string concatenate(const std::vector<std::string>& parts, std::string_view delimiter) {
    std::string result;
    for (const std::string& part : parts) {
        // Compares positions, not contents, so that an empty first part still gets its delimiter:
        // "" and "a" joined with "," give ",a".
        if (&part != parts.data())
            result += delimiter;
        result += part;
    }
    return result;
}

std::vector<std::string> split(std::string_view text, std::string_view delimiters, bool joinAdjacent) {
    std::vector<std::string> pieces;
    for (;;) {
        const std::size_t cut = text.find_first_of(delimiters);
        pieces.emplace_back(text.substr(0, cut));
        if (cut == std::string_view::npos)
            return pieces;
        // A run of delimiters that ends the text leaves an empty rest, which the next round adds
        // as the last piece: "a,," gives "a" and "" when joined, else "a", "" and "".
        text.remove_prefix(joinAdjacent ? std::min(text.find_first_not_of(delimiters, cut), text.size()) : cut + 1);
    }
}

} // namespace Ravlin
