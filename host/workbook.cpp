#include "host/workbook.hpp"

#include "host/text.hpp"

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
    prefix_ = (std::ranges::all_of(book + sheet, isNameCharacter) ? place : enclose(place, '\'')) + '!';
}

Area Workbook::freshCell() {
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
    forEachCell(area, [&](const Area& cell) { elements.push_back(shareOf(value(cell), 0, 0)); });
    return Value::array(std::move(elements), area.columns());
}

void Workbook::deleteCells(const Area& area) {
    forEachCell(area, [&](const Area& cell) { cells_.erase(cell.key()); });
    for (auto& [key, name] : names_)
        if (name.area && area.contains(*name.area))
            detach(name);
}

void Workbook::defineName(const std::string& name, const Area& area) {
    Name& entry = names_[name];
    detach(entry);
    entry = {name, area};
    if (const auto [names, isFirst] = namesByArea_.try_emplace(area.key(), AreaNames{name, {}}); !isFirst)
        names->second.younger.push_back(name);
}

bool Workbook::deleteName(const std::string& name) {
    auto node = names_.extract(name);
    if (node)
        detach(node.mapped());
    return !node.empty();
}

void Workbook::detach(Name& name) {
    if (!name.area)
        return;
    const auto neighbours = namesByArea_.find(name.area->key());
    AreaNames& names = neighbours->second;
    if (names.oldest != name.spelling) {
        std::erase(names.younger, name.spelling);
    } else if (names.younger.empty()) {
        namesByArea_.erase(neighbours);
    } else {
        names.oldest = std::move(names.younger.front());
        names.younger.erase(names.younger.begin());
    }
    name.area.reset();
}

std::vector<std::string> Workbook::names() const {
    std::vector<std::string> spellings;
    for (const auto& [key, name] : names_)
        spellings.push_back(name.spelling);
    std::ranges::sort(spellings);
    return spellings;
}

std::optional<std::string_view> Workbook::nameOf(const Area& area) const {
    const auto found = namesByArea_.find(area.key());
    return found == namesByArea_.end() ? std::nullopt : std::optional<std::string_view>(found->second.oldest);
}

std::optional<std::string> Workbook::definition(std::string_view name) const {
    const auto found = names_.find(name);
    if (found == names_.end())
        return std::nullopt;
    const std::optional<Area>& area = found->second.area;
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
    if (equalWithoutCase(text.substr(0, prefix_.size()), prefix_))
        text.remove_prefix(prefix_.size());
    return readR1C1(text, letters_);
}

} // namespace Host
