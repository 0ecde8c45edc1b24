/*
 * Checks default curves and credit default swaps against closed formulas, hand-worked values and
 * independent sums. The curve tests read survival from nodes, jumps, a bare hazard function and a
 * quoted rate. The swap tests build contracts through priced(), which attaches a mid-point engine
 * on the default curve it is given. The fixture's flat curves float with the evaluation date and
 * follow hazardQuote, so a swap already built is valued afresh after a move, while its schedule
 * stays put. The last test goes the other way, from swap quotes to a curve.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/pricingengines/credit/midpointcdsengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/credit/cdshelpers.hpp"
#include "zt/termstructures/credit/piecewisedefaultcurve.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/calendars/nullcalendar.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace Zantor;
using std::exp;
using DefaultCurve = Handle<DefaultProbabilityTermStructure>;

using DefaultCurves = Testing::MarketTest;

TEST_F(DefaultCurves, IntegrateStepwiseHazardRates) {
    // Nodes fall at times 0, 1 and 3, and a rate holds over the interval that ends at its node, so
    // the 0.01 at time 0 adds nothing. Survival to 2 is exp(-(0.03 + 0.05)); to 4, with the last
    // rate carried on, it is exp(-(0.03 + 0.10 + 0.05)).
    const std::vector dates{today, today + 365, today + 3 * 365};
    const InterpolatedHazardRateCurve curve(dates, {0.01, 0.03, 0.05}, Actual365Fixed());
    EXPECT_EQ(curve.survivalProbability(today), 1.0);
    EXPECT_NEAR(curve.survivalProbability(2.0), exp(-0.08), 1e-14);
    EXPECT_NEAR(curve.survivalProbability(4.0, true), exp(-0.18), 1e-14);
    EXPECT_NEAR(curve.hazardRate(dates[1]), 0.03, 1e-14);
    EXPECT_NEAR(curve.defaultDensity(4.0, true), 0.05 * exp(-0.18), 1e-14);
    EXPECT_NEAR(curve.defaultProbability(dates[1], dates[2]), exp(-0.03) - exp(-0.13), 1e-14);
    // Survival is 1 before the reference date, so the ten earlier days add no default probability.
    EXPECT_NEAR(curve.defaultProbability(today - 10, dates[1]), 1.0 - exp(-0.03), 1e-14);

    EXPECT_FAILS(curve.survivalProbability(4.0), "past max curve time");
    EXPECT_FAILS(curve.defaultProbability(dates[1], today), "later than final date (March 13th, 2014)");
    EXPECT_FAILS(InterpolatedHazardRateCurve(dates, {0.01, 0.03, -0.05}, Actual365Fixed()), "negative hazard rate");
}

// With hazard rates of 0 only the jumps move survival. A jump counts after its own date: day 100
// still shows 0.9 and day 101 shows 0.72, while the one on the reference date is in both. The
// factor of 1.2 would raise survival; it is refused when a date past it is asked, not at
// construction.
TEST_F(DefaultCurves, ApplyAJumpEvenOnTheReferenceDate) {
    const InterpolatedHazardRateCurve curve({today, today + 1000}, {0.0, 0.0}, Actual365Fixed(), Calendar(),
                                            {makeQuoteHandle(0.9), makeQuoteHandle(0.8), makeQuoteHandle(1.2)},
                                            {today, today + 100, today + 200});
    EXPECT_EQ(curve.survivalProbability(today + 100), 0.9);
    EXPECT_EQ(curve.survivalProbability(today + 101), 0.9 * 0.8);
    EXPECT_FAILS(curve.survivalProbability(today + 201), "invalid 3rd jump value: 1.2");
}

TEST_F(DefaultCurves, IntegrateNumericallyWhenOnlyTheHazardRateIsKnown) {
    // Gives the hazard rate alone, so survival must come from integrating it. The exact integral
    // of 0.004 t up to 10 is 0.2.
    struct RisingHazard : HazardRateStructure {
        explicit RisingHazard(Date reference) : HazardRateStructure(reference, Calendar(), Actual365Fixed()) {}
        Date maxDate() const override { return Date::maxDate(); }
        Rate hazardRateImpl(Time t) const override { return 0.004 * t; }
    };
    // This is x / sin x at x = pi / 96, about 1.00018: the factor by which a 48-point
    // Gauss-Chebyshev sum overstates the integral of a straight line. The tolerance pins that
    // rule, so even a more accurate one would fail here.
    const Real ruleBias = std::numbers::pi / 96.0 / std::sin(std::numbers::pi / 96.0);
    EXPECT_NEAR(RisingHazard(today).survivalProbability(10.0), exp(-0.2 * ruleBias), 1e-13);
}

TEST_F(DefaultCurves, AFlatHazardRateIsFiniteAndNotNegative) {
    const auto quote = boost::make_shared<SimpleQuote>(0.0);
    const FlatHazardRate curve(0, NullCalendar(), Handle<Quote>(quote), Actual365Fixed());
    EXPECT_EQ(curve.defaultProbability(today + 365), 0.0);

    const std::pair<Real, const char*> refused[] = {
        {-0.02, "negative hazard rate (-0.02)"},
        {HUGE_VAL, "hazard rate (inf) is not finite"},
        {std::nan(""), "hazard rate is not a number"},
    };
    for (const auto& [rate, message] : refused) {
        // Built on it, the curve fails where it reads it.
        const FlatHazardRate fixed(0, NullCalendar(), makeQuoteHandle(rate), Actual365Fixed());
        EXPECT_FAILS(fixed.survivalProbability(1.0), message);
        // Moved there after the curve was built, it fails every use until it is moved back.
        quote->setValue(rate);
        EXPECT_FAILS(curve.survivalProbability(1.0), message);
        EXPECT_FAILS(curve.hazardRate(1.0), message);
        EXPECT_FAILS(curve.defaultDensity(1.0), message);
        // A valid rate must revive the curve after the failures, and gives the next round a
        // working curve to break.
        quote->setValue(0.02);
        EXPECT_NEAR(curve.survivalProbability(1.0), exp(-0.02), 1e-15);
    }
}

struct CreditDefaultSwaps : Testing::MarketTest {
    static constexpr Rate riskless = 0.03;
    static constexpr Rate hazard = 0.02;
    static constexpr Real recovery = 0.4;

    // The swap comes back with its engine set, ready to be asked for values. Only the default
    // curve varies; recovery and discounting are the fixture's.
    CreditDefaultSwap priced(const CreditDefaultSwap::Terms& terms, const Schedule& schedule,
                             const DefaultCurve& defaultCurve) const {
        CreditDefaultSwap swap(terms, schedule, Following, Actual365Fixed());
        swap.setPricingEngine(boost::make_shared<MidPointCdsEngine>(defaultCurve, recovery, discountCurve, true));
        return swap;
    }

    CreditDefaultSwap fiveYears(const CreditDefaultSwap::Terms& terms) const {
        return priced(terms, MakeSchedule().from(today).to(today + 5 * Years).withFrequency(Quarterly), flatHazard);
    }

    const Handle<YieldTermStructure> discountCurve{
        boost::make_shared<FlatForward>(0, NullCalendar(), makeQuoteHandle(riskless), Actual365Fixed())};
    const boost::shared_ptr<SimpleQuote> hazardQuote = boost::make_shared<SimpleQuote>(hazard);
    const DefaultCurve flatHazard{
        boost::make_shared<FlatHazardRate>(0, NullCalendar(), Handle<Quote>(hazardQuote), Actual365Fixed())};
};

TEST_F(CreditDefaultSwaps, LegsMatchTheirIntegralsOnFlatCurves) {
    const CreditDefaultSwap swap = fiveYears({.side = Protection::Seller, .notional = 1.0e6, .runningSpread = 0.01});
    // Notional times the integral of exp(-(0.03 + 0.02) t) over 1826 days, five years with one
    // leap day: about 4.43 million. Times the hazard rate and the 60% lost, it gives the default
    // leg, negative for the seller.
    const Real riskyAnnuity = 1.0e6 * (1.0 - exp(-(riskless + hazard) * 1826.0 / 365.0)) / (riskless + hazard);
    // The premium is paid on average an eighth of a year after it accrues.
    EXPECT_NEAR(swap.figures().couponLegNPV / (0.01 * riskyAnnuity * exp(-riskless / 8.0)), 1.0, 1e-4);
    EXPECT_NEAR(swap.figures().defaultLegNPV / (hazard * (1.0 - recovery) * riskyAnnuity), -1.0, 1e-4);
    EXPECT_NEAR(swap.figures().couponLegBPS, swap.figures().couponLegNPV / 100.0, 1e-9);
    EXPECT_EQ(swap.figures().upfrontBPS, nullReal);

    // The swap built before the move must follow it. On flat curves its fair spread is close to
    // hazard rate times loss, here 0.05 * 0.6 = 0.03.
    hazardQuote->setValue(0.05);
    EXPECT_NEAR(swap.fairSpread() / (0.05 * (1.0 - recovery)), 1.0, 0.005);
}

TEST_F(CreditDefaultSwaps, FiveYearsOnFlatCurvesAreTheMidPointSum) {
    // A default within a quarter falls on the middle day of what remains of it, where the claim and the accrued premium
    // are paid; a quarter that has begun counts from today.
    const auto survival = [&](Date d) { return exp(-hazard * (d - today) / 365.0); };
    const auto discount = [&](Date d) { return exp(-riskless * (d - today) / 365.0); };
    for (const Date first : {today, today - 40}) {
        Real premium = 0.0, protection = 0.0;
        for (int quarter = 0; quarter < 20; ++quarter) {
            const Date accrualStart = first + 3 * quarter * Months, end = first + 3 * (quarter + 1) * Months;
            // Defaults count from today but premium accrues from the start of the quarter. For the
            // schedule begun 40 days ago the first quarter has 89 days, 49 of them left; the
            // middle is 24 days from today (the division drops the half), with 64 days accrued.
            const Date start = std::max(accrualStart, today), middle = start + (end - start) / 2;
            const Real defaulting = survival(start) - survival(end);
            premium += 0.01 * (end - accrualStart) / 365.0 * survival(end) * discount(end) +
                       0.01 * (middle - accrualStart) / 365.0 * defaulting * discount(middle);
            protection += (1.0 - recovery) * defaulting * discount(middle);
        }
        const Schedule schedule =
            MakeSchedule().from(first).to(first + 5 * Years).withFrequency(Quarterly).withCalendar(NullCalendar());
        const CreditDefaultSwap swap =
            priced({.side = Protection::Seller, .notional = 1.0, .runningSpread = 0.01}, schedule, flatHazard);
        EXPECT_NEAR(swap.figures().couponLegNPV, premium, 1e-12) << first;
        EXPECT_NEAR(swap.figures().defaultLegNPV, -protection, 1e-12) << first;
        EXPECT_NEAR(swap.NPV(), premium - protection, 1e-12) << first;
        // The premium leg is proportional to the running spread, so scaling 0.01 by protection
        // over premium makes the legs equal.
        EXPECT_NEAR(swap.fairSpread(), 0.01 * protection / premium, 1e-12) << first;
    }
}

TEST_F(CreditDefaultSwaps, OnePeriodIsValuedAsByHandUnderEverySettlementRule) {
    // A single period of 93 days, 20 of them gone. The remaining 73 are 0.2 years, and the middle
    // day is 36 days away, when 20 + 36 = 56 days have accrued.
    const Schedule seasoned = MakeSchedule().from(today - 20).to(today + 73).withFrequency(Annual);
    const Real coupon = 0.01 * 93.0 / 365.0, accrued = 0.01 * 56.0 / 365.0;
    const Real survival = exp(-hazard * 0.2), atEnd = exp(-riskless * 0.2), atDefault = exp(-riskless * 36.0 / 365.0);
    const auto value = [&](bool settlesAccrual, bool paysAtDefaultTime) {
        return priced({.notional = 1.0,
                       .runningSpread = 0.01,
                       .settlesAccrual = settlesAccrual,
                       .paysAtDefaultTime = paysAtDefaultTime},
                      seasoned, flatHazard)
            .NPV();
    };
    const Real premium = coupon * survival * atEnd;
    // A default brings the buyer 0.6 less the accrued premium. Paid at default, that premium
    // covers 56 days and is discounted from the middle day; paid at the end, it covers the full 93
    // days and is discounted from there. Without accrual settlement nothing is deducted. The
    // coupon owed on survival is the same in all three.
    EXPECT_NEAR(value(true, true), (0.6 - accrued) * (1.0 - survival) * atDefault - premium, 1e-15);
    EXPECT_NEAR(value(true, false), (0.6 - coupon) * (1.0 - survival) * atEnd - premium, 1e-15);
    EXPECT_NEAR(value(false, true), 0.6 * (1.0 - survival) * atDefault - premium, 1e-15);
}

TEST_F(CreditDefaultSwaps, AreWorthNothingAtTheirFairValuesAndAfterExpiry) {
    for (Protection::Side side : {Protection::Buyer, Protection::Seller}) {
        const auto swap = [&](Rate spread, Real upfront) {
            return fiveYears(
                {.side = side, .notional = 1.0e6, .runningSpread = spread, .upfront = {{upfront, today + 3}}});
        };
        // The fair spread is the one that needs no upfront, and the fair upfront goes with the
        // spread of 0.005, so the 0.1 agreed here affects neither.
        const CreditDefaultSwap offMarket = swap(0.005, 0.1);
        EXPECT_NEAR(swap(offMarket.fairSpread(), 0.0).NPV(), 0.0, 1e-8);
        EXPECT_NEAR(swap(0.005, offMarket.fairUpfront()).NPV(), 0.0, 1e-8);

        const Real value = offMarket.NPV();
        // The upfront was due on day 3, so by day 7 there is none left to set. Past expiry the
        // fair spread is 0 and not a failure. Going back must restore the first value exactly, and
        // puts the date right for the other side.
        moveTo(today + 7);
        EXPECT_FAILS(offMarket.fairUpfront(), "fair upfront not available");
        moveTo(today + 6 * Years);
        EXPECT_EQ(offMarket.fairSpread(), 0.0);
        moveTo(today);
        EXPECT_EQ(offMarket.NPV(), value);
    }
}

TEST_F(CreditDefaultSwaps, RefuseInconsistentTerms) {
    // This and the next case fail while the swap is being built, before any value is asked of it.
    EXPECT_FAILS(fiveYears({.notional = 1.0, .runningSpread = 0.01, .protectionStart = today + 1}),
                 "protection can not start after accrual");
    EXPECT_FAILS(fiveYears({.notional = 1.0, .runningSpread = 0.01, .upfront = {{0.1, today - 1}}}),
                 "upfront can not be due before contract start");
    EXPECT_FAILS(fiveYears({.notional = 0.0, .runningSpread = 0.01}).NPV(), "null notional set");
    EXPECT_FAILS(fiveYears({.notional = 1.0, .runningSpread = 0.0}).fairSpread(), "fair spread not available");
}

TEST_F(CreditDefaultSwaps, ABootstrappedCurveRepricesSpreadAndUpfrontQuotesAsTheMarketMoves) {
    const auto terms = [&](Integer years) {
        return CdsHelperTerms{years * Years,    0,         TARGET(),
                              Quarterly,        Following, DateGeneration::TwentiethIMM,
                              Actual365Fixed(), recovery,  discountCurve};
    };
    const auto spread = boost::make_shared<SimpleQuote>(0.008);
    const auto upfront = boost::make_shared<SimpleQuote>(0.02);
    const auto upfrontHelper = boost::make_shared<UpfrontCdsHelper>(Handle<Quote>(upfront), 0.01, terms(5), 0);
    const auto spreadHelper = boost::make_shared<SpreadCdsHelper>(Handle<Quote>(spread), terms(1));
    EXPECT_EQ(upfrontHelper->latestDate(), Date(20, March, 2019));
    {
        const DefaultCurve curve(boost::make_shared<PiecewiseDefaultCurve>(
            today, PiecewiseDefaultCurve::Helpers{upfrontHelper, spreadHelper}, Actual365Fixed()));
        const auto swap = [&](Integer years) {
            // Starts at the evaluation date of the moment, as the helpers roll with it, and
            // repeats their conventions; other dates would show up as a repricing error.
            const Schedule schedule(evaluationDate(), evaluationDate() + years * Years, 3 * Months, TARGET(), Following,
                                    Unadjusted, DateGeneration::TwentiethIMM, false);
            return priced({.notional = 1.0e6, .runningSpread = 0.01}, schedule, curve);
        };
        // The second move leaves the brackets of a warm start and rolls the maturities.
        for (const auto& [date, level] : {std::pair(today, 0.008), {today + 1, 0.009}, {today + 14, 0.07}}) {
            // By the third date the twentieth of the month has passed, so the maturities move on
            // by a quarter. The quotes jump in the same step, to a spread of 0.07 and an upfront
            // of 0.21.
            moveTo(date);
            spread->setValue(level);
            upfront->setValue(3.0 * level);
            EXPECT_NEAR(swap(1).fairSpread(), spread->value(), 1e-9);
            EXPECT_NEAR(swap(5).fairUpfront(), upfront->value(), 1e-9);
        }
        upfront->setValue(0.25);
        // No swap has read the curve since this move, so the helper's own request must get a curve
        // fitted to the new quote.
        EXPECT_NEAR(upfrontHelper->impliedQuote(), 0.25, 1e-9);
        // Fitting and pricing must leave this global setting unset, as later valuations would
        // depend on it.
        EXPECT_FALSE(Settings::instance().includeTodaysCashFlows().has_value());
    }
    // The curve ended with the block above while the helpers live on, and they must report its
    // absence instead of using it.
    EXPECT_FAILS(spreadHelper->impliedQuote(), "term structure not set");
}

} // namespace
