/*
 * Does the arithmetic, ordering and printing of signed calendar lengths, and maps them to and from
 * yearly frequencies. One table states each unit as an exact multiple of days or of months;
 * another pairs each frequency with its length. Days and weeks convert exactly, as do months and
 * years, but nothing converts across the two families: addition then fails, and comparison falls
 * back on the fewest and most days. Results are computed in 64 bits and go through one range check
 * before they are stored.
 */
#include "zt/time/period.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Zantor {

namespace {

struct UnitFacts {
    const char* name;
    TimeUnit base;     ///< Days or months: the unit of which this one is an exact multiple...
    Integer baseCount; ///< ...and that multiple.
    Integer fewestDays;
    Integer mostDays;
};

// The rows must stay in the order of `TimeUnit`, whose value is the index.
constexpr UnitFacts unitFacts[] = {
    {"Days", Days, 1, 1, 1},
    {"Weeks", Days, 7, 7, 7},
    {"Months", Months, 1, 28, 31},
    {"Years", Months, 12, 365, 366},
};

const UnitFacts& factsOf(TimeUnit units) {
    ZT_REQUIRE(units >= Days && units <= Years, "unknown time unit (" << Integer{units} << ")");
    return unitFacts[units];
}

struct FrequencyFacts {
    Frequency frequency;
    const char* name;
    Period period;
};

constexpr FrequencyFacts frequencyFacts[] = {
    {NoFrequency, "No-Frequency", {0, Days}},
    {Once, "Once", {0, Years}},
    {Annual, "Annual", {1, Years}},
    {Semiannual, "Semiannual", {6, Months}},
    {EveryFourthMonth, "Every-Fourth-Month", {4, Months}},
    {Quarterly, "Quarterly", {3, Months}},
    {Bimonthly, "Bimonthly", {2, Months}},
    {Monthly, "Monthly", {1, Months}},
    {EveryFourthWeek, "Every-fourth-week", {4, Weeks}},
    {Biweekly, "Biweekly", {2, Weeks}},
    {Weekly, "Weekly", {1, Weeks}},
    {Daily, "Daily", {1, Days}},
};

const FrequencyFacts& factsOf(Frequency frequency) {
    ZT_REQUIRE(frequency != OtherFrequency, "unknown frequency");
    const auto* facts = std::ranges::find(frequencyFacts, frequency, &FrequencyFacts::frequency);
    ZT_REQUIRE(facts != std::end(frequencyFacts), "unknown frequency (" << Integer{frequency} << ")");
    return *facts;
}

Period checkedPeriod(std::int64_t length, TimeUnit units) {
    ZT_REQUIRE(std::in_range<Integer>(length), "period length (" << length << " " << units << ") out of range");
    return {static_cast<Integer>(length), units};
}

std::int64_t inBaseUnits(Period period) {
    return std::int64_t{period.length()} * factsOf(period.units()).baseCount;
}

bool areCommensurable(Period a, Period b) {
    return factsOf(a.units()).base == factsOf(b.units()).base;
}

/// The least and the greatest number of days that a period can span.
std::pair<std::int64_t, std::int64_t> dayRange(Period period) {
    const UnitFacts& facts = factsOf(period.units());
    const std::int64_t length = period.length();
    // A negative length swaps the two products: -1M gives -28 and -31, which must come out as
    // (-31, -28).
    return std::minmax({length * facts.fewestDays, length * facts.mostDays});
}

/// Writes days or months, with the whole weeks or years among them first.
void writeSplit(std::ostream& out, Period period, TimeUnit largeUnits) {
    // 17D is written as 2W and then 3D, while 14D has no remainder and gives 2W alone. The
    // remainder is smaller than `count`, so printing it does not split again.
    const Integer count = factsOf(largeUnits).baseCount;
    out << Period(period.length() / count, largeUnits);
    if (period.length() % count != 0)
        out << Period(period.length() % count, period.units());
}

} // namespace

Period::Period(Frequency frequency) : Period(factsOf(frequency).period) {}

Frequency Period::frequency() const {
    // Must come before the division below, where a length of zero would be the divisor. Only the
    // units tell 0Y from 0D.
    if (length_ == 0)
        return units_ == Years ? Once : NoFrequency;
    const std::int64_t n = std::abs(inBaseUnits(*this));
    // The divisors of 12 are just the month counts with a frequency: 6M gives 12 / 6 = 2,
    // `Semiannual`, while 5M and 24M leave a remainder.
    if (factsOf(units_).base == Months)
        return 12 % n == 0 ? static_cast<Frequency>(12 / n) : OtherFrequency;
    // The units count here: 1W is `Weekly`, but 7D is not until it is normalised.
    if (units_ == Weeks)
        return n == 7 ? Weekly : n == 14 ? Biweekly : n == 28 ? EveryFourthWeek : OtherFrequency;
    return n == 1 ? Daily : OtherFrequency;
}

void Period::normalize() {
    // Zero keeps its units, since 0M turned into 0Y would change from `NoFrequency` to `Once`.
    // Weeks and years have no larger unit to move to.
    if (length_ == 0 || factsOf(units_).base != units_)
        return;
    const TimeUnit largeUnits = units_ == Days ? Weeks : Years;
    const Integer count = factsOf(largeUnits).baseCount;
    if (length_ % count == 0)
        *this = {length_ / count, largeUnits};
}

Period Period::normalized() const {
    Period result = *this;
    result.normalize();
    return result;
}

Period& Period::operator+=(Period other) {
    // A zero on the left takes over the other's units, so 0D + 3M is 3M. Mixed units of one family
    // end in the smaller one: 1Y + 6M is 18M.
    if (length_ == 0)
        *this = other;
    else if (units_ == other.units_)
        *this = checkedPeriod(std::int64_t{length_} + other.length_, units_);
    else if (areCommensurable(*this, other))
        *this = checkedPeriod(inBaseUnits(*this) + inBaseUnits(other), factsOf(units_).base);
    else
        ZT_REQUIRE(other.length_ == 0, "impossible addition between " << *this << " and " << other);
    return *this;
}

Period& Period::operator-=(Period other) {
    return *this += -other;
}

Period operator-(Period period) {
    // The checked product makes the lowest 32-bit length fail here, as its negative does not fit.
    return -1 * period;
}

Period operator+(Period a, Period b) {
    return a += b;
}

Period operator-(Period a, Period b) {
    return a -= b;
}

Period operator*(std::int64_t factor, Period period) {
    // Holding the factor to 32 bits first keeps the product of two such numbers within 64 bits.
    const std::int64_t checkedFactor = checkedPeriod(factor, period.units()).length();
    return checkedPeriod(checkedFactor * period.length(), period.units());
}

bool operator<(Period a, Period b) {
    if (a.length() == 0 || b.length() == 0 || a.units() == b.units())
        return a.length() < b.length();
    if (areCommensurable(a, b))
        return inBaseUnits(a) < inBaseUnits(b);

    // The two ranges must not even touch: 1M spans 28 to 31 days, so it is less than 32D, but
    // against 31D or 28D the comparison fails.
    const auto [leastOfA, mostOfA] = dayRange(a);
    const auto [leastOfB, mostOfB] = dayRange(b);
    ZT_REQUIRE(mostOfA < leastOfB || mostOfB < leastOfA, "undecidable comparison between " << a << " and " << b);
    return mostOfA < leastOfB;
}

std::ostream& operator<<(std::ostream& out, Period period) {
    if (period.units() == Days && period.length() >= 7)
        writeSplit(out, period, Weeks);
    else if (period.units() == Months && period.length() >= 12)
        writeSplit(out, period, Years);
    else
        out << period.length() << factsOf(period.units()).name[0];
    return out;
}

std::ostream& operator<<(std::ostream& out, TimeUnit units) {
    ZT_REQUIRE(units >= Days && units <= Years, "unknown TimeUnit");
    return out << unitFacts[units].name;
}

std::ostream& operator<<(std::ostream& out, Frequency frequency) {
    return out << (frequency == OtherFrequency ? "Unknown frequency" : factsOf(frequency).name);
}

} // namespace Zantor
