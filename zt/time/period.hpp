#pragma once

#include "zt/types.hpp"

#include <concepts>
#include <iosfwd>

namespace Zantor {

enum TimeUnit : Integer { Days, Weeks, Months, Years };

/// The value is the number of events a year.
enum Frequency : Integer {
    NoFrequency = -1,
    Once = 0,
    Annual = 1,
    Semiannual = 2,
    EveryFourthMonth = 3,
    Quarterly = 4,
    Bimonthly = 6,
    Monthly = 12,
    EveryFourthWeek = 13,
    Biweekly = 26,
    Weekly = 52,
    Daily = 365,
    OtherFrequency = 999
};

/// A signed number of days, weeks, months or years. It keeps the units it was given: 12M and 1Y differ but compare
/// equal. Arithmetic fails when a length leaves 32 bits.
class Period {
public:
    constexpr Period() = default;
    constexpr Period(Integer length, TimeUnit units) : length_(length), units_(units) {}
    /// `NoFrequency` is 0D and `Once` is 0Y; `OtherFrequency` fails.
    explicit Period(Frequency frequency);

    constexpr Integer length() const { return length_; }
    constexpr TimeUnit units() const { return units_; }
    /// Ignores the sign; `OtherFrequency` when no frequency has this period.
    Frequency frequency() const;

    /// Turns whole weeks of days into weeks, and whole years of months into years.
    void normalize();
    Period normalized() const;

    /// Fails when days or weeks meet months or years, unless one length is zero.
    Period& operator+=(Period other);
    Period& operator-=(Period other);

private:
    Integer length_ = 0;
    TimeUnit units_ = Days;
};

Period operator-(Period period);
Period operator+(Period a, Period b);
Period operator-(Period a, Period b);
Period operator*(std::int64_t factor, Period period);

/// `6 * Months`.
template <std::integral N>
Period operator*(N length, TimeUnit units) {
    return static_cast<std::int64_t>(length) * Period(1, units);
}

/// All comparisons fail when the answer depends on the start date, as for 1M and 30D.
bool operator<(Period a, Period b);
inline bool operator>(Period a, Period b) {
    return b < a;
}
inline bool operator<=(Period a, Period b) {
    return !(b < a);
}
inline bool operator>=(Period a, Period b) {
    return !(a < b);
}
inline bool operator==(Period a, Period b) {
    return !(a < b || b < a);
}

/// The short form: 3D, 1W3D, 1Y6M.
std::ostream& operator<<(std::ostream& out, Period period);
std::ostream& operator<<(std::ostream& out, TimeUnit units);
std::ostream& operator<<(std::ostream& out, Frequency frequency);

} // namespace Zantor
