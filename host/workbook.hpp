#pragma once

#include "host/text.hpp"
#include "host/value.hpp"

#include <optional>
#include <unordered_map>
#include <utility>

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
    /// The oldest name of each area, in one array that is probed linearly from the area's hash: finding an area reads
    /// one slot, or a few neighbouring ones.
    class OldestNames {
    public:
        /// Null when the area has no name.
        const std::string* find(std::uint64_t area) const;
        std::string* find(std::uint64_t area) { return const_cast<std::string*>(std::as_const(*this).find(area)); }
        /// False, and nothing changes, when the area has a name already.
        bool insert(std::uint64_t area, const std::string& name);
        /// Only for an area that has a name.
        void erase(std::uint64_t area);

    private:
        static constexpr std::uint64_t none = ~std::uint64_t(0); ///< No area has this key.

        struct Slot {
            std::uint64_t area = none;
            std::string name;
        };

        /// Fibonacci hashing.
        std::size_t home(std::uint64_t area) const { return (area * 0x9E3779B97F4A7C15u) >> shift_; }
        std::size_t mask() const { return slots_.size() - 1; }
        /// Where the area is, or the free slot where it would go.
        std::size_t slotOf(std::uint64_t area) const;
        void grow();

        std::vector<Slot> slots_; ///< A power of two of them, at most three quarters full.
        std::size_t count_ = 0;
        int shift_ = 64;
    };

    /// Takes the name off the lists of its area.
    void detach(const std::string& spelling, const Area& area);

    std::string prefix_;
    Letters letters_;
    int freshCells_ = 0;
    std::unordered_map<std::uint64_t, Value> cells_;
    /// By the spelling of the latest definition; no area once the cells are gone.
    std::unordered_map<std::string, std::optional<Area>, CaselessHash, CaselessEqual> names_;
    /// The names of each area in the order of their definition: the oldest where finding the area finds it, the
    /// younger apart, for the few areas that have more than one.
    OldestNames oldestByArea_;
    std::unordered_map<std::uint64_t, std::vector<std::string>> youngerByArea_;
};

} // namespace Host
