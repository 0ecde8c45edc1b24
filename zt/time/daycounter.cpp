/*
 * Keeps the handle's non-inline parts: failing when empty, printing by name, and equality, where a
 * shared implementation (or none on both sides) settles it before names are compared.
 */
#include "zt/time/daycounter.hpp"

#include "zt/errors.hpp"

namespace Zantor {

void DayCounter::failEmpty() {
    ZT_FAIL("no implementation provided");
}

bool operator==(const DayCounter& a, const DayCounter& b) {
    return a.impl_ == b.impl_ || (!a.empty() && !b.empty() && a.impl_->name() == b.impl_->name());
}

std::ostream& operator<<(std::ostream& out, const DayCounter& dayCounter) {
    return out << dayCounter.name();
}

} // namespace Zantor
