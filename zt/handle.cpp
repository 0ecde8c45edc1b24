/*
 * Forwards a handle target's notifications and, on relinking, drops the old target before it
 * observes the new one and notifies.
 */
#include "zt/handle.hpp"

namespace Zantor::detail {

void HandleLink::update() {
    notifyObservers();
}

void HandleLink::listenTo(boost::shared_ptr<Observable> target) {
    unregisterWithAll();
    registerWith(std::move(target));
    notifyObservers();
}

void failEmptyHandle() {
    ZT_FAIL("empty Handle cannot be dereferenced");
}

} // namespace Zantor::detail
