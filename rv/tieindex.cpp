/*
 * Keeps two maps in step: from an object to the records of what its settings name, and from a name
 * to the objects that follow it. Changes come in through set, setAll, drop and clear; names are
 * brought to their recorded form before they are stored, and follow and unfollow then adjust the
 * second map. Several records of one object may share a name, but the object follows it once, so a
 * name is let go only when no other record of that object still holds it.
 */
#include "rv/tieindex.hpp"

#include "rv/objectwrapper.hpp"

#include <algorithm>
#include <utility>

namespace Ravlin {

namespace {

/// Whether `names` holds `name`, in any case.
bool contains(std::span<const std::string> names, std::string_view name) {
    return std::ranges::any_of(names, [&](const std::string& named) { return CaseInsensitiveEqual()(named, name); });
}

/// Whether `names` are as a record of the object `id` holds them: at least one.
bool isNormalized(std::string_view id, std::span<const std::string> names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name.empty() || stripIdSuffix(name).size() != name.size() || CaseInsensitiveEqual()(name, id) ||
            contains(names.first(i), name))
            return false;
    }
    // No names make no record: set then passes an empty list on to replace, which removes the
    // record.
    return !names.empty();
}

/// The names as a record of the object `id` holds them, possibly none.
Tie normalized(std::string_view id, Tie tie) {
    // Packs the names to keep at the front, in their order, and compares each name with those kept
    // so far. For the object "swap", the names "Curve#0001", "", "SWAP" and "curve" come down to
    // "Curve".
    std::size_t kept = 0;
    for (std::string& name : tie.names) {
        if (const std::string_view stripped = stripIdSuffix(name); stripped.size() != name.size())
            name.resize(stripped.size());
        if (name.empty() || CaseInsensitiveEqual()(name, id) || contains(std::span(tie.names.data(), kept), name))
            continue;
        std::swap(tie.names[kept++], name);
    }
    tie.names.resize(kept);
    return tie;
}

/// Whether a record other than `except` names `name`.
bool otherNames(const Ties& records, const Tie* except, const std::string& name) {
    // Tells records apart by address, so `except` must point into `records` itself and not to a
    // copy.
    return std::ranges::any_of(records,
                               [&](const Tie& record) { return &record != except && contains(record.names, name); });
}

} // namespace

const Ties& TieIndex::recordsOf(const ObjectWrapper* follower) const {
    static const Ties none;
    const auto entry = followed_.find(follower);
    return entry == followed_.end() ? none : entry->second;
}

// The pointer holds only until the index next changes, since a flat map moves its entries when it
// grows.
const TieIndex::Followers* TieIndex::followersOf(std::string_view name) const {
    if (followers_.empty())
        return nullptr;
    const auto named = followers_.find(name);
    return named == followers_.end() ? nullptr : &named->second;
}

void TieIndex::set(ObjectWrapper* follower, std::string_view setting, std::span<const std::string> names, bool adding) {
    // A setter cell calculated again names what it named, and changes nothing; one that names something else, as a
    // sheet's setter cells do at every recalculation, changes its record in place.
    if (!adding)
        if (const auto entry = followed_.find(follower); entry != followed_.end())
            if (const auto record = std::ranges::find(entry->second, setting, &Tie::setting);
                record != entry->second.end()) {
                // Compares exactly, so a name that changes only in case still gets its new
                // spelling recorded.
                if (std::ranges::equal(record->names, names))
                    return;
                if (isNormalized(follower->id(), names)) {
                    rename(follower, entry->second, *record, names);
                    return;
                }
            }
    replace(follower, normalized(follower->id(), Tie{std::string(setting), {names.begin(), names.end()}}), adding);
}

void TieIndex::setAll(ObjectWrapper* follower, Ties records) {
    std::erase_if(records, [&](Tie& record) {
        record = normalized(follower->id(), std::move(record));
        return record.names.empty();
    });
    if (records.empty() && !followed_.contains(follower))
        return;
    // The old names go before the new ones are followed. The other way round, a name in both the
    // old and the new records would lose its follower.
    drop(follower);
    if (records.empty())
        return;
    for (const Tie& record : records)
        for (const std::string& name : record.names)
            follow(follower, name);
    followed_.emplace(follower, std::move(records));
}

// All records go, so no check for other records is needed: a name that two of them share is
// unfollowed twice, and the second time does nothing.
void TieIndex::drop(ObjectWrapper* follower) {
    const auto entry = followed_.find(follower);
    if (entry == followed_.end())
        return;
    for (const Tie& record : entry->second)
        for (const std::string& name : record.names)
            unfollow(follower, name);
    followed_.erase(entry);
}

void TieIndex::clear() {
    followers_.clear();
    followed_.clear();
}

void TieIndex::follow(ObjectWrapper* follower, const std::string& name) {
    followers_[name].insert(follower);
}

void TieIndex::unfollow(ObjectWrapper* follower, const std::string& name) {
    const auto named = followers_.find(name);
    if (named == followers_.end())
        return;
    named->second.erase(follower);
    // A name without followers must have no entry, since isFollowed asks only whether there is
    // one.
    if (named->second.empty())
        followers_.erase(named);
}

void TieIndex::rename(ObjectWrapper* follower, const Ties& records, Tie& record, std::span<const std::string> names) {
    if (names.size() == 1 && record.names.size() == 1) {
        // An engine or a pricer in place of another.
        std::string& named = record.names.front();
        // "Curve" and "CURVE" are the same key, so a change of case leaves the followers alone and
        // only the spelling below changes.
        if (!CaseInsensitiveEqual()(named, names.front())) {
            if (!otherNames(records, &record, named))
                unfollow(follower, named);
            follow(follower, names.front());
        }
        named = names.front();
        return;
    }
    // Touches only the difference: from "a", "b" to "b", "c", it unfollows "a" unless another
    // record names it, follows "c" and leaves "b". The record itself is overwritten last, because
    // both loops read its old names.
    for (const std::string& name : record.names)
        if (!contains(names, name) && !otherNames(records, &record, name))
            unfollow(follower, name);
    for (const std::string& name : names)
        if (!contains(record.names, name))
            follow(follower, name);
    record.names.assign(names.begin(), names.end());
}

void TieIndex::replace(ObjectWrapper* follower, Tie tie, bool adding) {
    auto entry = followed_.find(follower);
    if (entry == followed_.end()) {
        if (tie.names.empty())
            return;
        // This empty entry does not stay empty: with names at hand and no record yet, the first
        // branch below adds one.
        entry = followed_.emplace(follower, Ties()).first;
    }
    Ties& records = entry->second;
    const auto record = std::ranges::find(records, tie.setting, &Tie::setting);
    if (record == records.end()) {
        for (const std::string& name : tie.names)
            follow(follower, name);
        if (!tie.names.empty())
            records.push_back(std::move(tie));
    } else if (adding) {
        // Adding only lengthens a record; with no names to add, it stays as it is instead of being
        // removed.
        for (std::string& name : tie.names) {
            if (contains(record->names, name))
                continue;
            follow(follower, name);
            record->names.push_back(std::move(name));
        }
    } else if (tie.names.empty()) {
        // The record is erased only after this loop, which reads its names and leaves it out of
        // the search by its address.
        for (const std::string& name : record->names)
            if (!otherNames(records, &*record, name))
                unfollow(follower, name);
        records.erase(record);
    } else if (record->names != tie.names) {
        rename(follower, records, *record, tie.names);
    }
    // An object without records must have no entry. The iterator is still good here, as the steps
    // above changed only the other map and the records inside this entry.
    if (records.empty())
        followed_.erase(entry);
}

} // namespace Ravlin
