/*
 * Parses references in R1C1 notation, compares the blocks they describe and extracts the book
 * name. The row and column letters depend on Excel's language, so askExcel fetches them and the
 * caller passes them to parse.
 */
#include "rv/excel/rangereference.hpp"

#include "rv/excel/callbacks.hpp"
#include "rv/exception.hpp"

#include <charconv>

namespace Ravlin {

namespace {

/// Takes a letter and the number after it off the front of `text`.
bool takeCoordinate(std::string_view& text, char letter, int& number) {
    if (!text.starts_with(letter))
        return false;
    // From "R10C2" this reads 10 and leaves "C2" for the next call. A letter without digits, or a
    // number too large for an int, is reported through the error code.
    const auto [stop, error] = std::from_chars(text.data() + 1, text.data() + text.size(), number);
    text.remove_prefix(stop - text.data());
    return error == std::errc();
}

bool readCell(std::string_view text, Configuration letters, int& row, int& column) {
    return takeCoordinate(text, letters.rowCharacter, row) && takeCoordinate(text, letters.columnCharacter, column) &&
           text.empty();
}

} // namespace

Configuration Configuration::askExcel() {
    const TempValue internationalSettings(37);
    const ExcelOwnedValue settings(xlfGetWorkspace, {internationalSettings});
    const auto letter = [&settings](std::size_t position) {
        // An answer that is no array counts as an empty one, so it ends in the same failure as a
        // missing or empty item.
        const auto items = typeOf(settings) == xltypeMulti ? elementsOf(settings) : std::span<const OPER>();
        if (position >= items.size() || typeOf(items[position]) != xltypeStr || textOf(items[position]).empty())
            fail("Configuration not initialized");
        return textOf(items[position]).front();
    };
    return {letter(5), letter(6)};
}

std::optional<RangeReference> RangeReference::parse(std::string_view text, Configuration letters) {
    // Book and sheet names may hold almost any character; the cells after the last "!" hold none.
    const std::size_t separator = text.rfind('!');
    if (separator == std::string_view::npos)
        return std::nullopt;
    const std::string_view cells = text.substr(separator + 1);
    const std::size_t colon = cells.find(':');

    RangeReference range{std::string(text.substr(0, separator)), 0, 0, 0, 0};
    // A single cell has no colon and is read twice, as both corners: R2C3 gives rows 2 to 2 and
    // columns 3 to 3.
    if (!readCell(cells.substr(0, colon), letters, range.rowStart, range.columnStart) ||
        !readCell(colon == std::string_view::npos ? cells : cells.substr(colon + 1), letters, range.rowEnd,
                  range.columnEnd))
        return std::nullopt;
    return range;
}

bool RangeReference::contains(const RangeReference& other) const {
    // Locations are compared as written, and the edges belong to the block: R1C1:R10C2 contains
    // R10C2.
    return location == other.location && rowStart <= other.rowStart && other.rowEnd <= rowEnd &&
           columnStart <= other.columnStart && other.columnEnd <= columnEnd;
}

std::string_view bookOf(std::string_view reference) {
    // Sheet names cannot hold brackets. A book whose only sheet bears its name is written without them.
    const std::size_t close = reference.rfind(']');
    if (close == std::string_view::npos)
        return reference.substr(0, reference.rfind('!'));
    // Without an opening bracket, npos + 1 wraps to 0 and the name starts at the front. The result
    // is a view into the caller's text and must not outlive it.
    const std::size_t start = reference.find('[') + 1;
    return reference.substr(start, close - start);
}

} // namespace Ravlin
