#include "host/area.hpp"

#include "host/text.hpp"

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
    return Area{std::min(first->top, second->top), std::min(first->left, second->left),
                std::max(first->top, second->top), std::max(first->left, second->left)};
}

template <class WriteCell>
std::string writeCorners(const Area& area, WriteCell writeCell) {
    std::string text = writeCell(area.top, area.left);
    if (!area.isCell())
        text += ':' + writeCell(area.bottom, area.right);
    return text;
}

} // namespace

std::optional<Area> readA1(std::string_view text) {
    return readCorners(text, [](std::string_view& rest) {
        take(rest, '$');
        int column = 0;
        for (; !rest.empty() && isLetter(rest.front()) && column <= Area::gridColumns; rest.remove_prefix(1))
            column = column * 26 + (upperCase(rest.front()) - 'A' + 1);
        take(rest, '$');
        return cellOnGrid(takeNumber(rest), column);
    });
}

std::optional<Area> readR1C1(std::string_view text, Letters letters) {
    return readCorners(text, [letters](std::string_view& rest) {
        const int row = take(rest, letters.row) ? takeNumber(rest) : 0;
        const int column = take(rest, letters.column) ? takeNumber(rest) : 0;
        return cellOnGrid(row, column);
    });
}

std::string writeA1(const Area& area, bool absolute) {
    const char* const mark = absolute ? "$" : "";
    return writeCorners(area, [mark](int row, int column) {
        std::string text = mark;
        if (column >= 26)
            text += static_cast<char>('A' + column / 26 - 1);
        text += static_cast<char>('A' + column % 26);
        return text + mark + std::to_string(row + 1);
    });
}

std::string writeR1C1(const Area& area, Letters letters) {
    return writeCorners(area, [letters](int row, int column) {
        return letters.row + std::to_string(row + 1) + letters.column + std::to_string(column + 1);
    });
}

Area area(std::string_view text) {
    if (const auto found = readA1(text))
        return *found;
    throw std::invalid_argument(std::string(text) + " is not the address of a cell or range");
}

} // namespace Host
