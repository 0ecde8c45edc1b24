/*
 * Divides a day count by a fixed 360 or 365. Two conventions count the actual days and announce
 * their divisor to the base class, which lets `YearFractionsFrom` compute inline; the third skips
 * leap days and so must go through the virtual call.
 */
#include "zt/time/daycounters/actualfixed.hpp"

namespace Zantor {

namespace {

struct Actual360Impl final : DayCounter::Impl {
    Actual360Impl() : Impl("Actual/360", 360.0) {}
    Time yearFraction(Date d1, Date d2, Date, Date) const override { return dayCount(d1, d2) / daysPerYear(); }
};

struct Actual365FixedImpl final : DayCounter::Impl {
    Actual365FixedImpl() : Impl("Actual/365 (Fixed)", 365.0) {}
    Time yearFraction(Date d1, Date d2, Date, Date) const override { return dayCount(d1, d2) / daysPerYear(); }
};

/// The date's position in a calendar of 365-day years, in which 29 February is the 28th.
Integer noLeapSerial(Date date) {
    const auto [year, month, day] = date.yearMonthDay();
    // 28 and 29 February share a position, so 28 February to 1 March is one day in a leap year
    // too.
    return 365 * year + Date::monthOffset(month, false) + day - (month == February && day == 29);
}

struct Actual365NoLeapImpl final : DayCounter::Impl {
    // Passes no divisor: the inline path would count 29 February.
    Actual365NoLeapImpl() : Impl("Actual/365 (NL)") {}
    Integer dayCount(Date d1, Date d2) const override { return noLeapSerial(d2) - noLeapSerial(d1); }
    Time yearFraction(Date d1, Date d2, Date, Date) const override { return dayCount(d1, d2) / 365.0; }
};

} // namespace

Actual360::Actual360() : DayCounter(shared<Actual360Impl>()) {}

Actual365Fixed::Actual365Fixed() : DayCounter(shared<Actual365FixedImpl>()) {}

Actual365NoLeap::Actual365NoLeap() : DayCounter(shared<Actual365NoLeapImpl>()) {}

} // namespace Zantor
