#pragma once

#include "zt/time/calendar.hpp"
#include "zt/time/daycounter.hpp"

namespace Zantor {

/// The business days from the first date, included, to the second, excluded, over 252. Holiday edits count at once.
class Business252 : public DayCounter {
public:
    explicit Business252(const Calendar& calendar);
};

} // namespace Zantor
