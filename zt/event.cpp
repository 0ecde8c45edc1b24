/*
 * Decides whether an event is past at a reference date, and passes events to visitors, failing for
 * a visitor that does not handle them.
 */
#include "zt/event.hpp"

#include "zt/errors.hpp"
#include "zt/settings.hpp"

namespace Zantor {

bool Event::hasOccurred(Date refDate, std::optional<bool> includeRefDate) const {
    const Date reference = orEvaluationDate(refDate);
    const bool include = includeRefDate ? *includeRefDate : Settings::instance().includeReferenceDateEvents();
    // For an event on the reference date itself, including that date gives false and excluding it
    // gives true.
    return include ? date() < reference : date() <= reference;
}

void Event::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        ZT_FAIL("not an event visitor");
}

} // namespace Zantor
