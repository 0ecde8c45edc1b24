#pragma once

#include "zt/time/date.hpp"

#include <set>
#include <string>
#include <vector>

/// The start dates of the ECB's maintenance periods. They follow no rule, so there is one list for the process, which
/// starts with the years 2005 to 2013 and returns to them when emptied. Searching before its first date or beyond its
/// last fails, for another date may lie there that the list does not know. A code is the
/// month and the year's last two digits (JAN06), read in either case. A null date to search from is the evaluation
/// date.
namespace Zantor::ECB {

const std::set<Date>& knownDates();
/// The first of the known dates.
Date firstKnownDate();
/// The last of the known dates.
Date lastKnownDate();
void addDate(Date date);
void removeDate(Date date);

bool isECBdate(Date date);
bool isECBcode(const std::string& text);

std::string code(Date ecbDate);
/// The first known date on or after the first of the month, which holds one where the list is whole. A month before
/// that of the first known date or after that of the last fails: "March 1950 is before the first known ECB date,
/// January 19th, 2005: ECB dates before it are unknown".
Date date(Month month, Year year);
/// The same for the month of a code, in the century of `refDate`; a month of 1900 is before the first.
Date date(const std::string& ecbCode, Date refDate = Date());
/// Whether `date` of the code answers in some century of the dates, that is for some `refDate`.
bool answersInSomeCentury(const std::string& ecbCode);

/// The first known date strictly after `date`, which must be no earlier than the day before the first known date, so
/// that no unknown date lies between the two.
Date nextDate(Date date = Date());
/// All known dates strictly after `date`.
std::vector<Date> nextDates(Date date = Date());
std::string nextCode(Date date = Date());
/// The code of the first known date after the code's, in the century of the evaluation date: not always the following
/// month's, for a year may hold fewer than twelve maintenance periods.
std::string nextCode(const std::string& ecbCode);

} // namespace Zantor::ECB
