#include "rv/objectwrapper.hpp"

#include <utility>

namespace Ravlin {

void ObjectWrapper::reset(boost::shared_ptr<Object> object) {
    updateTime_ = std::chrono::system_clock::now();
    if (!object_)
        creationTime_ = updateTime_;
    object_ = std::move(object);
    dirty_ = false;
}

ObjectWrapper::Wrappers ObjectWrapper::observe(std::span<ObjectWrapper* const> precedents) {
    Wrappers earlier;
    for (const Link& link : precedents_) {
        // The last tie moves into the place of the one dropped, and its other end is told where it now stands.
        std::vector<Link>& ties = link.wrapper->dependants_;
        const Link moved = ties.back();
        ties[link.slot] = moved;
        moved.wrapper->precedents_[moved.slot].slot = link.slot;
        ties.pop_back();
        earlier.push_back(link.wrapper);
    }
    precedents_.clear();
    precedents_.reserve(precedents.size());
    for (ObjectWrapper* precedent : precedents) {
        precedent->dependants_.push_back({this, precedents_.size()});
        precedents_.push_back({precedent, precedent->dependants_.size() - 1});
    }
    return earlier;
}

void ObjectWrapper::markDependantsDirty(std::uint64_t change) {
    if (dependants_.empty())
        return;
    lastChangeSeen_ = change;
    std::vector<ObjectWrapper*> pending{this};
    while (!pending.empty()) {
        const ObjectWrapper* changed = pending.back();
        pending.pop_back();
        for (const auto& [dependant, slot] : changed->dependants_) {
            if (std::exchange(dependant->lastChangeSeen_, change) != change) {
                dependant->dirty_ = true;
                pending.push_back(dependant);
            }
        }
    }
}

} // namespace Ravlin
