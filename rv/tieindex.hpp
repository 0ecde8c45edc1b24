#pragma once

// What the settings of the stored objects name, read both ways: by an object, what each of its settings names, which
// a setter changes and a journal keeps; by a name, the objects whose settings name it, which a store of that name asks
// for. The two directions are kept in step here and nowhere else.

#include "rv/object.hpp"
#include "rv/text.hpp"

#include <boost/unordered/unordered_flat_map.hpp>
#include <boost/unordered/unordered_flat_set.hpp>

#include <span>
#include <string>
#include <string_view>

namespace Ravlin {

class ObjectWrapper;

/// Invariant: an object follows a name exactly when one of its records names it, in any case; an object without
/// records has no entry, and neither has a name that nobody follows. A record names at least one identifier, each once,
/// without its suffix, and neither an empty one nor the object's own, whatever the names it was given.
class TieIndex {
public:
    using Followers = boost::unordered_flat_set<ObjectWrapper*>;

    /// Setting by setting; empty when its settings name nothing.
    const Ties& recordsOf(const ObjectWrapper* follower) const;
    /// The objects whose settings name `name`; null when there are none.
    const Followers* followersOf(std::string_view name) const;
    bool isFollowed(std::string_view name) const { return followersOf(name) != nullptr; }

    /// The setting `setting` of `follower` names `names` in place of what it named, or with `adding` besides. A record
    /// made again with the names it has changes nothing, and one that names others changes in place.
    void set(ObjectWrapper* follower, std::string_view setting, std::span<const std::string> names, bool adding);
    /// `records` replace all that `follower` had.
    void setAll(ObjectWrapper* follower, Ties records);
    /// `follower` follows nothing.
    void drop(ObjectWrapper* follower);
    void clear();

private:
    void follow(ObjectWrapper* follower, const std::string& name);
    void unfollow(ObjectWrapper* follower, const std::string& name);
    /// `record`, one of the `records` of `follower`, names `names`, which are as a record holds them.
    void rename(ObjectWrapper* follower, const Ties& records, Tie& record, std::span<const std::string> names);
    /// The record of `tie.setting` names `tie.names`, which are as a record holds them or none, instead of what it
    /// named or, with `adding`, besides.
    void replace(ObjectWrapper* follower, Tie tie, bool adding);

    boost::unordered_flat_map<std::string, Followers, CaseInsensitiveHash, CaseInsensitiveEqual> followers_;
    boost::unordered_flat_map<const ObjectWrapper*, Ties> followed_;
};

} // namespace Ravlin
