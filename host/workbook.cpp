/*
 * Keeps cell values and defined names, with cells that were never set taking no memory. `names_`
 * leads from a name to its area; `oldestByArea_` and `youngerByArea_` lead back. Whatever changes
 * a name must update both directions, which `defineName`, `deleteName` and `deleteCells` do with
 * the help of `detach`. References are written with the `prefix_` that `rename` builds, and
 * `readReference` strips it again.
 */
#include "host/workbook.hpp"

#include "host/ascii.hpp"

#include <algorithm>
#include <stdexcept>

namespace Host {

namespace {

template <class Visit>
void forEachCell(const Area& area, Visit visit) {
    for (int row = area.top; row <= area.bottom; ++row)
        for (int column = area.left; column <= area.right; ++column)
            visit(Area::cell(row, column));
}

// A row of 3 columns entered in a range of 2 by 4 appears in both rows, and the fourth column gets
// #N/A.
Value shareOf(const Value& value, std::size_t row, std::size_t column) {
    if (!value.isArray())
        return value;
    row = value.rows() == 1 ? 0 : row;
    column = value.columns() == 1 ? 0 : column;
    return row < value.rows() && column < value.columns() ? value.at(row, column) : Error::NA;
}

} // namespace

void Workbook::rename(const std::string& book, const std::string& sheet) {
    const std::string place = '[' + book + ']' + sheet;
    // One character outside the plain set, such as a space, puts book and sheet together in
    // quotes: '[My Book.xlsx]Sheet1'!.
    prefix_ = (std::ranges::all_of(book + sheet, isNameCharacter) ? place : enclose(place, '\'')) + '!';
}

Area Workbook::freshCell() {
    // Cells go down the last column first; after each `gridRows` of them the quotient grows by one
    // and the next column to the left begins. The left half of the grid is never handed out.
    const int column = Area::gridColumns - 1 - freshCells_ / Area::gridRows;
    if (column < Area::gridColumns / 2)
        throw std::runtime_error("no fresh cell is left");
    return Area::cell(freshCells_++ % Area::gridRows, column);
}

void Workbook::setValue(const Area& area, const Value& value) {
    forEachCell(area, [&](const Area& cell) {
        cells_[cell.key()] = area.isCell() ? value : shareOf(value, cell.top - area.top, cell.left - area.left);
    });
}

Value Workbook::value(const Area& area) const {
    if (area.isCell()) {
        const auto found = cells_.find(area.key());
        return found == cells_.end() ? blank : found->second;
    }
    std::vector<Value> elements;
    // The recursion ends at once, as it asks for single cells. `shareOf` takes the first element
    // of an array because `Value::array` refuses nested ones.
    forEachCell(area, [&](const Area& cell) { elements.push_back(shareOf(value(cell), 0, 0)); });
    return Value::array(std::move(elements), area.columns());
}

void Workbook::deleteCells(const Area& area) {
    forEachCell(area, [&](const Area& cell) { cells_.erase(cell.key()); });
    names_.forEach([&](const std::string& spelling, std::optional<Area>& cells) {
        // Only a name whose whole area is deleted loses it. It stays in `names_` without an area,
        // and `detach` must run before the reset, while the area is still known.
        if (cells && area.contains(*cells)) {
            detach(spelling, *cells);
            cells.reset();
        }
    });
}

void Workbook::defineName(const std::string& name, const Area& area) {
    // Deleting first takes the name off its former area and drops the old spelling. A name defined
    // again thus becomes the youngest of its area, even if the area is the same.
    deleteName(name);
    names_.insert(name, area);
    if (!oldestByArea_.insert(area.key(), name))
        youngerByArea_[area.key()].push_back(name);
}

bool Workbook::deleteName(const std::string& name) {
    const auto* found = names_.find(name);
    if (!found)
        return false;
    if (found->second)
        detach(found->first, *found->second);
    return names_.erase(name);
}

// With A the oldest and B, C younger, detaching A moves B up and leaves C; detaching C leaves A
// and B. A list that becomes empty must be erased, since a list found here is taken to have a
// first element.
void Workbook::detach(const std::string& spelling, const Area& area) {
    const auto younger = youngerByArea_.find(area.key());
    if (younger == youngerByArea_.end()) {
        oldestByArea_.erase(area.key());
        return;
    }
    std::vector<std::string>& names = younger->second;
    if (std::string& oldest = oldestByArea_.find(area.key())->second; oldest != spelling) {
        std::erase(names, spelling);
    } else {
        oldest = std::move(names.front());
        names.erase(names.begin());
    }
    if (names.empty())
        youngerByArea_.erase(younger);
}

std::vector<std::string> Workbook::names() const {
    std::vector<std::string> spellings;
    names_.forEach([&spellings](const std::string& spelling, const auto&) { spellings.push_back(spelling); });
    // The order is by character code, so "Z" comes before "a".
    std::ranges::sort(spellings);
    return spellings;
}

std::optional<std::string_view> Workbook::nameOf(const Area& area) const {
    const auto* found = oldestByArea_.find(area.key());
    return found ? std::optional<std::string_view>(found->second) : std::nullopt;
}

std::optional<std::string> Workbook::definition(std::string_view name) const {
    const auto* found = names_.find(name);
    if (!found)
        return std::nullopt;
    const std::optional<Area>& area = found->second;
    std::string text = '=' + prefix_;
    if (area)
        appendR1C1(text, *area, letters_);
    else
        text += "#REF!";
    return text;
}

void Workbook::writeReference(std::string& text, const Area& area) const {
    text = prefix_;
    appendR1C1(text, area, letters_);
}

void Workbook::writeAddress(std::string& text, const Area& area) const {
    text = prefix_;
    appendA1(text, area, true);
}

std::optional<Area> Workbook::readReference(std::string_view text) const {
    if (text.starts_with('='))
        text.remove_prefix(1);
    // Both the equals sign and the prefix are optional. `substr` stops at the end of a shorter
    // text, which then does not match and is read whole.
    if (equalWithoutCase(text.substr(0, prefix_.size()), prefix_))
        text.remove_prefix(prefix_.size());
    return readR1C1(text, letters_);
}

} // namespace Host
