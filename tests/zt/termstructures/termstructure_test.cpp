/*
 * Tests the behaviour shared by term structures through small curves with known integrals:
 * reference dates that move with the evaluation date, conversion of discounts into rates, range
 * checks, jumps and strike limits. RisingCurve supplies a forward rate that the base class
 * integrates into discounts, so expected values can be worked out by hand. The tests start on
 * March 13th, 2014, a Thursday, and several move the evaluation date and check which quantities
 * stay on their dates and which shift.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/volatilitytermstructure.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/zeroyieldstructure.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <cmath>

using namespace Zantor;
using Testing::Listener;
using TermStructureBase = Testing::MarketTest;

namespace {

/// f(t) = 2 % + 1 % · t, up to a fixed last date.
class RisingCurve : public ForwardRateStructure {
public:
    // With zero settlement days the reference date follows the evaluation date. Jumps given
    // without dates are placed on successive year ends.
    explicit RisingCurve(std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {})
        : ForwardRateStructure(0, TARGET(), Actual365Fixed(), std::move(jumps), std::move(jumpDates)) {}

    // A fixed date, so the largest time shrinks as the reference date moves on.
    Date maxDate() const override { return {13, March, 2017}; }
    // The integral of the forward rate is 0.02 t + 0.005 t², so this is the exact discount before
    // jumps are applied.
    static DiscountFactor withoutJumps(Time t) { return std::exp(-0.02 * t - 0.005 * t * t); }

private:
    Rate forwardImpl(Time t) const override { return 0.02 + 0.01 * t; }
};

struct NarrowSmile : VolatilityTermStructure {
    // Preceding is chosen so that option dates roll back, unlike the usual Following.
    NarrowSmile() : VolatilityTermStructure(0, TARGET(), Preceding, Actual365Fixed()) {}
    using VolatilityTermStructure::checkStrike;
    Date maxDate() const override { return Date::maxDate(); }
    Rate minStrike() const override { return 0.01; }
    Rate maxStrike() const override { return 0.05; }
};

} // namespace

TEST_F(TermStructureBase, FlatCurveFollowsItsQuoteAndTheEvaluationDate) {
    const auto rate = boost::make_shared<SimpleQuote>(0.05);
    const auto curve =
        boost::make_shared<FlatForward>(2, TARGET(), Handle<Quote>(rate), Actual365Fixed(), Compounded, Annual);
    Listener listener(curve);
    // Two business days after Thursday the 13th are Monday the 17th.
    EXPECT_EQ(curve->referenceDate(), Date(17, March, 2014));
    EXPECT_NEAR(curve->discount(2.0), 1.0 / 1.1025, 1e-15);

    rate->setValue(0.10);
    EXPECT_EQ(listener.heard(), 1);
    moveTo(Date(17, March, 2014));
    EXPECT_EQ(listener.heard(), 1);
    // The reference date is now March 19th, 2014, exactly 365 days before the date asked for, so
    // one year at 10 % is discounted.
    EXPECT_NEAR(curve->discount(Date(19, March, 2015)), 1.0 / 1.1, 1e-15);

    rate->reset();
    EXPECT_FAILS(curve->discount(1.0), "invalid SimpleQuote");
    // A curve built on a fixed date has no settlement days to report.
    EXPECT_FAILS(FlatForward(today, 0.05, Actual360()).settlementDays(), "settlement days not provided");
}

TEST_F(TermStructureBase, RatesAreAveragesOfTheForwardRate) {
    const RisingCurve curve;
    const Actual360 dc;
    EXPECT_EQ(curve.discount(today), 1.0);
    // The average of 0.02 + 0.01 s for s from 0 to 2 is the rate at the midpoint, 0.03.
    EXPECT_NEAR(curve.zeroRate(2.0, Continuous).rate(), 0.03, 1e-14);
    // The discount stays the same, but the period now counts 730 / 360 years instead of 2, so the
    // rate shrinks by 360 / 365.
    EXPECT_NEAR(curve.zeroRate(today + 730, dc, Continuous).rate(), 0.03 * 360 / 365, 1e-14);
    EXPECT_NEAR(curve.forwardRate(1.0, 2.0, Continuous).rate(), 0.035, 1e-14);
    // The growth over the year is exp(0.035), which simple compounding turns into expm1(0.035)
    // over 365 / 360 years.
    EXPECT_NEAR(curve.forwardRate(today + 365, 365 * Days, dc, Simple).rate(), std::expm1(0.035) * 360 / 365, 1e-14);

    // Instantaneous rates: centred where there is room, and whatever the day counter.
    EXPECT_NEAR(curve.forwardRate(1.0, 1.0, Continuous).rate(), 0.03, 1e-10);
    EXPECT_NEAR(curve.forwardRate(today + 365, today + 365, dc, Continuous).rate(), 0.03, 1e-10);
    // There is no room to the left of zero, so the rate is taken over a short step ahead: the mean
    // over 0.0001 years is 0.02 + 0.005 * 0.0001.
    EXPECT_NEAR(curve.forwardRate(0.0, 0.0, Continuous).rate(), 0.0200005, 1e-10);
    EXPECT_NEAR(curve.zeroRate(today, dc, Continuous).rate(), 0.0200005, 1e-10);
    EXPECT_NEAR(curve.zeroRate(0.0, Continuous).rate(), 0.0200005, 1e-10);

    EXPECT_FAILS(curve.forwardRate(2.0, 1.0, Simple), "t2 (1) < t1 (2)");
    EXPECT_FAILS(curve.forwardRate(today + 1, today, dc, Simple), "March 14th, 2014 later than March 13th, 2014");
}

TEST_F(TermStructureBase, RangeEndsAtTheLastDateWhereverTheReferenceDateIs) {
    RisingCurve curve;
    const Date last = curve.maxDate();
    const Actual360 dc;
    // A time just past the end through rounding must still be accepted.
    EXPECT_NO_THROW(curve.discount(std::nextafter(curve.maxTime(), 10.0)));
    // The short step used for an instantaneous rate may not trip the range check on the last date
    // itself.
    EXPECT_NO_THROW(curve.forwardRate(last, last, dc, Simple));
    EXPECT_FAILS(curve.forwardRate(last + 1, last + 1, dc, Simple), "is past max curve date (March 13th, 2017)");
    // Extrapolation opens only the far end; dates before the reference date and negative times
    // stay refused.
    EXPECT_FAILS(curve.forwardRate(today - 1, today - 1, dc, Simple, Annual, true), "before reference date");
    EXPECT_FAILS(curve.discount(-0.0001, true), "negative time (-0.0001) given");

    moveTo(Date(13, March, 2015));
    // Two years with a leap day in February 2016, so 731 days.
    EXPECT_EQ(curve.maxTime(), 731.0 / 365);
    EXPECT_FAILS(curve.discount(2.5), "time (2.5) is past max curve time (2.00274)");
    EXPECT_NO_THROW(curve.discount(2.5, true));
    curve.enableExtrapolation();
    EXPECT_NO_THROW(curve.discount(2.5));
}

TEST_F(TermStructureBase, JumpsStayOnTheirDatesWhenTheReferenceDateMoves) {
    const auto first = boost::make_shared<SimpleQuote>(0.99);
    const RisingCurve curve({Handle<Quote>(first), makeQuoteHandle(0.98)});
    // Dividing by the smooth discount leaves only the product of the jumps applied up to the date.
    const auto jumpsBy = [&](Date date) {
        return curve.discount(date) / RisingCurve::withoutJumps(curve.timeFromReference(date));
    };
    const Date yearEnd(31, December, 2014);
    for (const Date evaluation : {today, Date(1, October, 2014)}) {
        moveTo(evaluation);
        // A jump is not yet in the discount on its own date and counts from the day after. The
        // second falls on December 31st, 2015, so yearEnd + 366 carries both.
        EXPECT_NEAR(jumpsBy(yearEnd), 1.0, 1e-14);
        EXPECT_NEAR(jumpsBy(yearEnd + 1), 0.99, 1e-14);
        EXPECT_NEAR(jumpsBy(yearEnd + 366), 0.99 * 0.98, 1e-14);
    }

    first->setValue(1.2);
    EXPECT_FAILS(curve.discount(yearEnd + 1), "invalid 1st jump value: 1.2");
    first->reset();
    EXPECT_FAILS(curve.discount(yearEnd + 1), "invalid 1st jump quote");

    moveTo(Date(5, January, 2015));
    // The dates assigned at first are kept in the new year, so the first jump now has a negative
    // time.
    EXPECT_EQ(curve.jumpTimes(), (std::vector{-5.0 / 365, 360.0 / 365}));
    // A jump in the past is left out. Its quote is still empty from the reset above, and that must
    // not raise an error either.
    EXPECT_NEAR(jumpsBy(yearEnd + 366), 0.98, 1e-14);

    EXPECT_FAILS(RisingCurve({}, {yearEnd}), "mismatch between number of jumps (0) and jump dates (1)");
}

TEST_F(TermStructureBase, VolatilityStructureRollsOptionDatesAndChecksStrikes) {
    const NarrowSmile smile;
    // April 13th, 2014 is a Sunday, and Preceding takes it back to Friday the 11th.
    EXPECT_EQ(smile.optionDateFromTenor(1 * Months), Date(11, April, 2014));
    // The limits belong to the range, and extrapolation lifts them.
    EXPECT_NO_THROW(smile.checkStrike(0.05, false));
    EXPECT_NO_THROW(smile.checkStrike(0.06, true));
    EXPECT_FAILS(smile.checkStrike(0.06, false), "strike (0.06) is outside the curve domain [0.01,0.05]");
}
