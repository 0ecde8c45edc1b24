/*
 * Pins down the arithmetic and the error messages of small market data types: interest rates,
 * currencies, price fallbacks and time series. The tests share no state, and each compares results
 * with figures that can be checked by hand.
 */
#include "tests/support/expectations.hpp"
#include "zt/currency.hpp"
#include "zt/interestrate.hpp"
#include "zt/math/rounding.hpp"
#include "zt/prices.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/timeseries.hpp"

#include <cmath>
#include <set>

using namespace Zantor;

TEST(InterestRate, GrowsByItsRuleAndIsImpliedBack) {
    // All factors are for a rate of 5%. Quarterly over half a year is two periods of 1.25%. The
    // mixed rule is simple up to one period, 1 + 0.05 * 0.25, and compounded beyond it: 0.75 years
    // are 1.5 half-years, hence 1.025 to the power 1.5.
    const struct {
        Compounding compounding;
        Frequency frequency;
        Time t;
        Real factor;
    } cases[] = {
        {Simple, NoFrequency, 2.0, 1.1},
        {Compounded, Annual, 2.0, 1.1025},
        {Compounded, Quarterly, 0.5, 1.0125 * 1.0125},
        {Continuous, Annual, 2.0, std::exp(0.1)},
        {SimpleThenCompounded, Semiannual, 0.25, 1.0125},
        {SimpleThenCompounded, Semiannual, 0.75, 1.025 * std::sqrt(1.025)},
    };
    for (const auto& [compounding, frequency, t, factor] : cases) {
        const InterestRate rate(0.05, Actual360(), compounding, frequency);
        EXPECT_NEAR(rate.compoundFactor(t), factor, 1e-15);
        EXPECT_NEAR(rate.discountFactor(t), 1.0 / factor, 1e-15);
        EXPECT_NEAR(InterestRate::impliedRate(factor, Actual360(), compounding, frequency, t).rate(), 0.05, 1e-13);
    }
    // Continuous compounding has no use for a frequency, so the one passed in is dropped.
    EXPECT_EQ(InterestRate(0.05, Actual360(), Continuous, Annual).frequency(), NoFrequency);
}

TEST(InterestRate, EquivalentRateMeasuresEachSideWithItsOwnDayCounter) {
    const Date start(1, January, 2014);
    const InterestRate rate(0.036, Actual360(), Simple, Annual);
    // Over 365 days the simple rate earns 0.036 * 365 / 360 = 0.0365 by its own day counter, while
    // the result's day counter sees exactly one year, giving ln(1.0365).
    EXPECT_NEAR(rate.equivalentRate(Actual365Fixed(), Continuous, Annual, start, start + 365).rate(), std::log(1.0365),
                1e-15);
    // No time passes and the factor is 1, which gives a zero rate and not an error.
    EXPECT_EQ(rate.equivalentRate(Actual365Fixed(), Continuous, Annual, start, start).rate(), 0.0);
    EXPECT_FAILS(rate.discountFactor(start + 1, start), "d1 (January 2nd, 2014) later than d2 (January 1st, 2014)");
}

TEST(InterestRate, RefusesWhatHasNoMeaning) {
    const Actual360 dc;
    EXPECT_FAILS(InterestRate(0.05, dc, Compounded, Once),
                 "Once has no periods a year for a compounded rate; give one such as Annual");
    EXPECT_FAILS(InterestRate::impliedRate(1.1, dc, Compounded, NoFrequency, 1.0), "NoFrequency has no periods a year");
    // Time is checked before the rate: the null rate is reported only once the time is acceptable.
    EXPECT_FAILS(InterestRate().compoundFactor(-0.1), "negative time not allowed");
    EXPECT_FAILS(InterestRate().compoundFactor(0.0), "null interest rate");
    EXPECT_FAILS(InterestRate::impliedRate(0.0, dc, Simple, Annual, 1.0), "positive compound factor required");
    // A factor other than 1 needs time to grow in, so zero is refused; a factor of exactly 1 only
    // rules out negative time.
    EXPECT_FAILS(InterestRate::impliedRate(1.01, dc, Simple, Annual, 0.0), "positive time (0) required");
    EXPECT_FAILS(InterestRate::impliedRate(1.0, dc, Simple, Annual, -1.0), "non negative time (-1) required");
}

TEST(Currency, TableIsConsistent) {
    // Sets drop repeats, so a name or numeric code shared by two currencies would leave them
    // smaller than the table.
    std::set<std::string> names;
    std::set<Integer> numericCodes;
    std::string legacy;
    for (const Currency& currency : Currency::all()) {
        names.insert(currency.name());
        numericCodes.insert(currency.numericCode());
        EXPECT_EQ(Currency(currency.code()), currency);
        // Only the euro rounds, to two decimals; the others hand the amount back unchanged.
        EXPECT_EQ(currency.rounding()(1.126), currency == EURCurrency() ? 1.13 : 1.126);
        if (!currency.triangulationCurrency().empty()) {
            EXPECT_EQ(currency.triangulationCurrency(), EURCurrency());
            // Codes are appended in table order, so the expected string depends on that order as
            // well as on the members.
            legacy += currency.code() + " ";
        }
    }
    EXPECT_EQ(names.size(), 62);
    EXPECT_EQ(numericCodes.size(), 62);
    EXPECT_EQ(legacy, "ATS BEF DEM ESP FIM FRF GRD IEP ITL LUF NLG PTE ");
    EXPECT_EQ(GBPCurrency().symbol(), "\xA3");
    EXPECT_FAILS(Currency("ABC"), "unknown currency code ABC");
}

TEST(Currency, EmptyOnePrintsButCannotBeRead) {
    EXPECT_EQ(testing::PrintToString(Currency()), "null currency");
    // Comparison dereferences the currency's data, which an empty one lacks; check empty() first,
    // as the table test does.
    EXPECT_FAILS(Currency() == EURCurrency(), "Boost assertion failed: px != 0");
}

TEST(Prices, FallBackFromMidToClose) {
    // Arguments are bid, ask, last and close. Null, zero and negative prices count as absent: the
    // mid needs both sides, then a lone side is used, then the last price, then the close.
    EXPECT_EQ(midEquivalent(99, 101, 97, 98), 100);
    EXPECT_EQ(midEquivalent(99, nullReal, 97, 98), 99);
    EXPECT_EQ(midEquivalent(0, 101, 97, 98), 101);
    EXPECT_EQ(midEquivalent(-1, 0, 97, 98), 97);
    EXPECT_EQ(midEquivalent(0, 0, nullReal, 98), 98);
    EXPECT_FAILS(midEquivalent(-1, 0, nullReal, -5), "all input prices are invalid");
    // Unlike midEquivalent, midSafe does not fall back: either side being unusable is an error,
    // and the bid is examined first.
    EXPECT_FAILS(midSafe(0, 0), "invalid bid price");
    EXPECT_FAILS(midSafe(99, nullReal), "invalid ask price");
}

TEST(TimeSeries, SortsAndKeepsTheLaterOfTwoValues) {
    const Date first(1, January, 2014);
    // The second date appears twice, with 10 and then 30; the later entry wins, leaving 20 and 30
    // in date order.
    const TimeSeries series(std::vector{first + 1, first, first + 1}, std::vector{10.0, 20.0, 30.0});
    // Looking up an absent date yields the null value and adds no entry, as the two dates below
    // confirm.
    EXPECT_EQ(series[first + 2], nullReal);
    EXPECT_EQ(series.dates(), (std::vector{first, first + 1}));
    EXPECT_EQ(series.values(), (std::vector{20.0, 30.0}));
    EXPECT_FAILS(TimeSeries().lastDate(), "empty timeseries");
}
