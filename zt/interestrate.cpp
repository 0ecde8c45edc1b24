/*
 * Turns a rate and its conventions into growth over a time, and growth back into a rate. The forms
 * that take dates measure them with a day counter and hand the time on, so each formula stands in
 * one place: `compoundFactor` goes from rate to growth, `rateGrowingTo` from growth to rate. Both
 * choose their formula through `ruleOver` and must stay inverse to each other. One set of
 * conventions is converted to another by way of the growth factor.
 */
#include "zt/interestrate.hpp"

#include "zt/errors.hpp"

#include <cmath>
#include <utility>

namespace Zantor {

namespace {

Time timeBetween(const DayCounter& dayCounter, Date d1, Date d2, Date refStart, Date refEnd) {
    ZT_REQUIRE(d1 <= d2, "d1 (" << d1 << ") later than d2 (" << d2 << ")");
    return dayCounter.yearFraction(d1, d2, refStart, refEnd);
}

/// The rule that applies over `t` years with `periodsPerYear` payments a year.
Compounding ruleOver(Time t, Compounding compounding, Real periodsPerYear) {
    if (compounding != SimpleThenCompounded)
        return compounding;
    // The end of the first period still counts as simple: with 2 payments a year, t = 0.5 gives
    // `Simple` and t = 0.75 `Compounded`. At t = 1/f both formulas give 1 + r/f, so the growth
    // does not jump there.
    return t <= 1.0 / periodsPerYear ? Simple : Compounded;
}

Rate rateGrowingTo(Real compound, Compounding compounding, Frequency frequency, Time t) {
    // No growth is a zero rate under each rule. It is settled first because the formulas below
    // divide by t, which may be zero here.
    if (compound == 1.0) {
        ZT_REQUIRE(t >= 0.0, "non negative time (" << t << ") required");
        return 0.0;
    }
    ZT_REQUIRE(t > 0.0, "positive time (" << t << ") required");
    const auto f = static_cast<Real>(frequency);
    switch (ruleOver(t, compounding, f)) {
    case Simple: return (compound - 1.0) / t;
    // The inverse of (1 + r/f)^(f·t): a growth of 1.0609 over one year with f = 2 has the root
    // 1.03, and so the rate 0.03 · 2 = 0.06.
    case Compounded: return (std::pow(compound, 1.0 / (f * t)) - 1.0) * f;
    case Continuous: return std::log(compound) / t;
    default: ZT_FAIL("unknown compounding convention (" << static_cast<Integer>(compounding) << ")");
    }
}

bool compounds(Compounding compounding) {
    return compounding == Compounded || compounding == SimpleThenCompounded;
}

void checkFrequency(Frequency frequency) {
    ZT_REQUIRE(frequency != Once && frequency != NoFrequency,
               (frequency == Once ? "Once" : "NoFrequency")
                   << " has no periods a year for a compounded rate; give one such as Annual");
}

} // namespace

// Only the conventions are checked here. A null rate, or one too negative to discount with, can be
// built and fails when a factor is asked for.
InterestRate::InterestRate(Rate rate, DayCounter dayCounter, Compounding compounding, Frequency frequency)
    : rate_(rate), dayCounter_(std::move(dayCounter)), compounding_(compounding) {
    if (compounds(compounding)) {
        checkFrequency(frequency);
        frequency_ = frequency;
    }
}

void InterestRate::check(Rate rate, Compounding compounding, Frequency frequency, const char* name) {
    // The conventions come first, because `checkGrowth` lets a frequency that they refuse pass in
    // silence.
    checkConventions(compounding, frequency);
    checkGrowth(rate, compounding, frequency, name);
}

void InterestRate::checkConventions(Compounding compounding, Frequency frequency) {
    if (compounds(compounding))
        checkFrequency(frequency);
}

void InterestRate::checkGrowth(Rate rate, Compounding compounding, Frequency frequency, const char* name) {
    if (!compounds(compounding) || frequency == Once || frequency == NoFrequency)
        return;
    // With two periods a year, a rate of -1.5 gives 0.25 and passes, while -2.5 gives -0.25 and
    // fails.
    const Real growth = 1.0 + rate / static_cast<Real>(frequency);
    ZT_REQUIRE(growth > 0.0, name << " (" << rate << ") compounded " << frequency << " has a growth factor 1 + r/f of "
                                  << growth << ", which must be positive");
}

Real InterestRate::compoundFactor(Time t) const {
    ZT_REQUIRE(t >= 0.0, "negative time not allowed");
    // The null rate is an ordinary value to the formulas below, which would turn it into a
    // meaningless factor.
    ZT_REQUIRE(rate_ != nullReal, "null interest rate");
    const auto f = static_cast<Real>(frequency_);
    switch (ruleOver(t, compounding_, f)) {
    case Simple: return 1.0 + rate_ * t;
    case Compounded: return std::pow(1.0 + rate_ / f, f * t);
    case Continuous: return std::exp(rate_ * t);
    default: ZT_FAIL("unknown compounding convention");
    }
}

Real InterestRate::compoundFactor(Date d1, Date d2, Date refStart, Date refEnd) const {
    return compoundFactor(timeBetween(dayCounter_, d1, d2, refStart, refEnd));
}

DiscountFactor InterestRate::discountFactor(Time t) const {
    const Real compound = compoundFactor(t);
    // NaN would fail the next test too, but with a message about the sign. It arises where a
    // negative growth per period is raised to a fractional power: a rate of -3 with f = 2 over
    // 0.75 years is (-0.5)^1.5.
    ZT_REQUIRE(!std::isnan(compound), "rate (" << rate_ << ") over " << t
                                               << " years has a compound factor that is "
                                                  "not a number, and no discount factor");
    ZT_REQUIRE(compound > 0.0, "rate (" << rate_ << ") over " << t << " years has a compound factor of " << compound
                                        << ", and no discount factor: 1 + r t must be positive");
    return 1.0 / compound;
}

DiscountFactor InterestRate::discountFactor(Date d1, Date d2, Date refStart, Date refEnd) const {
    return discountFactor(timeBetween(dayCounter_, d1, d2, refStart, refEnd));
}

InterestRate InterestRate::impliedRate(Real compound, const DayCounter& dayCounter, Compounding compounding,
                                       Frequency frequency, Time t) {
    // The logarithm and the fractional powers in `rateGrowingTo` need a positive argument.
    ZT_REQUIRE(compound > 0.0, "positive compound factor required");
    return {rateGrowingTo(compound, compounding, frequency, t), dayCounter, compounding, frequency};
}

InterestRate InterestRate::impliedRate(Real compound, const DayCounter& dayCounter, Compounding compounding,
                                       Frequency frequency, Date d1, Date d2, Date refStart, Date refEnd) {
    return impliedRate(compound, dayCounter, compounding, frequency, timeBetween(dayCounter, d1, d2, refStart, refEnd));
}

// The growth is measured with this rate's own day counter, and the dates are then measured again
// with the given one. A simple 5% over 365 days on an Actual/365 count grows to 1.05, which is
// about 4.93% simple on Actual/360. Where both counters give a time of zero, the growth is 1 and
// the result a zero rate, whatever this rate is.
InterestRate InterestRate::equivalentRate(const DayCounter& dayCounter, Compounding compounding, Frequency frequency,
                                          Date d1, Date d2, Date refStart, Date refEnd) const {
    const Real compound = compoundFactor(d1, d2, refStart, refEnd);
    return impliedRate(compound, dayCounter, compounding, frequency, d1, d2, refStart, refEnd);
}

} // namespace Zantor
