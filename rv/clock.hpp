#pragma once

#include <chrono>
#include <string>

namespace Ravlin {

using TimePoint = std::chrono::system_clock::time_point;

/// Local time as a spreadsheet day serial, in steps of a millisecond: noon on 16 June 2014 is 41806.5.
double toDaySerial(TimePoint time);

/// Whole hours, minutes and seconds without leading zeros: 3725 is "1:2:5". Fails beyond 32 bits.
std::string secondsToString(double seconds);

} // namespace Ravlin
