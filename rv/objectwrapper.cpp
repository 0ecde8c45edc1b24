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

std::vector<ObjectWrapper*> ObjectWrapper::observe(std::vector<ObjectWrapper*> precedents) {
    for (ObjectWrapper* precedent : precedents_)
        precedent->dependants_.erase(this);
    for (ObjectWrapper* precedent : precedents)
        precedent->dependants_.insert(this);
    return std::exchange(precedents_, std::move(precedents));
}

void ObjectWrapper::markDependantsDirty(std::uint64_t change) {
    if (dependants_.empty())
        return;
    lastChangeSeen_ = change;
    std::vector<ObjectWrapper*> pending{this};
    while (!pending.empty()) {
        const ObjectWrapper* changed = pending.back();
        pending.pop_back();
        for (ObjectWrapper* dependant : changed->dependants_) {
            if (std::exchange(dependant->lastChangeSeen_, change) != change) {
                dependant->dirty_ = true;
                pending.push_back(dependant);
            }
        }
    }
}

} // namespace Ravlin
