/*
 * Fits yield curves to market quotes and prices the same market again from the fitted curve,
 * without going through the helpers. Quotes are changed in place and a curve refits when it is
 * next asked, so one curve and its helpers live through several markets in a test. The fixture
 * Bootstrap holds the quotes: quoteFrom() sets them, helpers() wraps them in new helpers, and
 * expectRepriced() compares index fixings, a forward rate and swap rates with them. Further tests
 * cover moving dates, helpers shared between curves, failures and the recovery from them, and the
 * choice of helpers.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/indexes/ibor/overnight.hpp"
#include "zt/indexes/namedswapindex.hpp"
#include "zt/instruments/makeois.hpp"
#include "zt/instruments/makevanillaswap.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/termstructures/yield/moneymarkethelpers.hpp"
#include "zt/termstructures/yield/piecewiseyieldcurve.hpp"
#include "zt/termstructures/yield/ratehelperselection.hpp"
#include "zt/termstructures/yield/swaphelpers.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/time/daycounters/thirty360.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

using namespace Zantor;
using enum YieldCurveTraits;
using Curve = boost::shared_ptr<PiecewiseYieldCurve>;
using Helpers = PiecewiseYieldCurve::Helpers;

const Date juneImm(18, June, 2014);
const Date septemberImm(17, September, 2014);
const Date decemberImm(17, December, 2014);
constexpr Integer swapYears[] = {2, 3, 5, 7, 10, 15, 20, 30};

boost::shared_ptr<RateHelper> deposit(const Handle<Quote>& rate, Period tenor) {
    return boost::make_shared<DepositRateHelper>(rate, Euribor(tenor));
}

// With no end date given, a contract starting on juneImm ends on septemberImm. The convexity
// adjustment is in rate terms and is taken off the futures rate.
boost::shared_ptr<RateHelper> futures(const Handle<Quote>& price, Date start, Rate convexityAdjustment = 0.0) {
    return boost::make_shared<FuturesRateHelper>(price, start, Date(), Actual360(),
                                                 makeQuoteHandle(convexityAdjustment));
}

SwapConventions euroSwap(Integer years) {
    return {years * Years, TARGET(), Annual, ModifiedFollowing, Thirty360(Thirty360::BondBasis)};
}

// Zero settlement days on a calendar tie the reference date to the evaluation date, so these
// curves move with moveTo(). Nothing is fitted here: a market that cannot be fitted shows up at
// the first query, such as dates().
Curve curveOn(const Helpers& helpers, YieldCurveTraits traits = Discount, const Interpolator& scheme = LogLinear()) {
    return boost::make_shared<PiecewiseYieldCurve>(traits, scheme, 0, TARGET(), helpers, Actual365Fixed());
}

/// Two deposits, a futures contract, an FRA and eight swaps on a rising curve.
struct Bootstrap : Testing::MarketTest {
    Bootstrap() { quoteFrom(0.01); }

    void quoteFrom(Rate level) {
        oneWeek->setValue(level);
        threeMonths->setValue(level + 0.0005);
        // At a level of 0.01 the price is 98.88, a futures rate of 1.12 %, and the forward rate
        // after the adjustment of 0.0001 in helpers() is 1.11 %.
        futuresPrice->setValue(100.0 * (1.0 - level - 0.0012));
        fra->setValue(level + 0.002);
        for (Integer years : swapYears) {
            // operator[] leaves a null pointer for a new maturity. Once made, a quote is kept and
            // its value alone changes, because helpers built earlier hold handles to it.
            if (!swapRates[years])
                swapRates[years] = boost::make_shared<SimpleQuote>();
            swapRates[years]->setValue(level + 0.02 * (1.0 - std::exp(-years / 12.0)));
        }
    }

    /// Out of order on purpose.
    Helpers helpers() const {
        Helpers all;
        // The map runs by maturity, so front() is the two-year swap, which a later test casts to
        // SwapRateHelper.
        for (const auto& [years, rate] : swapRates)
            all.push_back(boost::make_shared<SwapRateHelper>(Handle<Quote>(rate), euroSwap(years), Euribor6M()));
        all.push_back(boost::make_shared<FraRateHelper>(Handle<Quote>(fra), 6 * Months, Euribor6M()));
        all.push_back(deposit(Handle<Quote>(oneWeek), 1 * Weeks));
        all.push_back(futures(Handle<Quote>(futuresPrice), juneImm, 0.0001));
        all.push_back(deposit(Handle<Quote>(threeMonths), 3 * Months));
        return all;
    }

    /// Prices the market without the helpers.
    void expectRepriced(const Curve& curve) const {
        const Handle<YieldTermStructure> handle(curve);
        const auto euribor6M = boost::make_shared<Euribor6M>(handle);
        const Date now = evaluationDate();
        // The start is counted from today's value date, and fixingDate() below steps back from it
        // to the day on which the rate fixes.
        const Date fraStart = TARGET().advance(euribor6M->valueDate(now), 6 * Months, ModifiedFollowing, true);
        EXPECT_NEAR(Euribor(1 * Weeks, handle).fixing(now), oneWeek->value(), 1e-9);
        EXPECT_NEAR(Euribor(3 * Months, handle).fixing(now), threeMonths->value(), 1e-9);
        EXPECT_NEAR(euribor6M->fixing(euribor6M->fixingDate(fraStart)), fra->value(), 1e-9);
        EXPECT_NEAR(curve->forwardRate(juneImm, septemberImm, Actual360(), Simple).rate(),
                    1.0 - futuresPrice->value() / 100.0 - 0.0001, 1e-9);
        for (const auto& [years, rate] : swapRates)
            EXPECT_NEAR(VanillaSwap(MakeVanillaSwap(years * Years, euribor6M, 0.0)).fairRate(), rate->value(), 1e-9);
    }

    const boost::shared_ptr<SimpleQuote> oneWeek = boost::make_shared<SimpleQuote>();
    const boost::shared_ptr<SimpleQuote> threeMonths = boost::make_shared<SimpleQuote>();
    const boost::shared_ptr<SimpleQuote> futuresPrice = boost::make_shared<SimpleQuote>();
    const boost::shared_ptr<SimpleQuote> fra = boost::make_shared<SimpleQuote>();
    // Tests may add maturities to those of swapYears; helpers() and expectRepriced() pick them up
    // from here.
    std::map<Integer, boost::shared_ptr<SimpleQuote>> swapRates;
};

TEST_F(Bootstrap, RepricesTheMarketUnderEveryWorkableSchemeWhileRatesMoveFar) {
    const CubicInterpolation::Settings monotonic{.monotonic = true};
    const CubicInterpolation::Settings kruger{.approximation = CubicInterpolation::Kruger};
    const CubicInterpolation::Settings parabolic{.approximation = CubicInterpolation::Parabolic};
    const std::pair<YieldCurveTraits, Interpolator> schemes[] = {
        {Discount, Linear()},
        {Discount, LogLinear()},
        {Discount, Cubic()},
        {Discount, LogCubic()},
        {Discount, LogCubic(monotonic)},
        {Discount, Cubic(kruger)},
        {ZeroYield, BackwardFlat()},
        {ZeroYield, ForwardFlat()},
        {ZeroYield, Linear()},
        {ZeroYield, LogLinear()},
        {ZeroYield, Cubic()},
        {ZeroYield, LogCubic()},
        {ZeroYield, Cubic(parabolic)},
        {ForwardRate, BackwardFlat()},
        {ForwardRate, Linear()},
    };
    for (const auto& scheme : schemes) {
        const auto& [traits, interpolator] = scheme;
        const Curve curve = curveOn(helpers(), traits, interpolator);
        // The moves leave the brackets of a warm start, and the last one passes through zero.
        for (Rate level : {0.001, 0.0011, 0.003, 0.07, -0.004}) {
            // Negative zero rates have no logarithm. Discount factors stay positive at negative
            // rates, so the logarithmic schemes on Discount are still run at -0.004.
            if (level < 0.0 && traits != Discount && interpolator.isLogarithmic())
                continue;
            // The index comes from the address, which works because scheme is a reference into the
            // array.
            SCOPED_TRACE(testing::Message() << "scheme " << &scheme - schemes << " at " << level);
            quoteFrom(level);
            // The fit runs inside expectRepriced(), at the first query; an exception is recorded
            // as a failure and the next level still runs.
            EXPECT_NO_THROW(expectRepriced(curve));
        }
    }
}

TEST_F(Bootstrap, FitsSplinesAcrossGapsOfTenYears) {
    for (const auto& [traits, level] : {std::pair<YieldCurveTraits, Rate>(ZeroYield, 0.01), {Discount, 0.10}}) {
        SCOPED_TRACE(level);
        quoteFrom(level);
        // quoteFrom() does not touch these maturities, so they are set anew at each level to the
        // thirty-year rate. The quotes are new objects, so the helpers must be made after this
        // loop.
        for (Integer years : {40, 50, 60})
            swapRates[years] = boost::make_shared<SimpleQuote>(swapRates[30]->value());
        // At 10 % the discount factors fall well below a hundredth by sixty years. A spline
        // through the factors themselves could swing below zero there; one through their
        // logarithms cannot.
        const Interpolator spline = traits == Discount ? Interpolator(LogCubic()) : Cubic();
        EXPECT_NO_THROW(expectRepriced(curveOn(helpers(), traits, spline)));
    }
}

// A futures contract ending on 17 March 2015 and a 9x12 FRA ending two days later: each node moves the other's helper
// almost as much as its own, and one node at a time the two would chase each other.
TEST_F(Bootstrap, FitsEveryCubicSchemeWhenTwoPillarsLieTwoDaysApart) {
    using enum CubicInterpolation::DerivativeApprox;
    const CubicInterpolation::Settings natural{}, monotonic{.monotonic = true}, kruger{.approximation = Kruger},
        fritschButland{.approximation = FritschButland}, parabolic{.approximation = Parabolic},
        monotonicParabolic{.approximation = Parabolic, .monotonic = true};
    // The logarithmic Kruger and Fritsch-Butland schemes of the worksheet are filtered.
    const Interpolator schemes[] = {Cubic(natural),
                                    LogCubic(natural),
                                    Cubic(monotonic),
                                    LogCubic(monotonic),
                                    Cubic(kruger),
                                    LogCubic({.approximation = Kruger, .monotonic = true}),
                                    Cubic(fritschButland),
                                    LogCubic({.approximation = FritschButland, .monotonic = true}),
                                    Cubic(parabolic),
                                    LogCubic(parabolic),
                                    Cubic(monotonicParabolic),
                                    LogCubic(monotonicParabolic)};

    // Moved before the helpers are made; spot is then 19 March, the date that fraStart below
    // counts from.
    moveTo(Date(17, March, 2014));
    const Date now = evaluationDate();
    const auto euribor3M = [](const Handle<YieldTermStructure>& curve = {}) { return Euribor(3 * Months, curve); };
    const Date futuresStart(17, December, 2014), futuresEnd(17, March, 2015);
    const Rate futuresRate = 0.0042;
    const std::map<Period, Rate> deposits{
        {1 * Weeks, 0.0020}, {1 * Months, 0.0022}, {3 * Months, 0.0030}, {6 * Months, 0.0040}};
    std::map<Integer, Rate> swaps;
    for (Integer years : {2, 3, 5, 7, 10, 15})
        swaps[years] = 0.006 + 0.02 * (1.0 - std::exp(-years / 8.0));

    // The FRA in line with the futures contract, and three basis points above it.
    for (Rate fraRate : {0.0042, 0.0045}) {
        // Three months from 17 December by the calendar is 17 March, not the IMM date of 18 March.
        // The FRA runs from 19 December to 19 March, two days later.
        Helpers helpers{boost::make_shared<FuturesRateHelper>(makeQuoteHandle(100.0 * (1.0 - futuresRate)),
                                                              futuresStart, 3, TARGET(), ModifiedFollowing, true,
                                                              Actual360()),
                        boost::make_shared<FraRateHelper>(makeQuoteHandle(fraRate), 9 * Months, euribor3M())};
        for (const auto& [tenor, rate] : deposits)
            helpers.push_back(deposit(makeQuoteHandle(rate), tenor));
        for (const auto& [years, rate] : swaps)
            helpers.push_back(boost::make_shared<SwapRateHelper>(makeQuoteHandle(rate), euroSwap(years), Euribor6M()));

        for (YieldCurveTraits traits : {Discount, ZeroYield}) {
            for (const Interpolator& scheme : schemes) {
                SCOPED_TRACE(testing::Message() << "FRA at " << fraRate << ", traits " << static_cast<int>(traits)
                                                << ", scheme " << &scheme - schemes);
                const Curve curve = curveOn(helpers, traits, scheme);
                ASSERT_NO_THROW(curve->dates());
                // Node 0 is the reference date and 1 to 4 are the deposits, so the futures
                // contract holds 5 and the FRA 6.
                ASSERT_EQ(curve->dates()[5], futuresEnd);
                ASSERT_EQ(curve->dates()[6], Date(19, March, 2015));

                const Handle<YieldTermStructure> handle(curve);
                const auto euribor6M = boost::make_shared<Euribor6M>(handle);
                for (const auto& [tenor, rate] : deposits)
                    EXPECT_NEAR(Euribor(tenor, handle).fixing(now), rate, 1e-9) << tenor;
                EXPECT_NEAR(curve->forwardRate(futuresStart, futuresEnd, Actual360(), Simple).rate(), futuresRate,
                            1e-9);
                const Date fraStart = TARGET().advance(Date(19, March, 2014), 9 * Months, ModifiedFollowing, true);
                EXPECT_NEAR(euribor3M(handle).fixing(euribor3M().fixingDate(fraStart)), fraRate, 1e-9);
                for (const auto& [years, rate] : swaps)
                    EXPECT_NEAR(VanillaSwap(MakeVanillaSwap(years * Years, euribor6M, 0.0)).fairRate(), rate, 1e-9)
                        << years;
            }
        }
    }
}

// A futures contract 20 basis points above an FRA that ends four days before it, which the monotonic spline on
// logarithms of discount factors cannot fit. A step of the joint solution leaves a negative discount factor behind,
// which must neither stop the nodes being set back nor become the failure reported: that is the failed pass's own.
TEST_F(Bootstrap, ReportsTheFitThatFailedAfterATrialLeftANodeThatCannotBeInterpolated) {
    moveTo(Date(1, August, 2014));
    // A futures rate of 3.8 % against the FRA's 3.6 %. The FRA runs from 5 June 2015 to 7
    // September, since the 5th is a Saturday, and the contract ends on 11 September.
    const auto futuresPrice = boost::make_shared<SimpleQuote>(96.2);
    Helpers helpers{boost::make_shared<FraRateHelper>(makeQuoteHandle(0.036), 10 * Months, Euribor(3 * Months)),
                    boost::make_shared<FuturesRateHelper>(Handle<Quote>(futuresPrice), Date(17, June, 2015),
                                                          Date(11, September, 2015), Actual360())};
    for (Integer months : {1, 3, 6})
        helpers.push_back(deposit(makeQuoteHandle(0.034 + 0.0002 * months), months * Months));
    for (Integer years : {2, 3, 5, 7, 10, 15})
        helpers.push_back(boost::make_shared<SwapRateHelper>(
            makeQuoteHandle(0.034 + 0.02 * (1.0 - std::exp(-years / 8.0))), euroSwap(years), Euribor6M()));
    const Curve curve = curveOn(helpers, Discount, LogCubic({.monotonic = true}));
    // By maturity the three deposits come first, so the fourth instrument is the FRA.
    EXPECT_FAILS(curve->dates(), "iteration: failed at 4th alive instrument");

    // Five basis points from the FRA, the market is fitted again from scratch.
    futuresPrice->setValue(96.35);
    ASSERT_NO_THROW(curve->dates());
    EXPECT_NEAR(curve->forwardRate(Date(17, June, 2015), Date(11, September, 2015), Actual360(), Simple).rate(), 0.0365,
                1e-9);
}

TEST_F(Bootstrap, AnswersAsAFreshCurveAfterTheEvaluationDateMoves) {
    const std::vector jumps{makeQuoteHandle(0.9999), makeQuoteHandle(0.9998)};
    // This curve takes its reference date two business days after the evaluation date. The one
    // below keeps today as its reference wherever the evaluation date goes, though the dates of
    // its helpers can still move.
    const auto moving = [&] {
        return boost::make_shared<PiecewiseYieldCurve>(ZeroYield, Linear(), 2, TARGET(), helpers(), Actual365Fixed(),
                                                       jumps);
    };
    const auto fixed = [&] {
        return boost::make_shared<PiecewiseYieldCurve>(Discount, LogLinear(), today, helpers(), Actual365Fixed());
    };
    // Kept through the loop, whereas moving() and fixed() make a fresh curve after each move to
    // compare with.
    const Curve usedMoving = moving();
    const Curve usedFixed = fixed();
    // The futures contract changes places with the deposit, and then expires on the moving curve.
    for (Date date : {today, today + 1, Date(16, June, 2014), Date(1, October, 2014), today}) {
        moveTo(date);
        for (const auto& [used, fresh] : {std::pair(usedMoving, moving()), std::pair(usedFixed, fixed())}) {
            ASSERT_EQ(used->dates(), fresh->dates());
            for (Date day = used->referenceDate(); day < used->maxDate(); day += 23)
                ASSERT_NEAR(used->discount(day), fresh->discount(day), 1e-10) << day << " seen from " << date;
        }
    }
}

/// Asked by time, a curve cannot answer with what it kept for a date. The sparse dates, asked first so that nothing
/// else brings the curve up to date, are asked again from what was kept; the dense ones are each asked once.
void expectSameAtEveryDateAsAtItsTime(const YieldTermStructure& curve, const std::vector<Date>& sparse,
                                      const std::string& state) {
    SCOPED_TRACE(state);
    const auto expectSame = [&](Date day) {
        // Asked by date first: for the first date of the first round, this is the query that makes
        // a stale curve refit.
        const DiscountFactor byDate = curve.discount(day);
        // A failed assertion leaves the lambda alone, so the remaining dates are still compared.
        ASSERT_EQ(byDate, curve.discount(curve.timeFromReference(day))) << day;
    };
    // The first round works the values out and the second may answer from what was kept; both must
    // equal the value at the time exactly.
    for (int round = 0; round < 2; ++round)
        std::ranges::for_each(sparse, expectSame);
    for (Date day = curve.referenceDate(); day <= curve.maxDate(); ++day)
        expectSame(day);
}

TEST_F(Bootstrap, GivesAtEveryDateWhatItGivesAtItsTimeWhateverMoved) {
    const auto oneMonth = boost::make_shared<SimpleQuote>(0.0102);
    // The deposit is given this handle, so linkTo() below swaps the quote under a helper that is
    // already in three curves.
    RelinkableHandle<Quote> oneMonthLink(oneMonth);
    Helpers all = helpers();
    all.push_back(deposit(oneMonthLink, 1 * Months));
    const auto jump = boost::make_shared<SimpleQuote>(0.999);
    const Curve moving = curveOn(all);
    const Curve fixed = boost::make_shared<PiecewiseYieldCurve>(Discount, LogLinear(), today, all, Actual365Fixed());
    const Curve jumpy = boost::make_shared<PiecewiseYieldCurve>(Discount, LogLinear(), 0, TARGET(), all,
                                                                Actual365Fixed(), std::vector{Handle<Quote>(jump)},
                                                                std::vector{Date(31, December, 2016)});
    std::vector<Date> sparse;
    // Stops above today + 5, so that the dates stay after the reference date when the evaluation
    // date reaches today + 4.
    for (Date day = moving->maxDate(); day > today + 5; day -= 23)
        sparse.push_back(day);
    const auto expectAllAsAtTheirTimes = [&](const std::string& state) {
        for (const Curve& curve : {moving, fixed, jumpy})
            expectSameAtEveryDateAsAtItsTime(*curve, sparse, state);
    };
    expectAllAsAtTheirTimes("first fit");
    quoteFrom(0.02);
    expectAllAsAtTheirTimes("quotes moved");
    // Equal answers by date and by time would not reveal a curve that missed the move in both;
    // repricing does.
    expectRepriced(moving);
    oneMonthLink.linkTo(boost::make_shared<SimpleQuote>(0.0205));
    expectAllAsAtTheirTimes("quote relinked");
    jump->setValue(0.998);
    expectAllAsAtTheirTimes("jump moved");
    moveTo(today + 1);
    expectAllAsAtTheirTimes("evaluation date moved");
    const Date frozenNode = moving->dates()[1];
    for (const Curve& curve : {moving, fixed, jumpy})
        curve->freeze();
    // Neither the date nor the quotes may reach a frozen curve: its second node stays where it
    // was, and dates and times still agree.
    moveTo(today + 4);
    quoteFrom(0.03);
    expectAllAsAtTheirTimes("frozen, then moved");
    EXPECT_EQ(moving->dates()[1], frozenNode);
    for (const Curve& curve : {moving, fixed, jumpy})
        curve->unfreeze();
    // Unfreezing brings in all that was missed, so the level of 0.03 and the new date are what is
    // repriced below.
    expectAllAsAtTheirTimes("unfrozen");
    expectRepriced(moving);
    expectRepriced(fixed);

    // Built from the same helpers after all the moves, to show that the used curve has kept
    // nothing from its earlier states.
    const Curve fresh = curveOn(all);
    for (Date day = moving->referenceDate(); day <= moving->maxDate(); day += 7)
        ASSERT_NEAR(moving->discount(day), fresh->discount(day), 1e-12) << day;

    // What lies beyond the range is answered only while extrapolation is allowed.
    const Date last = moving->maxDate();
    const Date beyond = last + 30;
    const Real inRange = moving->discount(last - 1);
    EXPECT_LT(moving->discount(beyond, true), moving->discount(last));
    EXPECT_FAILS(moving->discount(beyond), "is past max curve time");
    moving->enableExtrapolation();
    EXPECT_EQ(moving->discount(beyond), moving->discount(beyond, true));
    EXPECT_EQ(moving->discount(last - 1), inRange);
    moving->disableExtrapolation();
    // The same date was answered a moment ago with extrapolation allowed, so a kept value must not
    // stand in for the range check.
    EXPECT_FAILS(moving->discount(beyond), "is past max curve time");
    EXPECT_EQ(moving->discount(last - 1), inRange);
    EXPECT_FAILS(moving->discount(moving->referenceDate() - 1), "negative time");
}

TEST_F(Bootstrap, ReportsABadMarketAtEveryQueryUntilItIsMended) {
    const Curve curve = curveOn(helpers());
    // Frozen before its first fit, the curve has nothing to answer from, and allowing
    // extrapolation does not help.
    curve->freeze();
    EXPECT_FAILS(curve->maxDate(), "the curve has no nodes yet");
    EXPECT_FAILS(curve->discount(1.0, true), "the curve has no nodes yet");
    curve->unfreeze();
    expectRepriced(curve);
    // reset() leaves the quote without a value. By maturity the FRA comes fourth, after the two
    // deposits and the futures contract.
    fra->reset();
    EXPECT_FAILS(curve->discount(1.0), "4th instrument (maturity: March 17th, 2015) has an invalid quote");
    fra->setValue(50.0);
    // Asked twice because a failed fit must not count as done: the second query has to fail in the
    // same way rather than return half-fitted nodes.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FAILS(curve->maxDate(), "1st iteration: failed at 4th alive instrument, maturity March 17th, 2015, "
                                       "reference date March 13th, 2014: root not bracketed");
    fra->setValue(0.012);
    expectRepriced(curve);

    const Handle<Quote> rate = makeQuoteHandle(0.01);
    // Refused at construction; the curves below are built and then fail at dates().
    EXPECT_FAILS(curveOn({}), "no bootstrap helpers given");
    EXPECT_FAILS(curveOn({deposit(rate, 1 * Years), deposit(rate, 12 * Months)})->dates(),
                 "more than one instrument with maturity March 17th, 2015");
    // Discount factors come from the integral of the forward rate, which the logarithmic scheme
    // does not offer.
    EXPECT_FAILS(curveOn(helpers(), ForwardRate, LogLinear())->dates(), "LogInterpolation primitive not implemented");
    // The June contract ends on this very day and already counts as expired.
    moveTo(septemberImm);
    EXPECT_FAILS(curveOn({futures(rate, juneImm)})->dates(), "all instruments expired");
}

TEST_F(Bootstrap, TellsItsObserversOncePerFit) {
    const Curve curve = curveOn(helpers());
    Testing::Listener listener(curve);
    curve->discount(1.0);
    EXPECT_EQ(listener.heard(), 0);
    // Twelve quotes change and one notice arrives: after the first, the curve stays quiet until it
    // has been asked again.
    quoteFrom(0.02);
    EXPECT_EQ(listener.heard(), 1);
    // Needed before the next step: without a new fit the curve would be quiet anyway, and the
    // count could not show that the added fixing does not concern it.
    curve->discount(1.0);
    Euribor6M().addFixing(today, 0.03);
    EXPECT_EQ(listener.heard(), 1);
}

TEST_F(Bootstrap, HelpersFollowTheirLastCurveAndOutliveIt) {
    const Helpers shared = helpers();
    const auto& swapHelper = static_cast<const SwapRateHelper&>(*shared.front());
    EXPECT_FAILS(swapHelper.impliedQuote(), "term structure not set");
    Curve first = curveOn(shared);
    Curve second = curveOn(shared, ZeroYield, Linear());
    first->dates();
    // The second curve is both the latest built and the last fitted, so losing the first one
    // leaves the helpers usable.
    second->dates();
    first.reset();

    for (const auto& helper : shared) {
        // Raises the level by 0.001 for each helper, from 0.01 on, so that each finds the curve
        // out of date.
        quoteFrom(oneWeek->value() + 0.001); // The helper itself starts the new fit.
        EXPECT_NEAR(helper->quoteError(), 0.0, 1e-9);
    }
    quoteFrom(0.03);
    EXPECT_NEAR(swapHelper.swap()->fairRate(), swapHelper.quote()->value(), 1e-9);

    // The helpers do not keep the curve alive, and the swap, which outlives it, is left with an
    // empty handle.
    second.reset();
    for (const auto& helper : shared)
        EXPECT_FAILS(helper->impliedQuote(), "term structure not set");
    EXPECT_FAILS(swapHelper.swap()->NPV(), "discounting term structure handle is empty");
}

TEST_F(Bootstrap, AHelperAskedFirstFitsTheLatestOfItsCurves) {
    const Helpers shared = helpers();
    EXPECT_FAILS(shared.front()->impliedQuote(), "term structure not set: the helper is in no curve");
    Curve first = curveOn(shared);
    Curve second = curveOn(shared, ZeroYield, Linear());
    for (const auto& helper : shared)
        EXPECT_NEAR(helper->quoteError(), 0.0, 1e-9);
    // The helpers priced on `second`, and go on with `first`, which has not been fitted yet.
    second.reset();
    for (const auto& helper : shared)
        EXPECT_NEAR(helper->quoteError(), 0.0, 1e-9);

    // The older of two curves cannot be fitted: the helper answers on the latest, never trying the other.
    const auto yearDeposit = deposit(makeQuoteHandle(0.015), 1 * Years);
    const Curve unfittable = curveOn({yearDeposit, deposit(makeQuoteHandle(0.01), 12 * Months)});
    const Curve latest = curveOn({yearDeposit});
    EXPECT_NEAR(yearDeposit->impliedQuote(), 0.015, 1e-12);
    EXPECT_FAILS(unfittable->dates(), "more than one instrument with maturity March 17th, 2015");
    // Counted as the latest, the older one is fitted, and fails.
    yearDeposit->makeLatest(unfittable.get());
    EXPECT_FAILS(yearDeposit->impliedQuote(), "more than one instrument with maturity March 17th, 2015");
    yearDeposit->makeLatest(latest.get());
    EXPECT_NEAR(yearDeposit->impliedQuote(), 0.015, 1e-12);

    // An older curve whose fit claims the helper and then fails further on: the helper answers on the latest still.
    const auto twoYears = deposit(makeQuoteHandle(0.02), 2 * Years);
    // The deposit at 5000 % cannot be fitted. It matures after twoYears, so the fit reaches that
    // helper first and claims it before failing.
    const Curve older = curveOn({twoYears, deposit(makeQuoteHandle(50.0), 3 * Years)});
    const Curve newer = curveOn({twoYears});
    EXPECT_NEAR(twoYears->impliedQuote(), 0.02, 1e-12);
    EXPECT_FAILS(older->dates(), "root not bracketed");
    EXPECT_NEAR(twoYears->impliedQuote(), 0.02, 1e-12);

    moveTo(septemberImm);
    // Ends on the evaluation date. The curve can still be fitted to the one-year deposit, and this
    // helper is left out.
    const auto expired = futures(makeQuoteHandle(98.0), juneImm, 0.0);
    const Curve curve = curveOn({expired, deposit(makeQuoteHandle(0.01), 1 * Years)});
    EXPECT_FAILS(expired->impliedQuote(), "term structure not set: the helper has expired in its curve");
}

TEST_F(Bootstrap, FitsSpreadForwardStartingSwapsDiscountedOnAnOvernightCurve) {
    // The dated swap lies between the ends of the one-week and eighteen-month ones, so its rate
    // pins the forward rate from start to end rather than a discount factor from today.
    const Date start(9, April, 2014), end(14, May, 2014);
    const auto tenYearOis = boost::make_shared<SimpleQuote>(0.015);
    const Handle<YieldTermStructure> overnight(
        curveOn({boost::make_shared<OISRateHelper>(2, 1 * Weeks, makeQuoteHandle(0.001), Eonia()),
                 boost::make_shared<DatedOISRateHelper>(start, end, makeQuoteHandle(0.002), Eonia()),
                 boost::make_shared<OISRateHelper>(2, 18 * Months, makeQuoteHandle(0.004), Eonia()),
                 boost::make_shared<OISRateHelper>(2, 10 * Years, Handle<Quote>(tenYearOis), Eonia())}));
    RelinkableHandle<YieldTermStructure> discounting;
    // Holds a swap that starts in a year, with a spread of 0.001 on its floating leg, discounted
    // on a handle that is still empty.
    const Handle<YieldTermStructure> forwarding(
        curveOn({deposit(makeQuoteHandle(0.005), 6 * Months),
                 boost::make_shared<SwapRateHelper>(makeQuoteHandle(0.03),
                                                    *makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, 7 * Years),
                                                    makeQuoteHandle(0.001), 1 * Years, discounting)}));
    // Fits the curve while discounting is empty, so the link that follows has to make a fitted
    // curve fit again.
    forwarding->maxDate();
    discounting.linkTo(overnight.currentLink());

    const auto eonia = boost::make_shared<Eonia>(overnight);
    const auto fairRate = [](const boost::shared_ptr<OvernightIndexedSwap>& swap) { return swap->fairRate(); };
    for (Date date : {today, today + 5}) {
        moveTo(date);
        EXPECT_NEAR(fairRate(MakeOIS(18 * Months, eonia)), 0.004, 1e-9);
        EXPECT_NEAR(fairRate(MakeOIS(10 * Years, eonia)), tenYearOis->value(), 1e-9);
        EXPECT_NEAR(overnight->forwardRate(start, end, Actual360(), Simple).rate(), 0.002, 1e-9);
        // Just the overnight quote changes; the forwarding curve must refit because its swap is
        // discounted there. The loop ends at 0.02, which is why the ten-year check above reads the
        // quote's value rather than 0.015.
        for (Rate ois : {0.025, 0.02}) {
            tenYearOis->setValue(ois);
            // Struck at the quoted 3 %, so it is worth nothing when both curves agree with the
            // quotes.
            const VanillaSwap swap =
                MakeVanillaSwap(7 * Years, boost::make_shared<Euribor6M>(forwarding), 0.03, 1 * Years)
                    .withFloatingLegSpread(0.001)
                    .withDiscountingTermStructure(overnight);
            EXPECT_NEAR(swap.NPV(), 0.0, 1e-10);
        }
    }
}

TEST_F(Bootstrap, SharesAHelperWithTheCurveThatItDiscountsOn) {
    const auto shared = deposit(Handle<Quote>(oneWeek), 1 * Weeks);
    const Handle<YieldTermStructure> overnight(
        curveOn({shared, boost::make_shared<OISRateHelper>(2, 10 * Years, makeQuoteHandle(0.015), Eonia())}));
    const auto swap = boost::make_shared<SwapRateHelper>(makeQuoteHandle(0.02), euroSwap(5), Euribor6M(),
                                                         Handle<Quote>(), Period(), overnight);
    // The overnight curve is fitted when the swap first needs it, between two visits of the deposit.
    const Handle<YieldTermStructure> forwarding(curveOn({shared, swap}, Discount, LogCubic()));
    // The quote feeds both curves, and each must answer with the new rate, not just the one that
    // the helper followed last.
    for (Rate rate : {0.01, 0.011}) {
        oneWeek->setValue(rate);
        for (const auto& curve : {forwarding, overnight})
            EXPECT_NEAR(Euribor(1 * Weeks, curve).fixing(today), rate, 1e-9);
    }

    // The overnight curve is fitted before the deposit's node, and claims it: the fit takes the deposit back.
    const auto twoYears = deposit(makeQuoteHandle(0.02), 2 * Years);
    const Handle<YieldTermStructure> discounting(
        curveOn({boost::make_shared<OISRateHelper>(2, 1 * Years, makeQuoteHandle(0.01), Eonia()), twoYears}));
    const auto yearSwap = boost::make_shared<SwapRateHelper>(makeQuoteHandle(0.015), euroSwap(1), Euribor6M(),
                                                             Handle<Quote>(), Period(), discounting);
    const Handle<YieldTermStructure> forecasting(curveOn({yearSwap, twoYears}));
    EXPECT_NEAR(Euribor(2 * Years, forecasting).fixing(today), 0.02, 1e-9);
    EXPECT_NEAR(Euribor(2 * Years, discounting).fixing(today), 0.02, 1e-9);
}

using FlatMarket = Testing::MarketTest;

// The quotes are made here from one continuously compounded rate, with the market's own dates and day counts, so that
// a fault in a helper's conventions or in the fit moves some node off the flat curve.
TEST_F(FlatMarket, QuotesFromOneRateGiveItsDiscountFactorAtEveryNode) {
    const Rate r = 0.03;
    const auto flat = [&](Date date) { return std::exp(-r * (date - today) / 365.0); };
    // Simple forward rate, Actual/360.
    const auto forward = [&](Date start, Date end) { return (flat(start) / flat(end) - 1.0) * 360.0 / (end - start); };
    // Plain 30/360 without the rules for month ends, which is enough as the days used are the 17th
    // to the 19th.
    const auto thirty360 = [](Date d1, Date d2) {
        return (360.0 * (d2.year() - d1.year()) + 30.0 * (d2.month() - d1.month()) + d2.dayOfMonth() -
                d1.dayOfMonth()) /
               360.0;
    };
    // No TARGET holiday falls from the 17th to the 19th of March: the annual dates roll over weekends only.
    const auto rolled = [](Date date) {
        while (date.weekday() == Saturday || date.weekday() == Sunday)
            ++date;
        return date;
    };

    // Thursday 13 March 2014 settles two TARGET days later, on Monday.
    const Date spot(17, March, 2014);
    const auto q = [](Real value) { return makeQuoteHandle(value); };
    Helpers helpers;
    std::vector<Date> pillars{today};
    // Helpers are added in order of maturity, after today as the first node, so that pillars can
    // be compared with dates() as it stands.
    const auto add = [&](const boost::shared_ptr<RateHelper>& helper, Date pillar) {
        helpers.push_back(helper);
        pillars.push_back(pillar);
    };
    add(deposit(q(forward(spot, Date(24, March, 2014))), 1 * Weeks), Date(24, March, 2014));
    add(deposit(q(forward(spot, Date(17, April, 2014))), 1 * Months), Date(17, April, 2014));
    add(deposit(q(forward(spot, Date(17, June, 2014))), 3 * Months), Date(17, June, 2014));
    // Each contract runs to the IMM date three months on.
    add(futures(q(100.0 * (1.0 - forward(juneImm, septemberImm))), juneImm), septemberImm);
    add(futures(q(100.0 * (1.0 - forward(septemberImm, decemberImm))), septemberImm), decemberImm);
    // 9x12 on Euribor3M: from the spot date nine months on, to three months after that.
    const Date fraEnd(17, March, 2015);
    add(boost::make_shared<FraRateHelper>(q(forward(Date(17, December, 2014), fraEnd)), 9 * Months,
                                          Euribor(3 * Months)),
        fraEnd);
    // The floating leg of a swap on its own curve is worth P(spot) − P(end).
    for (Integer years : {2, 3, 5, 10}) {
        Real annuity = 0.0;
        Date previous = spot;
        for (Integer k = 1; k <= years; ++k) {
            // Counted from the original day of the month, not from the rolled date, so that one
            // weekend does not shift the later years.
            const Date paid = rolled(Date(17, March, 2014 + k));
            // The period to 19 March 2018 counts 362/360 and the one after it, to 18 March 2019,
            // 359/360.
            annuity += thirty360(previous, paid) * flat(paid);
            previous = paid;
        }
        add(boost::make_shared<SwapRateHelper>(q((flat(spot) - flat(previous)) / annuity), euroSwap(years),
                                               Euribor6M()),
            previous);
    }

    // Each of these reproduces a flat rate between the nodes too, where logarithms of discount
    // factors lie on a straight line and zero and forward rates are constant. The ten-year swap
    // needs that, as its payments in years 6 to 9 fall between nodes.
    const std::pair<YieldCurveTraits, Interpolator> schemes[] = {
        {Discount, LogLinear()},    {Discount, LogCubic()},        {ZeroYield, Linear()},  {ZeroYield, Cubic()},
        {ZeroYield, ForwardFlat()}, {ForwardRate, BackwardFlat()}, {ForwardRate, Linear()}};
    // Fitted so closely, the nodes lie within rounding of the flat curve.
    const Real accuracy = 1e-15;
    for (const auto& scheme : schemes) {
        SCOPED_TRACE(testing::Message() << "scheme " << &scheme - schemes);
        const Curve curve =
            boost::make_shared<PiecewiseYieldCurve>(scheme.first, scheme.second, 0, TARGET(), helpers, Actual365Fixed(),
                                                    std::vector<Handle<Quote>>{}, std::vector<Date>{}, accuracy);
        ASSERT_EQ(curve->dates(), pillars);
        for (Date pillar : pillars)
            EXPECT_NEAR(curve->discount(pillar), flat(pillar), 1e-14) << pillar;
    }
}

using RateHelpers = Testing::MarketTest;

TEST_F(RateHelpers, LayOutTheirDatesAndFollowTheEvaluationDate) {
    const Handle<Quote> quote = makeQuoteHandle(0.01);
    const auto spanOf = [](const RateHelper& helper) { return std::pair(helper.earliestDate(), helper.latestDate()); };
    const DepositRateHelper threeMonths(quote, Euribor(3 * Months));
    const FraRateHelper threeByNine(quote, 3 * Months, Euribor6M());
    const FuturesRateHelper byIndex(quote, juneImm, Euribor(3 * Months));
    EXPECT_EQ(spanOf(threeMonths), std::pair(Date(17, March, 2014), Date(17, June, 2014)));
    EXPECT_EQ(spanOf(threeByNine), std::pair(Date(17, June, 2014), Date(17, December, 2014)));
    EXPECT_EQ(spanOf(*futures(quote, juneImm)), std::pair(juneImm, septemberImm));

    // The helpers cannot lay out dates from the last possible day; the next move must bring them
    // back to normal all the same.
    EXPECT_FAILS(moveTo(Date::maxDate()), "could not notify");
    moveTo(Date(28, April, 2014));
    // 30 April is the last business day of its month, so three months on is the last of July, the
    // 31st.
    EXPECT_EQ(spanOf(threeMonths), std::pair(Date(30, April, 2014), Date(31, July, 2014)));
    // By index the contract runs three months from 18 June, to 18 September, not to the IMM date
    // of the 17th. Its dates do not follow the evaluation date.
    EXPECT_EQ(spanOf(byIndex), std::pair(juneImm, Date(18, September, 2014)));
}

TEST_F(RateHelpers, RefuseWhatTheyCannotPrice) {
    const Handle<Quote> price = makeQuoteHandle(96.0);
    EXPECT_FAILS(futures(price, juneImm + 1), "June 19th, 2014 is not a valid IMM date");
    EXPECT_FAILS(FuturesRateHelper(price, juneImm, juneImm, Actual360()), "must be greater than IMM start date");
    // The adjustment is a quote that is read during the fit, so the helper itself can be built.
    EXPECT_FAILS(curveOn({futures(price, juneImm, -0.001)})->dates(), "Negative (-0.001) futures convexity adjustment");

    // A contract that has started still fixes the node at its end.
    moveTo(Date(20, March, 2014));
    const Handle<Quote> rate = makeQuoteHandle(0.01);
    EXPECT_FAILS(
        curveOn({deposit(rate, 6 * Months), futures(price, Date(19, March, 2014)), deposit(rate, 1 * Weeks)})->dates(),
        "1st iteration: failed at 2nd alive instrument, maturity June 18th, 2014, reference date March 20th, "
        "2014: futures contract from March 19th, 2014 to June 18th, 2014 has started: its period began before "
        "the reference date");
}

TEST_F(RateHelpers, AreSelectedByFuturesCountDepositRuleAndDistance) {
    using enum DepoInclusionCriteria;
    using Names = std::vector<std::string>;
    const Handle<Quote> quote = makeQuoteHandle(0.01);
    // Listed out of order. G4 started in February, before the evaluation date, and appears in none
    // of the results.
    const std::pair<std::string, boost::shared_ptr<RateHelper>> candidates[] = {
        {"Z4", futures(quote, decemberImm)},
        {"1W", deposit(quote, 1 * Weeks)},
        {"2M", deposit(quote, 2 * Months)},
        {"4M", deposit(quote, 4 * Months)},
        {"6M", deposit(quote, 6 * Months)},
        {"H4", futures(quote, Date(19, March, 2014))},
        {"J4", futures(quote, Date(16, April, 2014))},
        {"M4", futures(quote, juneImm)},
        {"G4", futures(quote, Date(19, February, 2014))}};
    // A name that starts with a digit is a deposit and gets depositPriority; futures have 0. Items
    // hold plain pointers, so candidates must outlive them.
    const auto select = [&](const RateHelperSelectionRules& rules, Integer depositPriority = 0, Natural minDist = 1) {
        std::vector<RateHelperItem> items;
        for (const auto& [name, helper] : candidates)
            items.push_back({name, helper.get(), std::isdigit(name[0]) ? depositPriority : 0, minDist});
        return selectRateHelpers(items, rules);
    };

    EXPECT_EQ(select({0, 0, 2, DeposBeforeFirstFuturesStartDate}), (Names{"1W", "2M", "4M", "6M"}));
    // The third number is a distance in days to the start of a contract: H4 starts on 19 March,
    // six days off, and is kept at 6 but dropped at 7, where M4 and Z4 make up the count of two.
    EXPECT_EQ(select({2, 0, 6, DeposBeforeFirstFuturesStartDate}), (Names{"H4", "M4"}));
    // M4 starts on 18 June: 2M ends before that, 4M after.
    EXPECT_EQ(select({2, 0, 7, DeposBeforeFirstFuturesStartDate}), (Names{"1W", "2M", "M4", "Z4"}));
    EXPECT_EQ(select({1, 0, 7, DeposBeforeFirstFuturesStartDatePlusOne}), (Names{"1W", "2M", "4M", "M4"}));
    // J4 comes in by the second number. It ends on 16 July, a day before 4M, which is therefore
    // left out.
    EXPECT_EQ(select({0, 9, 2, DeposBeforeFirstFuturesExpiryDate}), (Names{"1W", "2M", "J4"}));
    // 6M and M4 mature on one day, and J4 the day before 4M.
    EXPECT_EQ(select({1, 1, 7, AllDepos}), (Names{"1W", "2M", "J4", "4M", "6M"}));
    EXPECT_EQ(select({1, 1, 7, AllDepos}, 0, 2), (Names{"1W", "2M", "4M", "6M"}));
    // With a lower priority the deposits give way, 4M to J4 and 6M to M4.
    EXPECT_EQ(select({1, 1, 7, AllDepos}, -1, 2), (Names{"1W", "2M", "J4", "M4"}));
    EXPECT_FAILS(select({1, 1, 7, AllDepos}, 0, 0), "zero minimum distance not allowed");
}

} // namespace
