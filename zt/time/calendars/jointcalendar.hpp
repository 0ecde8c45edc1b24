#pragma once

#include "zt/time/calendar.hpp"

namespace Zantor {

enum JointCalendarRule : Integer {
    JoinHolidays,    ///< Open when all members are.
    JoinBusinessDays ///< Open when any member is.
};

/// Several calendars as one. It follows the holiday edits of its members; its own edits reach only its copies.
class JointCalendar : public Calendar {
public:
    JointCalendar(std::vector<Calendar> members, JointCalendarRule rule);
    JointCalendar(const Calendar& first, const Calendar& second, JointCalendarRule rule = JoinHolidays)
        : JointCalendar(std::vector{first, second}, rule) {}
};

} // namespace Zantor
