#pragma once

#include "rv/repository.hpp"
#include "rv/text.hpp"

#include <iosfwd>
#include <memory>
#include <set>
#include <string>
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
    /// The identifier with the next update suffix, so that the cell's text changes and its dependants recalculate.
    std::string suffixId(const std::string& stub);
    /// The four digits of the last suffix.
    std::string updateCountText() const;

    /// What the defined name refers to now.
    std::string rangeReference() const;
    /// False once the cells have been deleted. Fails when Excel refuses to say, lest live objects pass for garbage.
    bool valid() const;

    const std::set<std::string, CaseInsensitiveLess>& residents() const { return residents_; }
    void registerObject(const std::string& stub) { residents_.insert(stub); }
    void unregisterObject(const std::string& stub) { residents_.erase(stub); }

    friend std::ostream& operator<<(std::ostream& out, const CallingRange& range);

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
    std::set<std::string, CaseInsensitiveLess> residents_;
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
    Pointer find(const std::string& name, const std::string& reference);
    Pointer add(const std::string& key, bool ownsName);
    Pointer addNamed(FunctionCall& call);

    std::unordered_map<std::string, Pointer> byKey_;
    /// Where to look when Excel reports a name other than the key: by book and name, and by reference. Only hints.
    std::unordered_map<std::string, std::weak_ptr<CallingRange>> hints_;
    unsigned keyCount_ = 0;
};

} // namespace Ravlin
