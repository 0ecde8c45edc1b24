#include "zt/patterns/lazyobject.hpp"

#include <utility>

namespace Zantor {

void LazyObject::update() {
    // A stale object writes nothing: an instrument is told of a move once through each path to it, and in a book that
    // outgrows the caches a flag written again, to the value it holds, makes the line dirty and sends it back to
    // memory for each instrument once more.
    if (!calculated_)
        return;
    calculated_ = false;
    if (!frozen_)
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
