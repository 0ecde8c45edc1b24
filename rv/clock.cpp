/*
 * Works from local calendar fields rather than elapsed time since the clock's epoch, so that a day
 * serial follows the wall clock, and splits a count of seconds by integer division.
 */
#include "rv/clock.hpp"

#include "rv/exception.hpp"
#include "rv/property.hpp"

#include <ctime>

namespace Ravlin {

double toDaySerial(TimePoint time) {
    using namespace std::chrono;
    // Rounding down, before 1970 too, keeps the milliseconds added below from being negative.
    const auto wholeSeconds = floor<seconds>(time);
    const std::time_t stamp = system_clock::to_time_t(wholeSeconds);
    const std::tm* local = std::localtime(&stamp);
    if (!local || local->tm_year < 0 || local->tm_year > 300)
        fail("year outside valid range");

    constexpr sys_days dayZero = year(1899) / December / 30;
    const sys_days newYear = year(1900 + local->tm_year) / January / 1;
    // Noon on 16 June 2014 is 41640 days to New Year, 166 more and 12 hours.
    const milliseconds elapsed = newYear - dayZero + days(local->tm_yday) + hours(local->tm_hour) +
                                 minutes(local->tm_min) + seconds(local->tm_sec) +
                                 floor<milliseconds>(time - wholeSeconds);
    return duration<double, days::period>(elapsed).count();
}

std::string secondsToString(double seconds) {
    const std::int32_t whole = truncateToInteger(seconds);
    return std::to_string(whole / 3600) + ':' + std::to_string(whole % 3600 / 60) + ':' + std::to_string(whole % 60);
}

} // namespace Ravlin
