#pragma once

#include "rv/repository.hpp"
#include "rv/text.hpp"

#include <boost/container/small_vector.hpp>
#include <boost/static_string/static_string.hpp>
#include <boost/unordered/unordered_flat_map.hpp>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ravlin {

class FunctionCall;

/// The cells of one formula that stores objects, followed through the workbook by a defined name, the key; or, under
/// the key "VBA", all callers that are no cells.
class CallingRange {
public:
    /// `key` is "VBA" or a key of `CallingRanges::Keys`. `ownsName`: this run of the add-in has defined the name, and
    /// so may delete it.
    CallingRange(std::string_view key, bool ownsName);

    std::string_view key() const { return {key_.data(), key_.size()}; }

    /// Checks the identifier; an empty one becomes "obj" and the key. Only a load may bring such an identifier along,
    /// or one too long to be returned whole.
    std::string makeIdStub(const std::string& requestedId, Origin origin) const;
    /// Counts an update of the cells, and returns the count that its suffix shows.
    int nextUpdate();
    /// The identifier with the suffix of that update, so that the cell's text changes and its dependants recalculate.
    std::string suffixId(const std::string& stub, int update) const;
    /// The four digits of the last suffix.
    std::string updateCountText() const;

    /// What the defined name refers to now.
    std::string rangeReference() const;
    /// False once the cells have been deleted. Fails when Excel refuses to say, lest live objects pass for garbage.
    bool valid() const;

    /// The range and the identifiers of its residents, which are listed in the order given.
    void dump(std::ostream& out, const std::vector<std::string>& residents) const;

private:
    friend class CallingRanges;

    bool isCell() const;
    /// Whether the defined name refers to exactly these cells.
    bool isAt(std::string_view reference) const;
    void deleteName() const;
    /// Where the formula stood when it last stored an object.
    std::string_view lastReference() const { return {lastReference_.data(), lastReference_.size()}; }

    boost::static_string<6> key_;
    bool ownsName_;
    int updateCount_ = 0;
    /// Inside the range for the common lengths of a book's and a sheet's names.
    boost::container::small_vector<char, 40> lastReference_;
};

/// All calling ranges, and the way from a caller to its own. A range stays where it is until it is dropped.
class CallingRanges {
public:
    /// The caller's range, made and named on first use. No two formulas share one, and users' names are left alone.
    CallingRange& getCallingRange(FunctionCall& call);

    /// In the order of their keys.
    std::vector<const CallingRange*> all() const;

    /// Both delete the defined names, and the ranges.
    void drop(const CallingRange& range);
    void clear();

    /// A range generated or taken up under `_` and five hexadecimal digits is found by their number; "VBA" stands
    /// apart.
    class Keys {
    public:
        /// Null when no range has this key.
        CallingRange* find(std::string_view key);
        bool contains(std::string_view key) { return find(key) != nullptr; }
        /// Fails for a text that is no key, and for a key that a range has.
        CallingRange& emplace(std::string_view key, bool ownsName);
        void erase(std::string_view key);
        void clear();
        template <class Visit>
        void forEach(Visit visit) const {
            if (vba_)
                visit(*vba_);
            for (const auto& page : pages_)
                if (page)
                    for (const auto& range : page->ranges)
                        if (range)
                            visit(*range);
        }

    private:
        /// The ranges of consecutive numbers side by side, as they are mostly made and used in turn. A page goes
        /// with its last range.
        struct Page {
            static constexpr std::size_t size = 256;
            std::array<std::optional<CallingRange>, size> ranges;
            std::size_t count = 0;
        };

        /// Null where the page of the number has gone or never was.
        std::optional<CallingRange>* slot(std::uint32_t number);

        std::vector<std::unique_ptr<Page>> pages_;
        std::optional<CallingRange> vba_;
    };

private:
    CallingRange* find(const std::string& name, const std::string& reference);
    CallingRange& addNamed(FunctionCall& call);
    /// Records that the range's formula now stands at `reference`.
    void moveTo(CallingRange& range, std::string_view reference);

    Keys byKey_;
    // Where to look when Excel reports a name other than the key; only hints. A range has at most one entry by
    // reference, whose key views its `lastReference`.
    boost::unordered_flat_map<std::string_view, CallingRange*> byReference_;
    std::unordered_map<std::string, CallingRange*> byBookAndName_;
    unsigned keyCount_ = 0;
};

} // namespace Ravlin
