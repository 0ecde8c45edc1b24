#pragma once

#include "zt/time/calendar.hpp"

#include <string_view>

namespace ZantorAddin {

/// The calendar that a user's text names: a registered identifier, with or without its blanks, in any case. A text
/// that begins with "Join" is `JoinHolidays(a, b…)` or
/// `JoinBusinessDays(a, b…)` of two to four registered calendars, each named by an identifier or by its name, with or
/// without its blanks, as `Zantor::Calendar::name` spells a joint calendar; a member may itself be joint. The members
/// stand in the order of their names, each market once, so that the joint calendar's name is the same whichever
/// spelling or order built it. A joint calendar is registered on first use, so the same members in any spelling,
/// order, case or spacing share their holiday edits.
Zantor::Calendar lookUpCalendar(std::string_view id);

} // namespace ZantorAddin
