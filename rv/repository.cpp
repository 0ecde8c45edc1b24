#include "rv/repository.hpp"

#include "rv/group.hpp"
#include "rv/loadorder.hpp"
#include "rv/logger.hpp"
#include "rv/objectwrapper.hpp"
#include "rv/serializationfactory.hpp"
#include "rv/tieindex.hpp"
#include "rv/wrongclass.hpp"

#include <boost/regex.hpp>
#include <boost/unordered/unordered_flat_map.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Ravlin {

namespace {

/// The library's queries, notifications and destructors recurse along a chain of objects, on Excel's stack.
constexpr int maxHeight = 1000;

[[noreturn]] void failDependsOnItself(const ObjectWrapper& wrapper) {
    fail("object '", wrapper.id(), "' depends on itself");
}

/// The dirty objects that `top` is built from, directly or not, each after its own, and `top` last. Fails on a cycle.
std::vector<ObjectWrapper*> dirtyPrecedentsFirst(ObjectWrapper& top) {
    // Numbered in the order in which a depth-first search along the precedents meets them. Kahn's order, which takes
    // the earliest of those ready, is then that search's post-order, and `cycleIn` finds the cycle that the search
    // runs into first.
    // Room at once for as many as most rebuilds remake.
    constexpr std::size_t usual = 16;
    std::vector<ObjectWrapper*> wrappers;
    std::unordered_map<const ObjectWrapper*, std::size_t> positions(usual);
    Edges before;
    std::vector<std::pair<std::size_t, std::size_t>> path;
    wrappers.reserve(usual);
    before.reserve(usual);
    path.reserve(usual);
    wrappers.push_back(&top);
    positions.emplace(&top, 0);
    before.emplace_back();
    path.emplace_back(0, 0);
    while (!path.empty()) {
        auto& [item, next] = path.back();
        const ObjectWrapper::Links& below = wrappers[item]->precedents();
        if (next == below.size()) {
            path.pop_back();
            continue;
        }
        ObjectWrapper* precedent = below[next++].wrapper;
        // A deleted precedent cannot be rebuilt: the creator says that it is missing.
        if (!precedent->dirty() || !precedent->object())
            continue;
        const auto [position, isNew] = positions.try_emplace(precedent, wrappers.size());
        before[item].push_back(position->second);
        if (isNew) {
            wrappers.push_back(precedent);
            before.emplace_back();
            path.emplace_back(position->second, 0);
        }
    }
    const std::vector<std::size_t> order = topologicalOrder(before);
    if (order.size() < wrappers.size())
        failDependsOnItself(*wrappers[cycleIn(before).front()]);
    std::vector<ObjectWrapper*> ordered;
    ordered.reserve(order.size());
    for (const std::size_t item : order)
        ordered.push_back(wrappers[item]);
    return ordered;
}

/// An object that one of `tops` is built on, directly or not, for which `found` holds; null when there is none. The
/// walk goes on below an object only where `through` holds for it.
template <class Found, class Through>
const ObjectWrapper* below(std::span<const ObjectWrapper* const> tops, const Found& found, const Through& through) {
    std::vector<const ObjectWrapper*> pending(tops.begin(), tops.end());
    std::unordered_set<const ObjectWrapper*> seen;
    while (!pending.empty()) {
        const ObjectWrapper* next = pending.back();
        pending.pop_back();
        for (const ObjectWrapper::Link& link : next->precedents()) {
            if (found(*link.wrapper))
                return link.wrapper;
            if (through(*link.wrapper) && seen.insert(link.wrapper).second)
                pending.push_back(link.wrapper);
        }
    }
    return nullptr;
}

template <class Found>
const ObjectWrapper* below(const ObjectWrapper& top, const Found& found) {
    const ObjectWrapper* const tops[] = {&top};
    return below(tops, found, [](const ObjectWrapper&) { return true; });
}

/// Whether `top` is built on `bottom`, directly or not.
bool standsOn(const ObjectWrapper& top, const ObjectWrapper& bottom) {
    return below(top, [&](const ObjectWrapper& wrapper) { return &wrapper == &bottom; }) != nullptr;
}

/// Whether an object on `precedents`, stored over `existing`, would be built on it, directly or through objects that
/// stand: what stands on a deleted object is built on whatever is stored there next, so the walk goes no further down
/// than a deleted one. A precedent that `existing` stands on already leads back to it only through a loop, which the
/// repository never holds: only new precedents of a standing object are walked, so that a recalculation of a chain,
/// each link stored again on what it stood on, walks nothing.
bool leadsBackTo(std::span<ObjectWrapper* const> precedents, const ObjectWrapper& existing) {
    boost::container::small_vector<const ObjectWrapper*, 4> fresh;
    for (const ObjectWrapper* precedent : precedents) {
        if (precedent == &existing)
            return true;
        if (!precedent->gone() &&
            (existing.gone() ||
             std::ranges::none_of(existing.precedents(),
                                  [precedent](const ObjectWrapper::Link& link) { return link.wrapper == precedent; })))
            fresh.push_back(precedent);
    }
    return !fresh.empty() && below(
                                 fresh, [&existing](const ObjectWrapper& wrapper) { return &wrapper == &existing; },
                                 [](const ObjectWrapper& wrapper) { return !wrapper.gone(); }) != nullptr;
}

/// An object that `top` is built on, directly or not, and that has been deleted; null when there is none.
const ObjectWrapper* deletedBelow(const ObjectWrapper& top) {
    if (!top.standsOnGone())
        return nullptr;
    return below(top, [](const ObjectWrapper& wrapper) { return wrapper.gone(); });
}

/// Whether what is built on `wrapper` stands on something gone through it.
bool blocks(const ObjectWrapper& wrapper) {
    return wrapper.gone() || wrapper.standsOnGone();
}

} // namespace

/// A wrapper that held an object, as a journal first saw it.
struct Repository::Snapshot {
    explicit Snapshot(const std::string& id) : id(id) {}

    std::string id;
    ObjectWrapper::State state;
    Ties ties;
};

struct Repository::Tables {
    /// Each key views its wrapper's identifier. The wrappers stay where they are, for their dependants and residences.
    boost::unordered_flat_map<std::string_view, std::unique_ptr<ObjectWrapper>, CaseInsensitiveHash,
                              CaseInsensitiveEqual>
        objectMap;
    std::uint64_t changeCount = 0;
    /// Of the wrappers, those whose object has been deleted and nothing stored since.
    std::size_t goneCount = 0;
    /// Numbers the stores; see `ObjectWrapper::storeNumber`.
    std::uint64_t storeCount = 0;

    /// The wrapper under this identifier, with or without an object; null when there is none. One probe serves
    /// retrievals and stores alike.
    [[gnu::noinline]] ObjectWrapper* wrapperAt(std::string_view id) const {
        const auto found = objectMap.find(id);
        return found == objectMap.end() ? nullptr : found->second.get();
    }
    /// A wrapper without an object, for an identifier that has none.
    [[gnu::noinline]] ObjectWrapper& addWrapper(const std::string& id) {
        auto created = std::make_unique<ObjectWrapper>(id);
        const std::string_view key = created->id();
        return *objectMap.emplace(key, std::move(created)).first->second;
    }

    /// The wrappers of the last two objects retrieved, of which a setter's cell has just retrieved the object that
    /// it sets and what it sets on it; null for one that is gone.
    std::array<ObjectWrapper*, 2> retrieved{};
    std::size_t retrievals = 0;

    void noteRetrieved(ObjectWrapper& wrapper) { retrieved[retrievals++ % retrieved.size()] = &wrapper; }
    /// The wrapper under `id` if it is one of the last retrieved; null otherwise.
    ObjectWrapper* recentlyRetrieved(std::string_view id) const {
        for (ObjectWrapper* wrapper : retrieved)
            if (wrapper && CaseInsensitiveEqual()(wrapper->id(), id))
                return wrapper;
        return nullptr;
    }

    int rebuildDepth = 0;
    /// Rebuilt by the current retrieval, and waiting for their engines and pricers.
    std::vector<boost::shared_ptr<Object>> rebuilt;

    /// What the settings of the stored objects name, by object and by name. A wrapper stays while it is stored.
    TieIndex ties;

    int deferrals = 0;
    bool following = false;
    /// Stored or rebuilt, and not yet followed.
    std::vector<std::string> replaced;
    /// Dirty, and to be rebuilt before the settings follow.
    std::vector<std::string> urgent;
    /// Dirty objects that others follow and that could not be rebuilt, and why: each is tried again after the next
    /// store or deletion.
    struct Broken {
        std::string id, why;
    };
    std::vector<Broken> broken;
    /// An object that a setting was last made with, or a member of a group that it was made with, and its class.
    struct MadeWith {
        std::string id;
        const std::type_info* type;
    };
    struct SettingMade {
        std::string setting;
        std::vector<MadeWith> objects;
    };
    /// Of each follower, what each of its settings was last made with: what is set with it is said to hold another
    /// class when its questions fail.
    std::unordered_map<const ObjectWrapper*, std::vector<SettingMade>> madeWith;

    void mended(std::string_view id) {
        std::erase_if(broken, [&](const Broken& target) { return CaseInsensitiveEqual()(target.id, id); });
    }
    /// Moves on when an object becomes dirty and when `urgent` is taken. Until then a walk of `urgeCallers` skips what
    /// an earlier one has seen, which has listed in `urgent` all that needs it there, beyond as well.
    std::uint64_t urgeCount = 1;
    /// Left clean on a dirty object that they are built on: by a store whose creator did not rebuild a precedent, by
    /// a rebuild over a deleted one, or by a cycle. While one is, marking must walk past objects already dirty.
    std::vector<ObjectWrapper*> cleanOnDirty;

    std::vector<std::string> takeUrgent() {
        ++urgeCount;
        return std::exchange(urgent, {});
    }
    /// Set after a store or a deletion, when an object that could not be rebuilt may be again.
    bool brokenMayMend = false;

    void retryBroken() { brokenMayMend = !broken.empty(); }
    /// Whether something is to be followed before the next retrieval.
    bool pending() const { return !urgent.empty() || !replaced.empty() || brokenMayMend; }
    void noteIfCleanOnDirty(ObjectWrapper& wrapper) {
        if (wrapper.standsOnDirty() && std::ranges::find(cleanOnDirty, &wrapper) == cleanOnDirty.end())
            cleanOnDirty.push_back(&wrapper);
    }

    /// Of the journal that lives, the wrappers that held an object as it first saw them; null when none lives. Every
    /// change to a wrapper under a journal is remembered first, so that these are what the journal puts back.
    std::unique_ptr<std::deque<Snapshot>> journal;
    /// The identifiers that held no object when the journal first saw them: what a load stores there may stay.
    std::vector<std::string> storedAnew;
    /// Numbers the journals, so that a wrapper tells at once whether the one that lives has remembered it.
    std::uint64_t journalCount = 0;
    std::vector<std::function<void()>> undoActions;

    bool mustBeRebuiltAtOnce(const ObjectWrapper& stale) const {
        return stale.object() && (stale.object()->hasRecordedCalls() || ties.isFollowed(stale.id()));
    }
};

Repository::Repository() : tables_(std::make_unique<Tables>()) {}

Repository::~Repository() = default;

ObjectWrapper* Repository::find(std::string_view id) const {
    ObjectWrapper* wrapper = tables_->wrapperAt(stripIdSuffix(id));
    return wrapper && wrapper->object() ? wrapper : nullptr;
}

ObjectWrapper& Repository::getObjectWrapper(std::string_view id) const {
    ObjectWrapper* wrapper = find(id);
    if (!wrapper)
        throw UnknownObject(id);
    return *wrapper;
}

const ObjectWrapper& Repository::inspect(std::string_view id) const {
    const ObjectWrapper* wrapper = find(id);
    if (!wrapper)
        throw UnknownObject(id);
    return *wrapper;
}

std::string Repository::storeObject(const std::string& id, boost::shared_ptr<Object> object, bool overwrite, Origin) {
    if (!overwrite && objectExists(id))
        fail("Cannot store object with ID '", id, "' because an object with that ID already exists");
    put(id, std::move(object));
    return id;
}

ObjectWrapper& Repository::put(const std::string& id, boost::shared_ptr<Object> object) {
    ObjectWrapper* existing = tables_->wrapperAt(id);
    ObjectWrapper::Wrappers precedents;
    int height = 0;
    for (const std::string& precedent : object->properties()->precedentIDs()) {
        ObjectWrapper& below = getObjectWrapper(precedent);
        height = std::max(height, precedents.emplace_back(&below)->height_ + 1);
    }
    // Built on the object that it replaces, directly or through others, it would have been made from the old one and
    // would be made from itself at the next rebuild, which a book entered afresh could not do: a loop is refused before
    // anything changes, on every road that stores. Only an object built on the old one leads back to it, so most
    // stores walk nothing.
    if (existing && (std::ranges::find(precedents, existing) != precedents.end() ||
                     (!existing->dependants_.empty() && leadsBackTo(precedents, *existing))))
        failDependsOnItself(*existing);

    // What is built on a group is built on its members, and is rebuilt when one of them is stored, even one that a
    // loaded group names before it is stored. A member that stands on the group itself would close a loop.
    std::vector<std::string_view> absent;
    if (const auto* group = dynamic_cast<const Group*>(object.get())) {
        for (const std::string& member : group->objectIDs()) {
            const std::string_view name = stripIdSuffix(member);
            if (name.empty() || CaseInsensitiveEqual()(name, stripIdSuffix(id)))
                continue;
            ObjectWrapper* named = tables_->wrapperAt(name);
            if (!named)
                absent.push_back(name);
            else if (!existing || (named != existing && !standsOn(*named, *existing)))
                height = std::max(height, precedents.emplace_back(named)->height_ + 1);
        }
    }
    if (height > maxHeight)
        fail("Cannot store object with ID '", id, "' because more than ", maxHeight,
             " objects would be built one on another");
    for (const std::string_view name : absent) {
        ObjectWrapper* named = tables_->wrapperAt(name);
        precedents.push_back(named ? named : &tables_->addWrapper(std::string(name)));
    }

    ObjectWrapper& wrapper = existing ? *existing : tables_->addWrapper(id);
    remember(wrapper);
    const bool blockedBefore = blocks(wrapper);
    tables_->goneCount -= wrapper.gone();
    if (!wrapper.object()) {
        // A new object takes the case in which it is stored. Only the case changes, in place, and the key that views
        // the identifier, compared without regard to case, still finds it.
        std::ranges::copy(id, wrapper.id_.begin());
        ++objectCount_;
    }
    wrapper.reset(std::move(object));
    wrapper.height_ = height;
    wrapper.storeNumber_ = ++tables_->storeCount;
    discardUnused(wrapper.observe(precedents));
    tables_->ties.setAll(&wrapper, wrapper.object()->ties());
    if (tables_->ties.isFollowed(wrapper.id()))
        tables_->replaced.push_back(wrapper.id());
    reachOf(wrapper, blockedBefore);
    tables_->noteIfCleanOnDirty(wrapper);
    tables_->retryBroken();
    return wrapper;
}

void Repository::reachOf(ObjectWrapper& wrapper, std::optional<bool> blockedBefore) {
    // As in a book entered afresh from the cells that stand: all that stands on a changed object, directly or not, is
    // built again on what it is now, and all that stands on one that is gone fails naming it (see `recreate`), whatever
    // else names it. What stands on something gone is known from then on, until what is gone is stored again.
    if (blockedBefore)
        reconsiderGone(wrapper, *blockedBefore);
    ++tables_->urgeCount;
    // Otherwise all that is built on a dirty object is dirty already, so a store in each link of a stale chain, as a
    // recalculation makes, walks only what it dirties.
    std::erase_if(tables_->cleanOnDirty,
                  [](const ObjectWrapper* clean) { return clean->dirty() || !clean->standsOnDirty(); });
    std::vector<ObjectWrapper*> dirtied;
    wrapper.markDependantsDirty(++tables_->changeCount, tables_->cleanOnDirty.empty(), dirtied);
    if (tables_->journal)
        for (ObjectWrapper* stale : dirtied)
            remember(*stale, true);
    // What others follow, and a calibration that may write into what it is built on.
    for (const ObjectWrapper* stale : dirtied)
        if (tables_->mustBeRebuiltAtOnce(*stale))
            tables_->urgent.push_back(stale->id());
}

void Repository::reconsiderGone(ObjectWrapper& changed, bool blockedBefore) {
    const auto builtOnGone = [](const ObjectWrapper& wrapper) {
        return std::ranges::any_of(wrapper.precedents_,
                                   [](const ObjectWrapper::Link& link) { return blocks(*link.wrapper); });
    };
    // Marks all built on `from`, directly or not, that are not marked yet; all built on a marked one are.
    const auto markAbove = [](ObjectWrapper& from) {
        std::vector<ObjectWrapper*> pending{&from};
        while (!pending.empty()) {
            ObjectWrapper* next = pending.back();
            pending.pop_back();
            for (const ObjectWrapper::Link& tie : next->dependants_)
                if (tie.wrapper && !std::exchange(tie.wrapper->standsOnGone_, true))
                    pending.push_back(tie.wrapper);
        }
    };
    if (!blockedBefore) {
        // Nothing stood on something gone through it: only what it is built on now can make it, and all above it, so.
        changed.standsOnGone_ = builtOnGone(changed);
        if (blocks(changed))
            markAbove(changed);
        return;
    }
    // What stood on something gone through it may no longer: all marked above it are decided again, from what each is
    // built on besides, which also ends a mark that a cycle would keep alive.
    std::vector<ObjectWrapper*> cleared{&changed};
    changed.standsOnGone_ = false;
    for (std::size_t i = 0; i < cleared.size(); ++i)
        for (const ObjectWrapper::Link& tie : cleared[i]->dependants_)
            if (tie.wrapper && std::exchange(tie.wrapper->standsOnGone_, false))
                cleared.push_back(tie.wrapper);
    for (ObjectWrapper* wrapper : cleared)
        if (!wrapper->standsOnGone_ && builtOnGone(*wrapper)) {
            wrapper->standsOnGone_ = true;
            markAbove(*wrapper);
        }
}

void Repository::urgeCallers(const ObjectWrapper& rebuilt) {
    if (rebuilt.dependants_.empty())
        return;
    // The rebuild of a chain from the bottom up walks each dirty object above once, not once for each link below it.
    const std::uint64_t walk = tables_->urgeCount;
    std::vector<const ObjectWrapper*> pending{&rebuilt};
    while (!pending.empty()) {
        const ObjectWrapper* next = pending.back();
        pending.pop_back();
        for (const ObjectWrapper::Link& tie : next->dependants_) {
            if (!tie.wrapper || !tie.wrapper->dirty() || std::exchange(tie.wrapper->lastUrgeSeen_, walk) == walk)
                continue;
            pending.push_back(tie.wrapper);
            if (tie.wrapper->object() && tie.wrapper->object()->hasRecordedCalls())
                tables_->urgent.push_back(tie.wrapper->id());
        }
    }
}

void Repository::tie(const Object& object, std::string_view setting, std::span<const std::string> names, bool adding) {
    // An object stored under a generated identifier records it as a user property.
    const std::string& objectId = object.properties()->objectId();
    const std::string storedId = objectId.empty() ? object.properties()->storedId() : std::string();
    const std::string_view id = stripIdSuffix(objectId.empty() ? storedId : objectId);
    // A setter's cell has just retrieved the object that it sets.
    ObjectWrapper* wrapper = tables_->recentlyRetrieved(id);
    if (!wrapper)
        wrapper = find(id);
    if (!wrapper || wrapper->object().get() != &object)
        return;
    tables_->ties.set(wrapper, setting, names, adding);
    noteMadeWith(*wrapper, setting, names, adding);
}

bool Repository::noteMadeWith(const ObjectWrapper& follower, std::string_view setting,
                              std::span<const std::string> names, bool adding) {
    // Each named object that is stored, followed by the stored members of a group.
    const auto visit = [&](const auto& take) {
        for (const std::string& name : names) {
            const ObjectWrapper* named = find(name);
            if (!named)
                continue;
            take(named->id(), *named->object());
            if (const auto* group = dynamic_cast<const Group*>(named->object().get()))
                for (const std::string& member : group->objectIDs())
                    if (const ObjectWrapper* held = find(member))
                        take(held->id(), *held->object());
        }
    };
    std::vector<Tables::SettingMade>& settings = tables_->madeWith[&follower];
    auto record = std::ranges::find(settings, setting, &Tables::SettingMade::setting);
    if (record == settings.end()) {
        record = settings.insert(settings.end(), {std::string(setting), {}});
    } else if (!adding) {
        // A setter cell calculated again with what it had copies nothing.
        std::size_t next = 0;
        bool same = true;
        visit([&](const std::string& id, const Object& object) {
            same = same && next < record->objects.size() && record->objects[next].id == id &&
                   record->objects[next].type == &typeid(object);
            ++next;
        });
        if (same && next == record->objects.size())
            return false;
        record->objects.clear();
    }
    visit([&](const std::string& id, const Object& object) { record->objects.push_back({id, &typeid(object)}); });
    return true;
}

Ties Repository::ties(std::string_view id) const {
    return tables_->ties.recordsOf(&getObjectWrapper(id));
}

Repository::Deferral::Deferral() {
    ++instance().tables_->deferrals;
}

Repository::Deferral::~Deferral() {
    Repository& repository = instance();
    if (--repository.tables_->deferrals == 0)
        repository.follow();
}

void Repository::follow() noexcept {
    if (tables_->deferrals > 0 || tables_->following)
        return;
    tables_->following = true;
    try {
        followReplaced();
    } catch (const std::exception& e) {
        logWriteMessage(std::string("Unable to make again the settings that follow a replaced object: ") + e.what(),
                        logLevelWarning);
    } catch (...) {
        logWriteMessage("Unable to make again the settings that follow a replaced object", logLevelWarning);
    }
    tables_->replaced.clear();
    tables_->takeUrgent();
    tables_->brokenMayMend = false;
    tables_->following = false;
}

void Repository::followReplaced() {
    // Each object once: a cycle of objects that follow each other ends.
    std::unordered_set<const ObjectWrapper*> rebuiltAtOnce, settled;
    while (tables_->pending()) {
        if (std::exchange(tables_->brokenMayMend, false))
            for (const Tables::Broken& target : tables_->broken)
                tables_->urgent.push_back(target.id);
        for (const std::string& id : tables_->takeUrgent()) {
            // It may have been stored again, or have ceased to be followed, since it became dirty.
            ObjectWrapper* stale = find(id);
            if (!stale || !stale->dirty() || !tables_->mustBeRebuiltAtOnce(*stale)) {
                tables_->mended(id);
                continue;
            }
            if (!rebuiltAtOnce.insert(stale).second)
                continue;
            tables_->mended(id);
            try {
                retrieveObject(id);
            } catch (const std::exception& e) {
                logWriteMessage("Unable to rebuild object '" + id + "', which other objects follow: " + e.what(),
                                logLevelWarning);
                if (tables_->ties.isFollowed(stale->id()))
                    breakFollowers(*stale, e.what());
            }
        }
        std::vector<ObjectWrapper*> followers;
        for (const std::string& id : std::exchange(tables_->replaced, {})) {
            const TieIndex::Followers* named = tables_->ties.followersOf(id);
            if (!named)
                continue;
            const std::size_t first = followers.size();
            std::ranges::copy_if(*named, std::back_inserter(followers),
                                 [](const ObjectWrapper* wrapper) { return wrapper->object() != nullptr; });
            // In the order of their identifiers, whatever the order of the table.
            std::sort(followers.begin() + first, followers.end(), [](const ObjectWrapper* a, const ObjectWrapper* b) {
                return CaseInsensitiveLess()(a->id(), b->id());
            });
        }
        // An object built on another that follows the same one makes its settings after that one.
        std::ranges::stable_sort(followers, {}, [](const ObjectWrapper* wrapper) { return wrapper->height_; });
        for (ObjectWrapper* follower : followers)
            settle(*follower, settled);
    }
}

bool Repository::mayHoldGone() const {
    return tables_->goneCount != 0;
}

bool Repository::standsOnGone(std::string_view id) const {
    const ObjectWrapper* wrapper = find(id);
    return wrapper && wrapper->standsOnGone();
}

std::string Repository::deletedPrecedent(std::string_view id) const {
    const ObjectWrapper* top = find(id);
    const ObjectWrapper* gone = top ? deletedBelow(*top) : nullptr;
    return gone ? gone->id() : std::string();
}

std::string Repository::whyGoneBelow(std::string_view id) const {
    const std::string gone = deletedPrecedent(id);
    if (gone.empty())
        return {};
    return "object '" + std::string(stripIdSuffix(id)) + "' cannot be rebuilt: " + UnknownObject(gone).what();
}

void Repository::requireBuildable(std::string_view id) {
    if (const std::string why = whyGoneBelow(id); !why.empty())
        fail(why);
    retrieveObject(id);
}

std::string Repository::unbuildableSetting(std::string_view id) const {
    const ObjectWrapper* follower = find(id);
    if (!follower)
        return {};
    const Ties& records = tables_->ties.recordsOf(follower);
    for (const Tie& record : records)
        for (const std::string& name : record.names)
            for (const Tables::Broken& target : tables_->broken)
                if (CaseInsensitiveEqual()(target.id, name))
                    return "object '" + target.id + "' cannot be rebuilt: " + target.why;
    // What a setting was made with and is gone: a deleted engine, pricer or group leaves the setting unmade.
    const std::string setWith = "'" + follower->id() + "' is set with '";
    for (const Tie& record : records)
        for (const std::string& name : record.names)
            if (!find(name))
                return setWith + name + "', which is not in the repository";
    // What a setting was made with, stored again as another class, or a group of them that now holds one.
    const auto made = tables_->madeWith.find(follower);
    if (made == tables_->madeWith.end())
        return {};
    const auto madeAs = [&](const std::string& name) -> const std::type_info* {
        for (const Tables::SettingMade& setting : made->second)
            for (const Tables::MadeWith& object : setting.objects)
                if (CaseInsensitiveEqual()(object.id, name))
                    return object.type;
        return nullptr;
    };
    for (const Tie& record : records) {
        for (const std::string& name : record.names) {
            const ObjectWrapper* named = find(name);
            if (!named)
                continue;
            const Object& object = *named->object();
            if (const std::type_info* type = madeAs(named->id()); type && *type != typeid(object))
                return setWith + named->id() + "', which is now " + describeObject(object);
            if (const auto* group = dynamic_cast<const Group*>(&object))
                for (const std::string& member : group->objectIDs()) {
                    const ObjectWrapper* held = find(member);
                    if (!held)
                        continue;
                    const Object& heldObject = *held->object();
                    if (const std::type_info* type = madeAs(held->id()); !type || *type != typeid(heldObject))
                        return setWith + named->id() + "', which now holds '" + held->id() + "', " +
                               describeObject(heldObject);
                }
        }
    }
    return {};
}

void Repository::breakFollowers(ObjectWrapper& target, std::string why) {
    tables_->broken.push_back({target.id(), std::move(why)});
    std::vector<ObjectWrapper*> followers;
    if (const TieIndex::Followers* named = tables_->ties.followersOf(target.id()))
        std::ranges::copy_if(*named, std::back_inserter(followers),
                             [](const ObjectWrapper* wrapper) { return wrapper->object() && !wrapper->dirty(); });
    for (ObjectWrapper* follower : followers)
        unsettle(*follower);
}

void Repository::unsettle(ObjectWrapper& follower) {
    // Rebuilt, a follower on which what its settings name is built would rebuild that on itself, and fail whatever
    // corrects it; one built with other references than its settings made would lose them. Where its class can, it
    // lets go of what they set in place, as the object of a book entered afresh whose setter failed.
    try {
        if (follower.object()->releaseReferences())
            return;
    } catch (const std::exception& e) {
        logWriteMessage("Unable to let go of a setting of object '" + follower.id() + "': " + e.what(),
                        logLevelWarning);
    }
    remember(follower);
    follower.dirty_ = true;
    reachOf(follower);
    if (tables_->mustBeRebuiltAtOnce(follower))
        tables_->urgent.push_back(follower.id());
}

void Repository::settle(ObjectWrapper& follower, std::unordered_set<const ObjectWrapper*>& settled) {
    // A dirty object makes all its settings when it is rebuilt.
    if (follower.dirty() || !settled.insert(&follower).second)
        return;
    const boost::shared_ptr<Object> object = follower.object();
    if (object->accumulatesCalls()) {
        // Made again on the same object, its calls would add up.
        remember(follower);
        follower.dirty_ = true;
        reachOf(follower);
        tables_->urgent.push_back(follower.id());
        return;
    }
    try {
        object->remakeSettings();
    } catch (const std::exception& e) {
        logWriteMessage("Unable to restore a setting of object '" + follower.id() + "': " + e.what(), logLevelWarning);
        // What was set before must not stay: built again, it has the settings that can be made, as in a new book.
        unsettle(follower);
        return;
    }
    // What a recorded call changed through this object may be gone with what its settings named before.
    std::vector<ObjectWrapper*> built;
    for (const ObjectWrapper::Link& tie : follower.dependants_)
        if (tie.wrapper && tie.wrapper->object() && tie.wrapper->object()->hasRecordedCalls())
            built.push_back(tie.wrapper);
    for (ObjectWrapper* dependant : built)
        settle(*dependant, settled);
}

Repository::Journal::Journal() {
    Tables& tables = *instance().tables_;
    if (tables.journal)
        fail("a journal of the repository is already kept");
    if (const char* setting = std::getenv("ZANTOR_JOURNAL"); setting && std::string_view(setting) == "off")
        return;
    tables.journal = std::make_unique<std::deque<Snapshot>>();
    ++tables.journalCount;
}

Repository::Journal::~Journal() {
    Tables& tables = *instance().tables_;
    tables.journal.reset();
    tables.storedAnew.clear();
    tables.undoActions.clear();
}

void Repository::Journal::ifUndone(std::function<void()> action) {
    Tables& tables = *instance().tables_;
    if (tables.journal)
        tables.undoActions.push_back(std::move(action));
}

void Repository::Journal::undo() noexcept {
    try {
        instance().undoJournal();
    } catch (const std::exception& e) {
        logWriteMessage(std::string("Unable to put back all that was replaced: ") + e.what(), logLevelError);
    }
}

void Repository::remember(ObjectWrapper& wrapper, bool clean) {
    Tables& tables = *tables_;
    if (!tables.journal || std::exchange(wrapper.lastJournalSeen_, tables.journalCount) == tables.journalCount)
        return;
    // An identifier that holds nothing has nothing to put back, and a load into an empty repository keeps no copies.
    if (!wrapper.object()) {
        tables.storedAnew.push_back(wrapper.id());
        return;
    }
    Snapshot& snapshot = tables.journal->emplace_back(wrapper.id());
    wrapper.snapshot(snapshot.state, clean);
    snapshot.ties = tables.ties.recordsOf(&wrapper);
}

void Repository::undoJournal() {
    Tables& tables = *tables_;
    if (!tables.journal)
        return;
    // Nothing that the undoing does is to be undone.
    const std::unique_ptr<const std::deque<Snapshot>> snapshots = std::exchange(tables.journal, {});
    const std::vector<std::string> storedAnew = std::exchange(tables.storedAnew, {});
    const std::vector<std::function<void()>> actions = std::exchange(tables.undoActions, {});

    // A recorded call of an object that the load stored may have written into what that object is built on, as a
    // calibration writes into its cube: those are built again, and the calibrations on them made again.
    std::vector<std::string> writtenInto;
    const auto noteWrittenInto = [&](const ObjectWrapper* wrapper, const Object* before) {
        if (wrapper && wrapper->object() && wrapper->object().get() != before && wrapper->object()->hasRecordedCalls())
            for (const ObjectWrapper::Link& link : wrapper->precedents())
                writtenInto.push_back(link.wrapper->id());
    };
    for (const Snapshot& snapshot : *snapshots)
        noteWrittenInto(tables.wrapperAt(snapshot.id), snapshot.state.object.get());
    for (const std::string& id : storedAnew)
        noteWrittenInto(tables.wrapperAt(id), nullptr);

    std::vector<ObjectWrapper*> putBack;
    for (const Snapshot& snapshot : *snapshots) {
        ObjectWrapper* wrapper = tables.wrapperAt(snapshot.id);
        if (!wrapper)
            wrapper = &tables.addWrapper(snapshot.id);
        if (!wrapper->object())
            ++objectCount_;
        const bool replaced = wrapper->object() != snapshot.state.object;
        const bool blockedBefore = blocks(*wrapper);
        tables.goneCount -= wrapper->gone();
        wrapper->restore(snapshot.state);
        tables.goneCount += wrapper->gone();
        const bool samePrecedents = std::ranges::equal(
            wrapper->precedents(), snapshot.state.precedents, CaseInsensitiveEqual(),
            [](const ObjectWrapper::Link& link) -> const std::string& { return link.wrapper->id(); });
        if (!samePrecedents) {
            // What an object other than a group was built on held an object then: one that has left since was
            // deleted, and is gone again, though its place was dropped meanwhile.
            const bool group = dynamic_cast<const Group*>(snapshot.state.object.get()) != nullptr;
            ObjectWrapper::Wrappers precedents;
            for (const std::string& precedent : snapshot.state.precedents) {
                ObjectWrapper* found = tables.wrapperAt(precedent);
                if (!found) {
                    found = &tables.addWrapper(precedent);
                    found->gone_ = !group;
                    tables.goneCount += found->gone_;
                }
                precedents.push_back(found);
            }
            discardUnused(wrapper->observe(precedents));
        }
        reconsiderGone(*wrapper, blockedBefore);
        tables.ties.setAll(wrapper, snapshot.ties);
        if (replaced) {
            putBack.push_back(wrapper);
            if (tables.ties.isFollowed(wrapper->id()))
                tables.replaced.push_back(wrapper->id());
        }
    }
    // What the load stored where nothing was stays.
    std::unordered_set<const ObjectWrapper*> kept;
    for (const std::string& id : storedAnew)
        if (const ObjectWrapper* wrapper = find(id))
            kept.insert(wrapper);
    // Marking stops at dirty objects only while nothing clean stands on one, unless it is listed.
    for (const Snapshot& snapshot : *snapshots)
        if (ObjectWrapper* wrapper = tables.wrapperAt(snapshot.id); wrapper && wrapper->object())
            tables.noteIfCleanOnDirty(*wrapper);
    // An object that stays was built on what is now put back: it is built again on what stays.
    std::vector<ObjectWrapper*> stale;
    for (const ObjectWrapper* wrapper : putBack)
        for (const ObjectWrapper::Link& tie : wrapper->dependants_)
            if (tie.wrapper && kept.contains(tie.wrapper))
                stale.push_back(tie.wrapper);
    for (const std::string& id : writtenInto)
        if (ObjectWrapper* precedent = find(id))
            stale.push_back(precedent);
    for (ObjectWrapper* dependant : stale) {
        if (std::exchange(dependant->dirty_, true))
            continue;
        reachOf(*dependant);
        if (tables.ties.isFollowed(dependant->id()))
            tables.urgent.push_back(dependant->id());
    }
    for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
        try {
            (*action)();
        } catch (const std::exception& e) {
            logWriteMessage(std::string("Unable to put back a change of a failed load: ") + e.what(), logLevelError);
        }
    }
    tables.retryBroken();
    follow();
}

boost::shared_ptr<Object> Repository::retrieveObject(std::string_view id) {
    // What the stores since the last retrieval replaced is followed before anything is read.
    if (tables_->rebuildDepth == 0 && tables_->pending())
        follow();
    ObjectWrapper& wrapper = getObjectWrapper(id);
    tables_->noteRetrieved(wrapper);
    if (wrapper.dirty()) {
        // An engine may stand on the very object that it prices (a bond in a curve), so references come last.
        const auto finish = [this] {
            if (tables_->rebuildDepth != 0)
                return;
            for (const auto& object : std::exchange(tables_->rebuilt, {}))
                object->restoreIfPossible(Setting::References);
            follow();
        };
        try {
            // From the bottom up, so that no creator finds a dirty precedent and the stack stays flat.
            for (ObjectWrapper* stale : dirtyPrecedentsFirst(wrapper))
                if (stale->dirty())
                    recreate(*stale, wrapper);
        } catch (...) {
            finish();
            throw;
        }
        finish();
    }
    return wrapper.object();
}

boost::shared_ptr<Object> Repository::retrieveIfBuildable(std::string_view id) {
    try {
        return retrieveObject(id);
    } catch (const UnknownObject&) {
        // Of `id` itself: a rebuild that fails on an object gone says so in a failure of its own.
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void Repository::recreate(ObjectWrapper& wrapper, const ObjectWrapper& wanted) {
    struct InProgress {
        bool& flag;
        int& depth;
        InProgress(bool& flag, int& depth) : flag(flag), depth(depth) {
            flag = true;
            ++depth;
        }
        ~InProgress() {
            flag = false;
            --depth;
        }
    };

    // A creator that retrieves an object built on the one that it builds.
    if (wrapper.rebuilding_)
        failDependsOnItself(wrapper);
    try {
        const InProgress inProgress(wrapper.rebuilding_, tables_->rebuildDepth);
        // Rebuilt only as a book entered afresh could build it, though a creator may not need all that it was built
        // on, as a group its members.
        if (const ObjectWrapper* gone = deletedBelow(wrapper))
            throw UnknownObject(gone->id());
        const auto object = SerializationFactory::instance().rebuildObject(wrapper.object()->properties());
        object->inherit(*wrapper.object());
        object->restoreIfPossible(Setting::Flags);
        tables_->rebuilt.push_back(object);
        remember(wrapper);
        wrapper.reset(object);
        tables_->noteIfCleanOnDirty(wrapper);
        tables_->ties.setAll(&wrapper, object->ties());
        if (tables_->ties.isFollowed(wrapper.id()))
            tables_->replaced.push_back(wrapper.id());
        urgeCallers(wrapper);
    } catch (const std::exception& e) {
        if (&wrapper == &wanted)
            fail(e.what(), " - unable to rebuild '", wrapper.id(), "'");
        fail(e.what(), " - unable to rebuild '", wrapper.id(), "', on which '", wanted.id(), "' is built");
    }
}

void Repository::failCast(std::string_view id, const std::string& wanted, const Object& found) {
    throw WrongClass("Error retrieving object with id '" + std::string(id) +
                         "' - unable to convert reference to type '" + wanted + "' found instead '" +
                         typeNameOf(found) + "'",
                     id);
}

void Repository::deleteObject(std::string_view id) {
    ObjectWrapper* wrapper = find(id);
    if (!wrapper)
        throw UnknownObject(id);
    remember(*wrapper);
    const bool blockedBefore = blocks(*wrapper);
    wrapper->object_.reset();
    wrapper->gone_ = true;
    ++tables_->goneCount;
    wrapper->residence_.reset();
    tables_->ties.drop(wrapper);
    tables_->madeWith.erase(wrapper);
    --objectCount_;
    // The settings that name it say that it is gone, as the setter cells of a new book would.
    if (tables_->ties.isFollowed(wrapper->id()))
        tables_->replaced.push_back(wrapper->id());
    reachOf(*wrapper, blockedBefore);
    tables_->retryBroken();
    discardUnused({wrapper});
}

void Repository::discardUnused(ObjectWrapper::Wrappers candidates) {
    // A wrapper may be listed twice: all its places go before it does.
    ObjectWrapper::Wrappers pending;
    const auto consider = [&pending](const ObjectWrapper::Wrappers& wrappers) {
        for (ObjectWrapper* wrapper : wrappers)
            if (!wrapper->object())
                pending.push_back(wrapper);
    };
    consider(candidates);
    while (!pending.empty()) {
        ObjectWrapper* wrapper = pending.back();
        pending.pop_back();
        if (wrapper->object() || !wrapper->dependants_.empty())
            continue;
        pending.erase(std::remove(pending.begin(), pending.end(), wrapper), pending.end());
        consider(wrapper->observe({}));
        std::erase(tables_->cleanOnDirty, wrapper);
        tables_->madeWith.erase(wrapper);
        std::ranges::replace(tables_->retrieved, wrapper, nullptr);
        tables_->goneCount -= wrapper->gone();
        tables_->objectMap.erase(tables_->objectMap.find(std::string_view(wrapper->id())));
    }
}

void Repository::deleteAllObjects(bool deletePermanent) {
    std::vector<std::string> doomed;
    for (const auto& [id, wrapper] : tables_->objectMap)
        if (wrapper->object() && (deletePermanent || !wrapper->object()->permanent()))
            doomed.emplace_back(id);
    if (doomed.size() == objectCount_) {
        tables_->objectMap.clear();
        tables_->retrieved = {};
        tables_->cleanOnDirty.clear();
        tables_->ties.clear();
        tables_->broken.clear();
        tables_->madeWith.clear();
        tables_->goneCount = 0;
        objectCount_ = 0;
        return;
    }
    for (const std::string& id : doomed)
        deleteObject(id);
}

std::vector<std::string> Repository::listObjectIDs(const std::string& pattern) const {
    const boost::regex expression(pattern, boost::regex::perl | boost::regex::icase);
    std::vector<std::string> ids;
    for (const auto& [key, wrapper] : tables_->objectMap)
        if (wrapper->object() && (pattern.empty() || boost::regex_match(wrapper->id(), expression)))
            ids.push_back(wrapper->id());
    std::ranges::sort(ids, CaseInsensitiveLess());
    return ids;
}

bool Repository::builtOn(std::string_view top, std::string_view bottom) const {
    const ObjectWrapper* above = find(top);
    const ObjectWrapper* below = tables_->wrapperAt(stripIdSuffix(bottom));
    return above && below && (above == below || standsOn(*above, *below));
}

std::vector<std::string> Repository::precedentIDs(std::string_view id) const {
    const Object& object = *inspect(id).object();
    std::vector<std::string> ids;
    if (const auto* group = dynamic_cast<const Group*>(&object)) {
        for (const std::string& member : group->objectIDs())
            if (objectExists(member))
                ids.push_back(member);
    } else {
        for (const std::string& precedent : object.properties()->precedentIDs())
            ids.emplace_back(stripIdSuffix(precedent));
    }
    return ids;
}

bool Repository::hasPlace(std::string_view id) const {
    return tables_->wrapperAt(stripIdSuffix(id)) != nullptr;
}

std::vector<std::string_view> Repository::builtOnIDs(std::string_view id) const {
    std::vector<std::string_view> ids;
    if (const ObjectWrapper* wrapper = find(id))
        for (const ObjectWrapper::Link& link : wrapper->precedents())
            ids.emplace_back(link.wrapper->id());
    return ids;
}

std::vector<const ObjectWrapper*> Repository::storedWrappers() const {
    std::vector<const ObjectWrapper*> wrappers;
    wrappers.reserve(objectCount_);
    for (const auto& [key, wrapper] : tables_->objectMap)
        if (wrapper->object())
            wrappers.push_back(wrapper.get());
    return wrappers;
}

void Repository::logObject(std::string_view id, std::ostream& out) const {
    const ObjectWrapper* wrapper = find(id);
    out << (wrapper ? "log dump of object with ID = " : "no object in repository with ID = ") << stripIdSuffix(id)
        << '\n';
    if (wrapper) {
        wrapper->object()->dump(out);
        if (wrapper->residence())
            wrapper->residence()->dump(out, wrapper->id());
    }
}

void Repository::logAllObjects(std::ostream& out) const {
    out << "dump of all objects in Ravlin:\n\n";
    for (const std::string& id : listObjectIDs()) {
        out << "Object with ID = " << id << ":\n";
        inspect(id).object()->dump(out);
    }
}

} // namespace Ravlin
