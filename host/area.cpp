/*
 * Turns cell addresses into Area rectangles and back, in A1 and R1C1 notation. The readers hand
 * readCorners a parser for one corner; the parsers consume a shared view from its front, and text
 * left over at the end refuses the whole address. The writers likewise hand appendCorners a writer
 * for one corner. Text counts from 1 and Area from 0, so cellOnGrid subtracts 1 on the way in.
 */
#include "host/area.hpp"

#include "host/ascii.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace Host {

namespace {

bool take(std::string_view& text, char character) {
    if (text.empty() || upperCase(text.front()) != character)
        return false;
    text.remove_prefix(1);
    return true;
}

/// 0 where there is no number.
int takeNumber(std::string_view& text) {
    int number = 0;
    // Without digits from_chars stops where it began and number stays 0; a number too large for
    // int is consumed but also leaves 0, which cellOnGrid refuses.
    text.remove_prefix(std::from_chars(text.data(), text.data() + text.size(), number).ptr - text.data());
    return number;
}

/// `row` and `column` count from 1.
std::optional<Area> cellOnGrid(int row, int column) {
    if (row < 1 || row > Area::gridRows || column < 1 || column > Area::gridColumns)
        return std::nullopt;
    return Area::cell(row - 1, column - 1);
}

template <class TakeCell>
std::optional<Area> readCorners(std::string_view text, TakeCell takeCell) {
    const std::optional<Area> first = takeCell(text);
    const std::optional<Area> second = take(text, ':') ? takeCell(text) : first;
    if (!first || !second || !text.empty())
        return std::nullopt;
    // The corners may come in any order: "C4:B2" gives the same area as "B2:C4".
    return Area{std::min(first->top, second->top), std::min(first->left, second->left),
                std::max(first->top, second->top), std::max(first->left, second->left)};
}

void appendNumber(std::string& text, int number) {
    char digits[16];
    text.append(digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr);
}

template <class AppendCell>
void appendCorners(std::string& text, const Area& area, AppendCell appendCell) {
    appendCell(area.top, area.left);
    if (!area.isCell()) {
        text += ':';
        appendCell(area.bottom, area.right);
    }
}

} // namespace

std::optional<Area> readA1(std::string_view text) {
    return readCorners(text, [](std::string_view& rest) {
        take(rest, '$');
        int column = 0;
        // Stopping once the column is past the grid keeps a long word from overflowing the int.
        // "IV" gives 9 * 26 + 22 = 256, the last column.
        for (; !rest.empty() && isLetter(rest.front()) && column <= Area::gridColumns; rest.remove_prefix(1))
            column = column * 26 + (upperCase(rest.front()) - 'A' + 1);
        take(rest, '$');
        return cellOnGrid(takeNumber(rest), column);
    });
}

std::optional<Area> readR1C1(std::string_view text, Letters letters) {
    return readCorners(text, [letters](std::string_view& rest) {
        // A missing letter or number gives 0, so "R3" alone is refused.
        const int row = take(rest, letters.row) ? takeNumber(rest) : 0;
        const int column = take(rest, letters.column) ? takeNumber(rest) : 0;
        return cellOnGrid(row, column);
    });
}

void appendA1(std::string& text, const Area& area, bool absolute) {
    appendCorners(text, area, [&text, absolute](int row, int column) {
        if (absolute)
            text += '$';
        // Two letters reach the whole grid: column 255 gives 255 / 26 = 9, 'I', then 255 % 26 =
        // 21, 'V'.
        if (column >= 26)
            text += static_cast<char>('A' + column / 26 - 1);
        text += static_cast<char>('A' + column % 26);
        if (absolute)
            text += '$';
        appendNumber(text, row + 1);
    });
}

void appendR1C1(std::string& text, const Area& area, Letters letters) {
    appendCorners(text, area, [&text, letters](int row, int column) {
        text += letters.row;
        appendNumber(text, row + 1);
        text += letters.column;
        appendNumber(text, column + 1);
    });
}

Area area(std::string_view text) {
    if (const auto found = readA1(text))
        return *found;
    throw std::invalid_argument(std::string(text) + " is not the address of a cell or range");
}

} // namespace Host
