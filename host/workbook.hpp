#pragma once

#include "host/ascii.hpp"
#include "host/probedmap.hpp"
#include "host/value.hpp"

#include <optional>
#include <unordered_map>

namespace Host {

/// A workbook of one sheet: its cells' values and its defined names. Names compare without regard to case.
class Workbook {
public:
    Workbook() { rename("Book1.xlsx", "Sheet1"); }

    void rename(const std::string& book, const std::string& sheet);

    /// The add-in reads the letters when it opens.
    void setLetters(Letters letters) { letters_ = letters; }
    Letters letters() const { return letters_; }

    /// A cell that has not been handed out before, from the right-hand edge of the grid.
    Area freshCell();

    /// A single cell keeps a whole array. A range shares it out as Excel does an array formula's: a single row or
    /// column is repeated, and cells beyond the array get #N/A.
    void setValue(const Area& area, const Value& value);

    /// In a range, a cell that holds an array counts as its first element.
    Value value(const Area& area) const;

    /// The value of a reference; anything else as it is.
    Value dereference(const Value& value) const { return value.isReference() ? this->value(value.area()) : value; }

    /// Empties the cells, and turns the names that lay within them into #REF!. No other cell moves.
    void deleteCells(const Area& area);

    /// Defines a name, or points it somewhere else, as moving its cell does.
    void defineName(const std::string& name, const Area& area);
    bool deleteName(const std::string& name);

    /// Sorted.
    std::vector<std::string> names() const;

    /// The oldest of the names of exactly this area, as it stands until the names change.
    std::optional<std::string_view> nameOf(const Area& area) const;

    /// Such as "=[Book1.xlsx]Sheet1!R2C3".
    std::optional<std::string> definition(std::string_view name) const;

    /// Such as "[Book1.xlsx]Sheet1!R2C3" and "[Book1.xlsx]Sheet1!$C$2", written over `text`, whose memory serves again.
    void writeReference(std::string& text, const Area& area) const;
    void writeAddress(std::string& text, const Area& area) const;

    /// The reverse of `referenceText` and `definition`.
    std::optional<Area> readReference(std::string_view text) const;

private:
    /// Takes the name off the lists of its area.
    void detach(const std::string& spelling, const Area& area);

    std::string prefix_;
    Letters letters_;
    int freshCells_ = 0;
    std::unordered_map<std::uint64_t, Value> cells_;
    /// By the spelling of the latest definition; no area once the cells are gone.
    ProbedMap<std::string, std::optional<Area>, CaselessHash, CaselessEqual> names_;
    /// The names of each area in the order of their definition: the oldest where finding the area finds it, the
    /// younger apart, for the few areas that have more than one.
    ProbedMap<std::uint64_t, std::string> oldestByArea_;
    std::unordered_map<std::uint64_t, std::vector<std::string>> youngerByArea_;
};

} // namespace Host
