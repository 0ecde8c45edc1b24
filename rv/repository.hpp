#pragma once

#include "rv/object.hpp"
#include "rv/singleton.hpp"
#include "rv/text.hpp"

#include <boost/container/small_vector.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Ravlin {

class ObjectWrapper;

/// Who asks for an object to be built or stored.
enum class Origin {
    Cell,       ///< A constructor function.
    ValueObject ///< A load or a rebuild.
};

/// The store of objects by identifier. Identifiers are compared without regard to case, and every look-up drops an
/// update suffix.
///
/// Storing or deleting an object marks dirty all that were built from an earlier object of that identifier, directly
/// or not (`reachOf`). A dirty object is rebuilt from its value object when it is next retrieved, and fails naming an
/// object below it that is gone, as a book entered afresh from the cells that stand could not build it either. Where
/// the reach is decided, so is what stands on something gone: a deletion marks it on all above, a store clears it
/// where nothing else gone lies below, and a call asks it of each object that it names at the cost of a look-up.
///
/// The settings of an object that name others follow the identifiers that they name, whoever made them (a cell, a load
/// or a rebuild), as a setter's cell follows the cells that it names: the repository keeps a record of each such
/// setting (a `Tie`), which the setting replaces in place whenever it is made again. When an object of such an
/// identifier is stored or rebuilt, each object that is not dirty makes its settings again, and so then do the objects
/// built on it that have recorded calls, which may have changed what it named. A dirty object that others follow is
/// rebuilt as soon as it becomes dirty, as Excel calculates a cell as soon as a precedent changes, and so is a dirty
/// object with recorded calls, since a calibration may write into what it is built on; and as soon as an object is
/// rebuilt, so are the dirty objects built on it that have recorded calls. After a store, all this is done before the
/// next retrieval, so that the stores of one recalculation are followed once.
class Repository : public Singleton<Repository> {
public:
    /// While one lives, settings follow no replaced object until its end, and then follow the objects left: a load
    /// may replace an object twice, and must have stored all before its settings are made.
    class Deferral {
    public:
        Deferral();
        Deferral(const Deferral&) = delete;
        Deferral& operator=(const Deferral&) = delete;
        ~Deferral();
    };

    /// While one lives, the repository keeps what each object stored, rebuilt or marked dirty was before, so that
    /// `undo` can put it back: a load that fails must leave the book as it found it. Journals do not nest.
    ///
    /// The journal can be turned off, for timing a load against one that journals nothing and for hunting faults: while
    /// the environment variable ZANTOR_JOURNAL is "off" when a journal begins, that journal keeps nothing, `undo` puts
    /// nothing back and `ifUndone` drops its action, so a load that fails then leaves what it did. It is on otherwise.
    class Journal {
    public:
        Journal();
        Journal(const Journal&) = delete;
        Journal& operator=(const Journal&) = delete;
        /// Keeps the changes.
        ~Journal();

        /// Puts back every object that was replaced or rebuilt since, with its cells, its precedents and what its
        /// settings follow, and the dirty state of all that were marked dirty. An object stored under an identifier
        /// that held none stays, and is rebuilt when next used if it was built on what is put back. Settings that
        /// follow what is put back are made again with it, once no deferral is left.
        void undo() noexcept;

        /// Under a journal, has `action` run if it is undone, once the objects are back: for what a load changes
        /// outside the repository, such as fixings. Does nothing when no journal lives.
        static void ifUndone(std::function<void()> action);
    };

    Repository();
    virtual ~Repository();

    /// Returns the identifier to show. On failure no object has changed.
    virtual std::string storeObject(const std::string& id, boost::shared_ptr<Object> object, bool overwrite,
                                    Origin origin);

    boost::shared_ptr<Object> retrieveObject(std::string_view id);
    /// As `retrieveObject`, but null where the object is dirty and cannot be rebuilt, as a book entered afresh from the
    /// cells that stand could not build it either: on an object gone, or on arguments that it refuses today. Fails as
    /// `UnknownObject` where nothing is stored under `id`.
    boost::shared_ptr<Object> retrieveIfBuildable(std::string_view id);

    /// Fails unless the object is a `T`.
    template <class T>
    boost::shared_ptr<T> retrieveObject(std::string_view id) {
        const boost::shared_ptr<Object> object = retrieveObject(id);
        boost::shared_ptr<T> result = boost::dynamic_pointer_cast<T>(object);
        if (!result)
            failCast(id, typeName<T>(), *object);
        return result;
    }

    void deleteObject(std::string_view id);
    void deleteAllObjects(bool deletePermanent);

    std::size_t objectCount() const { return objectCount_; }
    bool objectExists(std::string_view id) const { return find(id) != nullptr; }

    /// The identifiers that the regular expression matches whole, in any case; all when it is empty. Sorted.
    std::vector<std::string> listObjectIDs(const std::string& pattern = {}) const;

    /// Whether the object stored under `top` is built on the identifier `bottom`, directly or not.
    bool builtOn(std::string_view top, std::string_view bottom) const;

    /// What the object was built from; for a group, those of its members that exist.
    std::vector<std::string> precedentIDs(std::string_view id) const;

    /// Whether `id` has a place in what stands on what: an object is stored under it, or one is built on it, or a
    /// group names it, stored or not.
    bool hasPlace(std::string_view id) const;
    /// The identifiers that the object stored under `id` is built on, as the repository keeps them: for a group, its
    /// members stored or not. None when nothing is stored under `id`.
    std::vector<std::string_view> builtOnIDs(std::string_view id) const;

    /// The setting `setting` of `object` now names `names`, in place of what it named before; with `adding`, besides
    /// that. Nothing changes unless `object` is the object stored under its identifier.
    void tie(const Object& object, std::string_view setting, std::span<const std::string> names, bool adding);
    /// The records of what the settings of the object stored under `id` name; empty when they name nothing.
    Ties ties(std::string_view id) const;

    /// "object 'e' cannot be rebuilt: …" when a setting of the object stored under `id` names an object that
    /// cannot be rebuilt on what it is built on now; "'s' is set with 'e', which is now an object of class
    /// SimpleQuote" when it names one that holds another class than when the setting was made, and "'s' is set with
    /// 'g', which now holds 'q', an object of class SimpleQuote" for a group that holds such a member; "'s' is set with
    /// 'g', which is not in the repository" when it names one that is gone; empty otherwise.
    std::string unbuildableSetting(std::string_view id) const;

    /// Whether the object stored under `id` is built, directly or not, on one that has been deleted and not stored
    /// again, so that a book entered afresh could not build it; false when nothing is stored under `id`. It is decided
    /// where a change's reach is (`reachOf`), so that asking costs one look-up, however much is gone.
    bool standsOnGone(std::string_view id) const;
    /// An object gone that the object stored under `id` stands on, as `standsOnGone` has it; empty when there is none.
    std::string deletedPrecedent(std::string_view id) const;
    /// False when no object is gone, at the cost of a comparison.
    bool mayHoldGone() const;
    /// "object 'c' cannot be rebuilt: no object with ID 'q' is stored" when the object stored under `id` stands on an
    /// object gone, as `deletedPrecedent` has it, with `id` as given; empty otherwise.
    std::string whyGoneBelow(std::string_view id) const;

    /// Fails where a book entered afresh from the cells that stand could not build the object stored under `id`: as
    /// `whyGoneBelow` where it stands on an object deleted, and as its rebuild fails where it cannot be built on what
    /// it stands on now, as on a precedent stored since as an object of a class that it does not take; as
    /// `UnknownObject` where nothing is stored under `id`. What is dirty and can be built again is rebuilt.
    void requireBuildable(std::string_view id);

    /// For questions about a stored object that do not need it rebuilt.
    const ObjectWrapper& inspect(std::string_view id) const;

    void logObject(std::string_view id, std::ostream& out) const;
    virtual void logAllObjects(std::ostream& out) const;

protected:
    /// Null when nothing is stored under `id`.
    ObjectWrapper* find(std::string_view id) const;
    ObjectWrapper& getObjectWrapper(std::string_view id) const;

    /// Stores or replaces, unless a precedent is missing.
    ObjectWrapper& put(const std::string& id, boost::shared_ptr<Object> object);

    /// Those that hold an object, in no particular order.
    std::vector<const ObjectWrapper*> storedWrappers() const;

private:
    struct Tables;
    struct Snapshot;

    /// Under a journal, remembers the wrapper as it is now, unless it already has been; `clean`: as it was before it
    /// was just marked dirty. Whatever changes a wrapper calls it first.
    void remember(ObjectWrapper& wrapper, bool clean = false);
    void undoJournal();

    [[noreturn]] static void failCast(std::string_view id, const std::string& wanted, const Object& found);

    /// Rebuilds one object whose precedents are clean, for the retrieval of `wanted`.
    void recreate(ObjectWrapper& wrapper, const ObjectWrapper& wanted);
    /// Drops the wrappers among `candidates` that hold no object and have no dependants, and so on downwards.
    void discardUnused(boost::container::small_vector<ObjectWrapper*, 4> candidates);

    /// What a change of `wrapper` reaches, decided here alone: marks dirty all built on it, directly or not, and has
    /// those rebuilt at once that must be. A store, a deletion, the undoing of a load and a follower that must be
    /// rebuilt each call it once for what they changed. A store and a deletion give `blockedBefore`, whether it was
    /// then gone or stood on something gone, and have what stands on something gone decided again.
    void reachOf(ObjectWrapper& wrapper, std::optional<bool> blockedBefore = std::nullopt);
    /// Keeps `standsOnGone` true on exactly the wrappers built, directly or not, on one that is gone, once `changed`
    /// has been stored, deleted or put back, or has had its precedents changed; `blockedBefore` as for `reachOf`.
    void reconsiderGone(ObjectWrapper& changed, bool blockedBefore);
    /// Has the dirty objects built on a rebuilt one, directly or not, that have recorded calls rebuilt at once: their
    /// calls may have changed what it replaces.
    void urgeCallers(const ObjectWrapper& rebuilt);
    /// Makes the settings that follow the objects replaced, and rebuilds the objects that wait for it, unless that is
    /// deferred or already under way. Failures are only logged.
    void follow() noexcept;
    void followReplaced();
    /// Makes again the settings of an object that follows a replaced one, unless it is dirty or already done. One
    /// whose settings cannot all be made again is rebuilt.
    void settle(ObjectWrapper& follower, std::unordered_set<const ObjectWrapper*>& settled);
    /// `target`, which others follow, cannot be rebuilt: they are rebuilt with what they can still be set with, and
    /// `target` is tried again after the next store or deletion.
    void breakFollowers(ObjectWrapper& target, std::string why);
    /// Marks a follower dirty, with all built on it, or has it let go in place of what its settings set where what
    /// they name is built on it.
    void unsettle(ObjectWrapper& follower);
    /// Keeps the classes of what the setting `setting` of `follower` has just been made with; see `unbuildableSetting`.
    /// False when they are those that it kept already.
    bool noteMadeWith(const ObjectWrapper& follower, std::string_view setting, std::span<const std::string> names,
                      bool adding);

    std::unique_ptr<Tables> tables_;
    std::size_t objectCount_ = 0;
};

} // namespace Ravlin
