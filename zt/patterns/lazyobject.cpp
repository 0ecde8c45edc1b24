#include "zt/patterns/lazyobject.hpp"

#include <utility>

namespace Zantor {

void LazyObject::update() {
    if (std::exchange(calculated_, false) && !frozen_)
        notifyObservers();
}

void LazyObject::recalculate() {
    const bool wasFrozen = std::exchange(frozen_, false);
    calculated_ = false;
    try {
        calculate();
    } catch (...) {
        frozen_ = wasFrozen;
        notifyObservers();
        throw;
    }
    frozen_ = wasFrozen;
    notifyObservers();
}

void LazyObject::unfreeze() {
    if (std::exchange(frozen_, false))
        notifyObservers();
}

void LazyObject::calculateNow() const {
    calculated_ = true;
    try {
        performCalculations();
    } catch (...) {
        calculated_ = false;
        throw;
    }
}

} // namespace Zantor
