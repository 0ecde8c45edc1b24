#pragma once

#include "rv/repository.hpp"
#include "rv/text.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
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
    /// `ownsName`: this run of the add-in has defined the name, and so may delete it.
    CallingRange(std::string key, bool ownsName) : key_(std::move(key)), ownsName_(ownsName) {}

    const std::string& key() const { return key_; }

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
    bool isAt(const std::string& reference) const;
    void deleteName() const;

    std::string key_;
    bool ownsName_;
    std::string lastReference_; ///< Where the formula stood when it last stored an object.
    int updateCount_ = 0;
};

/// All calling ranges, and the way from a caller to its own.
class CallingRanges {
public:
    using Pointer = std::shared_ptr<CallingRange>;

    /// The caller's range, made and named on first use. No two formulas share one, and users' names are left alone.
    Pointer getCallingRange(FunctionCall& call);

    /// In the order of their keys.
    std::vector<Pointer> all() const;

    /// Both delete the defined names.
    void drop(const CallingRange& range);
    void clear();

private:
    /// A range generated or taken up under `_` and five hexadecimal digits is found by their number; "VBA" stands
    /// apart.
    class Keys {
    public:
        /// Null when no range has this key.
        const Pointer* find(std::string_view key) const;
        bool contains(std::string_view key) const { return find(key) != nullptr; }
        Pointer& operator[](std::string_view key);
        void erase(std::string_view key);
        void clear();
        template <class Visit>
        void forEach(Visit visit) const {
            if (vba_)
                visit(vba_);
            for (const auto& [number, range] : numbered_)
                visit(range);
        }

    private:
        boost::unordered_flat_map<std::uint32_t, Pointer> numbered_;
        Pointer vba_;
    };

    Pointer find(const std::string& name, const std::string& reference);
    Pointer add(const std::string& key, bool ownsName);
    Pointer addNamed(FunctionCall& call);

    Keys byKey_;
    /// Where to look when Excel reports a name other than the key: by book and name, and by reference. Only hints.
    std::unordered_map<std::string, std::weak_ptr<CallingRange>> hints_;
    unsigned keyCount_ = 0;
};

} // namespace Ravlin
