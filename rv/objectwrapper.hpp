#pragma once

// The repository's node for an identifier: the object stored under it, the ties to the objects that it is built from
// and to those built on it, its times, and whether it must be rebuilt. The ties make the dependency graph that a change
// travels along, marking what stands on it dirty, and that a deletion or a rebuild leaves consistent. A node is made
// for each object of a book, so a tie is dropped where it stands without a search, and a node costs no allocation
// beyond its lists.

#include "common/inlineobject.hpp"
#include "rv/clock.hpp"
#include "rv/object.hpp"

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Ravlin {

class ObjectWrapper;

/// Where an object lives, as far as a derived repository knows of such a thing. It ends with the object's deletion.
class Residence {
public:
    /// Where a wrapper, or a copy of its state, keeps its residence: inside, without an allocation.
    using Holder = Common::InlineObject<Residence, 3 * sizeof(void*)>;

    virtual ~Residence() = default;
    /// `id` is the object's, as its wrapper keeps it.
    virtual void dump(std::ostream& out, const std::string& id) const = 0;
    /// Gives `holder` a residence equal to this one.
    virtual void copyTo(Holder& holder) const = 0;
};

/// An identifier's place in the repository: the object stored under it, and a node of the dependency graph.
/// It outlives the deletion of its object while others depend on it, so that a new object there reaches them.
class ObjectWrapper {
public:
    ObjectWrapper(const ObjectWrapper&) = delete;
    ObjectWrapper& operator=(const ObjectWrapper&) = delete;

    explicit ObjectWrapper(std::string id) : id_(std::move(id)) {}

    /// In the case in which it was last stored anew.
    const std::string& id() const { return id_; }
    /// Possibly stale; empty after deletion.
    const boost::shared_ptr<Object>& object() const { return object_; }
    bool dirty() const { return dirty_; }
    /// Whether its object has been deleted, and nothing stored under it since. An identifier that a loaded group names
    /// and that was never stored holds no object either, but is not gone.
    bool gone() const { return gone_; }
    /// Whether an object that it is built on, directly or not, is gone; see `Repository::standsOnGone`.
    bool standsOnGone() const { return standsOnGone_; }
    TimePoint creationTime() const { return creationTime_; }
    TimePoint updateTime() const { return updateTime_; }
    /// Orders the stores from cells and loads: of two objects, the one stored later has the greater number. A rebuild
    /// keeps it, as the object stands where its cell or load put it.
    std::uint64_t storeNumber() const { return storeNumber_; }
    /// A tie between an object and one it is built from: the other end, and where this tie stands among those of the
    /// other end, so that it is dropped there without a search.
    struct Link {
        ObjectWrapper* wrapper;
        std::size_t slot;
    };

    /// Most objects stand on a few others, which are kept in place.
    using Links = boost::container::small_vector<Link, 2>;
    using Wrappers = boost::container::small_vector<ObjectWrapper*, 4>;

    /// Those of the object last stored, which may since have been deleted.
    const Links& precedents() const { return precedents_; }
    /// Those built directly on this one, in no particular order; some may have been deleted.
    Wrappers dependants() const;

    /// What a journal keeps of a wrapper to put it back: all but its identifier and its ties, of which it keeps the
    /// precedents by identifier, since a wrapper that holds no object may go meanwhile.
    struct State {
        boost::shared_ptr<Object> object; ///< Null when it held none.
        bool dirty = false;
        int height = 0;
        std::uint64_t storeNumber = 0;
        TimePoint creationTime, updateTime;
        Residence::Holder residence;
        boost::container::small_vector<std::string, 2> precedents;
    };

    /// Null when the object has none.
    Residence* residence() const { return residence_.get(); }
    /// Replaces the residence by an `R`, which is built inside the wrapper.
    template <class R, class... Args>
    R& emplaceResidence(Args&&... args) {
        return residence_.template emplace<R>(std::forward<Args>(args)...);
    }

private:
    friend class Repository;

    void reset(boost::shared_ptr<Object> object);

    /// Fills `state`, which is empty, with this wrapper's; with `clean`, as it was before it was just marked dirty.
    void snapshot(State& state, bool clean) const;
    /// Takes back all of `state` but the precedents, which only the repository can tie again.
    void restore(const State& state);

    /// Returns the earlier precedents.
    Wrappers observe(std::span<ObjectWrapper* const> precedents);

    /// Returns the tie's place among the dependants.
    std::size_t addDependant(Link tie);
    void dropDependant(std::size_t slot);
    /// Closes the gaps that dropped ties have left, and tells each moved dependant where its tie now stands.
    void closeGaps();

    /// Visits each direct or indirect dependant once, whatever diamonds and cycles lie between, and closes the gaps
    /// in the lists that it reads. Adds to `dirtied` those that were clean. With `stopAtDirty` it goes no further
    /// than a dependant that is dirty already, which is right only while all built on a dirty object are dirty.
    void markDependantsDirty(std::uint64_t change, bool stopAtDirty, std::vector<ObjectWrapper*>& dirtied);
    /// Whether an object that this one is built on is dirty.
    bool standsOnDirty() const;

    // What a retrieval reads comes first, then what a deletion reads.
    std::string id_; ///< What the repository's key views.
    boost::shared_ptr<Object> object_;
    int height_ = 0; ///< How many objects lay one on another below this one when it was stored.
    bool dirty_ = false;
    bool rebuilding_ = false;
    bool gone_ = false;
    bool standsOnGone_ = false; ///< Kept by `Repository::reachOf`.
    Residence::Holder residence_;
    Links precedents_;
    /// Unordered; a precedent listed twice has two. A dropped tie leaves a gap, whose slot names the next gap, so that
    /// dropping touches no other dependant; gaps are filled by new ties and closed by the next marking.
    std::vector<Link> dependants_;
    std::size_t firstGap_ = noGap;
    std::size_t dependantCount_ = 0;
    std::uint64_t lastChangeSeen_ = 0;
    std::uint64_t lastUrgeSeen_ = 0;    ///< See `Repository::urgeCallers`.
    std::uint64_t lastJournalSeen_ = 0; ///< The journal that has remembered it, by number; see `Repository::remember`.
    std::uint64_t storeNumber_ = 0;
    TimePoint creationTime_, updateTime_;

    static constexpr std::size_t noGap = ~std::size_t(0);
};

} // namespace Ravlin
