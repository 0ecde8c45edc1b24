/*
 * Keeps each node's state and its ties in the dependency graph. A tie is held twice, as a link in
 * the precedent list above and in the dependant list below, and each half records the index of the
 * other, so whatever moves one half must correct the other. `observe` swaps the ties through
 * `dropDependant` and `addDependant`, which leave and refill gaps, and `markDependantsDirty`
 * closes gaps before walking upwards. `reset` and `restore` leave ties alone.
 */
#include "rv/objectwrapper.hpp"

#include <algorithm>
#include <utility>

namespace Ravlin {

void ObjectWrapper::reset(boost::shared_ptr<Object> object) {
    updateTime_ = std::chrono::system_clock::now();
    // Tested before `object_` is replaced: a store over a standing object keeps the creation time,
    // one after a deletion starts it anew.
    if (!object_)
        creationTime_ = updateTime_;
    object_ = std::move(object);
    dirty_ = false;
    gone_ = false;
}

void ObjectWrapper::snapshot(State& state, bool clean) const {
    state.object = object_;
    state.dirty = !clean && dirty_;
    state.height = height_;
    state.storeNumber = storeNumber_;
    state.creationTime = creationTime_;
    state.updateTime = updateTime_;
    if (residence_)
        residence_.get()->copyTo(state.residence);
    for (const Link& link : precedents_)
        state.precedents.push_back(link.wrapper->id());
}

void ObjectWrapper::restore(const State& state) {
    object_ = state.object;
    // Reads the `object_` just put back: an object ends the mark, null leaves it as it was.
    gone_ = gone_ && !object_;
    dirty_ = state.dirty;
    height_ = state.height;
    storeNumber_ = state.storeNumber;
    creationTime_ = state.creationTime;
    updateTime_ = state.updateTime;
    if (state.residence)
        state.residence.get()->copyTo(residence_);
    else
        residence_.reset();
}

ObjectWrapper::Wrappers ObjectWrapper::observe(std::span<ObjectWrapper* const> precedents) {
    Wrappers earlier;
    for (const Link& link : precedents_) {
        link.wrapper->dropDependant(link.slot);
        earlier.push_back(link.wrapper);
    }
    precedents_.clear();
    precedents_.reserve(precedents.size());
    // The size is read before the push, so it is the index that the new link gets: the second
    // precedent is told slot 1.
    for (ObjectWrapper* precedent : precedents)
        precedents_.push_back({precedent, precedent->addDependant({this, precedents_.size()})});
    return earlier;
}

ObjectWrapper::Wrappers ObjectWrapper::dependants() const {
    Wrappers wrappers;
    for (const Link& tie : dependants_)
        if (tie.wrapper)
            wrappers.push_back(tie.wrapper);
    return wrappers;
}

std::size_t ObjectWrapper::addDependant(Link tie) {
    ++dependantCount_;
    if (firstGap_ == noGap) {
        dependants_.push_back(tie);
        return dependants_.size() - 1;
    }
    // The gaps form a stack. With slots 1 and then 4 dropped, `firstGap_` is 4 and slot 4 names 1:
    // this takes 4 and leaves 1 first.
    const std::size_t slot = std::exchange(firstGap_, dependants_[firstGap_].slot);
    dependants_[slot] = tie;
    return slot;
}

void ObjectWrapper::dropDependant(std::size_t slot) {
    // Only gaps are left after the last tie. Clearing them lets an empty list mean that there are
    // no dependants, which `discardUnused` relies on.
    if (--dependantCount_ == 0) {
        dependants_.clear();
        firstGap_ = noGap;
    } else {
        dependants_[slot] = {nullptr, std::exchange(firstGap_, slot)};
    }
}

void ObjectWrapper::closeGaps() {
    std::size_t kept = 0;
    for (const Link& tie : dependants_) {
        if (!tie.wrapper)
            continue;
        // From {A, gap, B}, B moves from 2 to 1, and its precedent link must say so, or a later
        // drop would hit the wrong slot.
        tie.wrapper->precedents_[tie.slot].slot = kept;
        dependants_[kept++] = tie;
    }
    dependants_.resize(kept);
    firstGap_ = noGap;
}

void ObjectWrapper::markDependantsDirty(std::uint64_t change, bool stopAtDirty, std::vector<ObjectWrapper*>& dirtied) {
    if (dependants_.empty())
        return;
    // Marks the start as seen, so that a cycle leading back does not dirty it. `change` must be a
    // number not used before.
    lastChangeSeen_ = change;
    std::vector<ObjectWrapper*> pending{this};
    while (!pending.empty()) {
        ObjectWrapper* changed = pending.back();
        pending.pop_back();
        // The walk reads every dependant anyway.
        if (changed->firstGap_ != noGap)
            changed->closeGaps();
        for (const auto& [dependant, slot] : changed->dependants_) {
            if (std::exchange(dependant->lastChangeSeen_, change) == change)
                continue;
            if (!std::exchange(dependant->dirty_, true))
                dirtied.push_back(dependant);
            else if (stopAtDirty)
                continue;
            pending.push_back(dependant);
        }
    }
}

bool ObjectWrapper::standsOnDirty() const {
    return std::ranges::any_of(precedents_, [](const Link& link) { return link.wrapper->dirty_; });
}

} // namespace Ravlin
