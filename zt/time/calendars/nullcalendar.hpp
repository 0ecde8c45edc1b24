#pragma once

#include "zt/time/calendar.hpp"

namespace Zantor {

/// Every day is a business day. Holiday edits reach only the copies of the object that was edited.
class NullCalendar : public Calendar {
public:
    NullCalendar();
};

} // namespace Zantor
