#pragma once

#include "zt/time/calendar.hpp"

#include <string_view>

namespace ZantorAddin {

/// The calendar that a user's text names. A text that begins with "Join" is `JoinHolidays(a, b…)` or
/// `JoinBusinessDays(a, b…)` of two to four registered calendars, named with or without their blanks, as
/// `Zantor::Calendar::name` spells a joint calendar. A joint calendar is registered on first use, so the same members
/// in any order, case or spacing share their holiday edits.
Zantor::Calendar lookUpCalendar(std::string_view id);

} // namespace ZantorAddin
