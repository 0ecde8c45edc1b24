#pragma once

#include "zt/time/date.hpp"

#include <string>

/// Futures dates: the third Wednesday of a month, in the main cycle of March, June, September and December only.
/// A code is the month's letter and the year's last digit (H4), read in either case. A null date to search from is the
/// evaluation date.
namespace Zantor::IMM {

bool isIMMdate(Date date, bool mainCycle = true);
bool isIMMcode(const std::string& text, bool mainCycle = true);

std::string code(Date immDate);
/// The first date with this code on or after `refDate`.
Date date(const std::string& immCode, Date refDate = Date());

/// The first IMM date strictly after `date`.
Date nextDate(Date date = Date(), bool mainCycle = true);
std::string nextCode(Date date = Date(), bool mainCycle = true);

} // namespace Zantor::IMM
