/*
 * Tests swaption volatility structures against a market whose answers are known in closed form.
 * The fixture turns SABR parameters into at-the-money quotes, strike spreads and starting guesses;
 * tests feed these to a matrix, a spreaded structure or a cube and compare the results with
 * marketVol or with hand arithmetic. Quotes and the at-the-money structure sit behind handles, so
 * a test can change a value, relink atmVol or move the evaluation date and expect structures
 * already built to follow. Two row orders are in play: market quotes run through swaps within an
 * option, guesses and parameter matrices through options within a swap.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/indexes/namedswapindex.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/smilesection.hpp"
#include "zt/termstructures/volatility/swaption/spreadedswaptionvol.hpp"
#include "zt/termstructures/volatility/swaption/swaptionconstantvol.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube1.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube2.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolmatrix.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <functional>

using namespace Zantor;

namespace {

using Structure = SwaptionVolatilityStructure;
using Tenors = std::vector<Period>;

/// A market of two expiries by three swaps whose smiles are SABR smiles, all different.
class SwaptionVolatilities : public Testing::MarketTest {
protected:
    SwaptionVolatilities() {
        QuoteRows atmVols(options.size());
        for (Size i = 0; i < options.size(); ++i) {
            for (Size j = 0; j < swaps.size(); ++j) {
                atmVols[i].push_back(makeQuoteHandle(marketVol(i, j, 0.0)));
                // One row of spreads per node, options outermost: option i and swap j end up in
                // row 3 * i + j. Tests that spoil a single quote rely on this order.
                market.volSpreads.emplace_back();
                for (const Spread spread : market.strikeSpreads)
                    market.volSpreads.back().push_back(makeQuoteHandle(marketVol(i, j, spread) - marketVol(i, j, 0.0)));
            }
        }
        atmVol.linkTo(matrix(options, swaps, atmVols));
        // The loops are swapped on purpose, because guesses are stored with swaps outermost:
        // option i and swap j are in row 2 * j + i. Beta is held fixed in the fit, so its guess
        // has to be the true value; the other three start away from the truth and must be found.
        for (Size j = 0; j < swaps.size(); ++j)
            for (Size i = 0; i < options.size(); ++i)
                calibration.parameterGuesses.push_back(makeQuoteHandles({0.1, truth(i, j).beta, 0.3, 0.0}));
    }

    static boost::shared_ptr<SwaptionVolatilityMatrix> matrix(const Tenors& rows, const Tenors& columns,
                                                              QuoteRows vols) {
        return boost::make_shared<SwaptionVolatilityMatrix>(TARGET(), Following, rows, columns, std::move(vols),
                                                            Actual365Fixed());
    }
    static boost::shared_ptr<Structure> constant(Volatility volatility) {
        return boost::make_shared<ConstantSwaptionVolatility>(2, TARGET(), Following, makeQuoteHandle(volatility),
                                                              Actual365Fixed());
    }
    // Writes through the handle to the quote that the structures also see. The reference cast
    // throws if the quote is of another type.
    static void set(const Handle<Quote>& quote, Real value) { dynamic_cast<SimpleQuote&>(*quote).setValue(value); }

    // Parameters in the order alpha, beta, nu, rho. The node number runs from 0 to 5, so no two
    // nodes share a value and a mixed-up index shows: option 1 with swap 2 is node 5 and gives
    // 0.05, 0.55, 0.35 and -0.05.
    static SabrParameters truth(Size option, Size swap) {
        const auto node = static_cast<Real>(3 * option + swap);
        return {0.04 + 0.002 * node, 0.5 + 0.01 * node, 0.5 - 0.03 * node, -0.3 + 0.05 * node};
    }
    Date expiry(Size option) const { return TARGET().advance(today, options[option]); }
    Rate forward(Size option, Size swap) const { return index(swaps[swap])->fixing(expiry(option)); }
    // The SABR volatility at a strike given as a distance from the forward. Time is counted as
    // actual days over 365 to agree with the day counter of the structures; otherwise the fits
    // could not come back to these parameters.
    Volatility marketVol(Size option, Size swap, Spread spread) const {
        const Rate atm = forward(option, swap);
        return sabrVolatility(atm + spread, atm, (expiry(option) - today) / 365.0, truth(option, swap));
    }
    boost::shared_ptr<SwapIndex> index(Period tenor) const {
        return makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, tenor, curve, curve);
    }

    const Tenors options = {1 * Years, 5 * Years};
    const Tenors swaps = {1 * Years, 5 * Years, 10 * Years};
    const Handle<Quote> rate = makeQuoteHandle(0.04);
    // Has to be declared before market, whose initializer calls index() and so reads this handle.
    const Handle<YieldTermStructure> curve{boost::make_shared<FlatForward>(0, TARGET(), rate, Actual365Fixed())};
    RelinkableHandle<Structure> atmVol;
    // Holds atmVol while it is still unlinked; the constructor body links it afterwards, and later
    // relinks reach the cubes by the same route.
    SwaptionCubeMarket market{atmVol, options,          swaps,           {-0.02, -0.01, 0.0, 0.01, 0.03},
                              {},     index(2 * Years), index(1 * Years)};
    // The flags follow the parameter order, so only beta is fixed.
    SabrCubeCalibration calibration{{}, {false, true, false, false}};
};

TEST_F(SwaptionVolatilities, SwapLengthsAreWholeMonths) {
    EXPECT_EQ(Structure::swapLength(18 * Months), 1.5);
    // Spans between dates are rounded to the nearest month. A month averages about 30.44 days, so
    // the step from one month to two falls near 45.7 days: 45 gives one, 46 gives two.
    EXPECT_EQ(Structure::swapLength(today, today + 45), 1.0 / 12);
    EXPECT_EQ(Structure::swapLength(today, today + 46), 2.0 / 12);
    EXPECT_FAILS(Structure::swapLength(2 * Weeks), "invalid Time Unit (Weeks) for swap length");
    EXPECT_FAILS(Structure::swapLength(0 * Years), "non-positive swap tenor");
    EXPECT_FAILS(Structure::swapLength(today, today), "must be greater than start");
}

TEST_F(SwaptionVolatilities, TheMatrixIsBilinearWithinItsRanges) {
    // The last quote holds no value. Dates and positions must still be available, and only a
    // request for a volatility may fail.
    const auto vols =
        matrix(options, swaps, {makeQuoteHandles({0.1, 0.2, 0.3}), makeQuoteHandles({0.4, 0.6, nullReal})});
    moveTo(today + 1);
    EXPECT_EQ(vols->maxDate(), TARGET().advance(today + 1, 5 * Years)) << "dates need no quotes";
    // Positions outside the grid are clamped to the nearest cell: today is before the first
    // expiry, giving row 0, and 30 years is past the last swap, giving column 1, the cell from 5
    // to 10 years.
    EXPECT_EQ(vols->locate(today, 30 * Years), (std::pair<Size, Size>(0, 1)));
    EXPECT_FAILS(vols->volatility(1.0, 1.0, 0.0), "invalid SimpleQuote");

    const auto valid = matrix(options, swaps, {makeQuoteHandles({0.1, 0.2, 0.3}), makeQuoteHandles({0.4, 0.6, 0.5})});
    const Time middle = (valid->optionTimes()[0] + valid->optionTimes()[1]) / 2;
    // Halfway in time and halfway between 1 and 5 years, so the result is the plain mean of 0.1,
    // 0.2, 0.4 and 0.6, which is 0.325. The strike plays no part, hence the absurd -1.
    EXPECT_NEAR(valid->volatility(middle, 3.0, -1.0), 1.3 / 4, 1e-15);
    // Extrapolation goes on along the last slope: 0.2 at 5 years and 0.3 at 10 years give 0.4 at
    // 15.
    EXPECT_NEAR(valid->smileSection(1 * Years, 15 * Years, true)->volatility(0.5), 0.4, 1e-15);
    EXPECT_FAILS(valid->volatility(1 * Years, 121 * Months, 0.0), "is past max tenor (10Y)");
    // Allowing extrapolation does not lift the rule that a swap length is positive.
    EXPECT_FAILS(valid->volatility(1.0, 0.0, 0.0, true), "non-positive swap length (0) given");
    EXPECT_FAILS(valid->volatility(6 * Years, 1 * Years, 0.0), "is past max curve date");
}

TEST_F(SwaptionVolatilities, GridsOfTheWrongShapeAreRefused) {
    const auto row = makeQuoteHandles({0.1, 0.2, 0.3});
    EXPECT_FAILS(matrix({}, swaps, {}), "empty option tenor vector");
    // A zero tenor is refused as well. The quotes are left empty here because tenors are checked
    // before the shape of the grid.
    EXPECT_FAILS(matrix({0 * Days, 1 * Years}, swaps, {}), "first option tenor is negative");
    EXPECT_FAILS(matrix(options, {1 * Years, 6 * Months}, {}), "non increasing swap tenor: 1st is 1Y, 2nd is 6M");
    // The tenors increase but their dates do not: 13 days are counted as business days and end on
    // April 1st, while two weeks end on March 27th.
    EXPECT_FAILS(matrix({13 * Days, 2 * Weeks}, swaps, {row, row}), "non increasing option time");
    EXPECT_FAILS(matrix(options, swaps, {row}), "option dates (2) and number of rows (1)");
    EXPECT_FAILS(matrix(options, swaps, {row, {row[0]}}), "swap tenors (3) and number of columns (1)");

    using Market = SwaptionCubeMarket;
    using Calibration = SabrCubeCalibration;
    // Each entry spoils one thing in an otherwise valid set-up and names a part of the message
    // expected. The numbers follow from the fixture: 2 * 3 nodes make 6 rows, with 5 strike
    // spreads or 4 parameters across.
    const std::pair<std::function<void(Market&, Calibration&)>, const char*> faults[] = {
        {[](Market& m, Calibration&) { m.strikeSpreads = {0.0}; }, "too few strikes (1)"},
        {[](Market& m, Calibration&) { m.strikeSpreads[1] = -0.02; }, "non increasing strike spreads: 1st is -0.02"},
        {[](Market& m, Calibration&) { m.volSpreads.pop_back(); }, "swap tenors (6) and number of rows (5)"},
        {[](Market& m, Calibration&) { m.volSpreads[1].pop_back(); }, "columns (4) in the 2nd row"},
        {[](Market& m, Calibration&) { m.swapIndexBase = m.shortSwapIndexBase; }, "short index tenor (1Y) is not less"},
        {[](Market&, Calibration& c) { c.parameterGuesses.clear(); }, "number of rows (0)"},
        {[](Market&, Calibration& c) { c.parameterGuesses[5].pop_back(); }, "columns (3) in the 6th row"},
        {[](Market&, Calibration& c) { c.parameterIsFixed.clear(); }, "fixed-parameter flags (0)"},
    };
    for (const auto& [spoil, message] : faults) {
        // Fresh copies keep one fault from hiding the next. The entries change only the containers
        // and handles of the copy, never the value of a shared quote.
        Market badMarket = market;
        Calibration badCalibration = calibration;
        spoil(badMarket, badCalibration);
        EXPECT_FAILS(SwaptionVolCube1(badMarket, badCalibration), message);
    }
}

TEST_F(SwaptionVolatilities, ASpreadFollowsWhateverItsBaseIsLinkedTo) {
    const auto spreaded = boost::make_shared<SpreadedSwaptionVolatility>(atmVol, makeQuoteHandle(0.01));
    EXPECT_NEAR(spreaded->volatility(5 * Years, 5 * Years, 0.0), marketVol(1, 1, 0.0) + 0.01, 1e-15);
    EXPECT_FAILS(spreaded->volatility(5 * Years, 20 * Years, 0.0), "is past max tenor (10Y)");

    atmVol.linkTo(constant(0.19));
    // The constant structure starts two business days after today, on Monday, four calendar days
    // on. The expiry is thus exactly 2 years away, and the variance is (0.19 + 0.01) squared times
    // 2, or 0.08.
    EXPECT_NEAR(spreaded->smileSection(today + 4 + 730, 20 * Years)->variance(0.0), 0.08, 1e-15);
    EXPECT_NEAR(spreaded->volatility(1.0, 100.0, 0.0), 0.2, 1e-15);

    // The base is now the spreaded structure itself, and a request must end in an error instead of
    // endless recursion.
    atmVol.linkTo(spreaded);
    EXPECT_FAILS(spreaded->volatility(1.0, 1.0, 0.0), "defined in terms of itself");
    // Breaks the loop, since the structure and its base handle would otherwise keep each other
    // alive after the test.
    atmVol.linkTo(nullptr);
}

TEST_F(SwaptionVolatilities, BothCubesReturnEveryQuote) {
    const SwaptionVolCube1 sabr(market, calibration);
    const SwaptionVolCube2 linear(market);
    // The cubes read their at-the-money structure as they need, and leave its own setting alone.
    EXPECT_FALSE(atmVol->allowsExtrapolation());
    const Matrix parameters = sabr.sparseSabrParameters();
    for (Size i = 0; i < options.size(); ++i) {
        for (Size j = 0; j < swaps.size(); ++j) {
            EXPECT_EQ(linear.atmStrike(options[i], swaps[j]), forward(i, j));
            // Rows follow the order of the guesses. Two columns come before alpha, beta, nu and
            // rho, so beta is column 3 and rho column 5. Beta is compared exactly because the fit
            // may not touch it.
            EXPECT_EQ(parameters[i + 2 * j][3], truth(i, j).beta);
            EXPECT_NEAR(parameters[i + 2 * j][5], truth(i, j).rho, 1e-6);
            for (const Spread spread : market.strikeSpreads) {
                const Rate strike = forward(i, j) + spread;
                // The tolerances differ because this value comes out of a least-squares fit,
                // whereas the linear cube only has to add the quoted spread back.
                EXPECT_NEAR(sabr.volatility(options[i], swaps[j], strike), marketVol(i, j, spread), 1e-8);
                EXPECT_NEAR(linear.volatility(options[i], swaps[j], strike), marketVol(i, j, spread), 1e-14);
            }
        }
    }
    EXPECT_EQ(sabr.denseSabrParameters().rows(), 0u);
    EXPECT_FAILS(linear.volatility(1.0, 1.0, 1.5), "strike (1.5) is outside the curve domain [0,1]");
}

TEST_F(SwaptionVolatilities, TheLinearCubeAnswersATimeForItsOwnDay) {
    const SwaptionVolCube2 cube(market);
    // Going from a date to a time and back must give the same day for every day between the two
    // expiries; a time rounded slightly down must not slip to the day before.
    for (Date date = expiry(0); date < expiry(1); ++date)
        ASSERT_EQ(cube.optionDateFromTime(cube.timeFromReference(date)), date);
    // 2.05 years are 24.6 months, which round to 25, so both calls must give the very same number.
    EXPECT_EQ(cube.volatility(expiry(0) + 3, 2.05, 0.03), cube.volatility(expiry(0) + 3, 25 * Months, 0.03));
    EXPECT_FAILS(cube.volatility(1e300, 1.0, 0.03, true), "no date at option time");
}

TEST_F(SwaptionVolatilities, TheSabrCubeBlendsParametersAndHoldsThemBeyondItsGrid) {
    const SwaptionVolCube1 cube(market, calibration);
    const SabrParameters left = truth(1, 1), right = truth(1, 2);
    const SabrParameters blend{(left.alpha + right.alpha) / 2, (left.beta + right.beta) / 2, (left.nu + right.nu) / 2,
                               (left.rho + right.rho) / 2};
    // 7.5 years is midway between the last two swaps, so parameters and forward are plain
    // averages. An option time of 9 is past the last expiry: the parameters stay those of the
    // 5-year row, but the formula still uses 9 as its time.
    EXPECT_NEAR(cube.volatility(9.0, 7.5, 0.03, true),
                sabrVolatility(0.03, (forward(1, 1) + forward(1, 2)) / 2, 9.0, blend), 1e-7);

    for (const auto& guess : calibration.parameterGuesses)
        set(guess[1], 1.0);
    // With beta at 1 on every node, a weighted mean can come out a hair above 1 through rounding,
    // which SABR does not admit. The fine steps try many different weights.
    for (Time t = 1.0; t < 5.0; t += 0.01)
        EXPECT_NO_THROW(cube.volatility(t, 2.0 * t, 0.03)) << "rounding must not lift beta above 1";
}

TEST_F(SwaptionVolatilities, TheDenseCubeCarriesSpreadsOverToTheAtmGridAtEqualMoneyness) {
    const Volatility between = 0.25;
    // The 6-year swap is on the at-the-money grid but not in the cube, so its smile has to be
    // built from the 5-year and 10-year neighbours.
    atmVol.linkTo(matrix(options, {1 * Years, 5 * Years, 6 * Years, 10 * Years},
                         {makeQuoteHandles({marketVol(0, 0, 0), marketVol(0, 1, 0), between, marketVol(0, 2, 0)}),
                          makeQuoteHandles({marketVol(1, 0, 0), marketVol(1, 1, 0), 0.2, marketVol(1, 2, 0)})}));
    calibration.isAtmCalibrated = true;
    const SwaptionVolCube1 cube(market, calibration);
    const Rate atm = cube.atmStrike(1 * Years, 6 * Years);
    // The strike spread of a neighbour at the same ratio of strike to forward. Scaling -0.02 by
    // forward(0, j) / atm makes the neighbour's strike over its forward equal to (atm - 0.02) /
    // atm.
    const auto cornerSpread = [&](Size j) { return marketVol(0, j, -0.02 * forward(0, j) / atm) - marketVol(0, j, 0); };

    const Matrix extended = cube.volCubeAtmCalibrated();
    ASSERT_EQ(extended.rows(), 8u);
    EXPECT_EQ(extended[4][0], 6.0);
    // Row 4 is the third swap with the first option, and column 2 is the lowest strike spread. Six
    // years is a fifth of the way from 5 to 10, hence the weights 0.8 and 0.2.
    EXPECT_NEAR(extended[4][2], between + 0.8 * cornerSpread(1) + 0.2 * cornerSpread(2), 1e-7);
    EXPECT_NEAR(extended[7][6], marketVol(1, 2, 0.03), 1e-15);
    // A looser tolerance, as the smile fitted to the blended points need not pass through each of
    // them.
    EXPECT_NEAR(cube.volatility(1 * Years, 6 * Years, atm), between, 1e-3);

    const auto row = makeQuoteHandles({0.2, 0.2});
    atmVol.linkTo(matrix({1 * Years, 6 * Years}, {1 * Years, 10 * Years}, {row, row}));
    // The 6-year expiry lies past the cube's last one at 5 years, so there is no later smile to
    // blend with.
    EXPECT_FAILS(cube.denseSabrParameters(), "optionTimesPreviousIndex+1 >= sparseSmiles_.size()");
    atmVol.linkTo(constant(0.2));
    EXPECT_FAILS(cube.denseSabrParameters(), "needs an ATM volatility structure with a grid");
}

TEST_F(SwaptionVolatilities, RecalibrationChangesOneSwapTenorUntilTheMarketMoves) {
    calibration.isAtmCalibrated = true;
    const auto cube = boost::make_shared<SwaptionVolCube1>(market, calibration);
    Testing::Listener listener(cube);
    cube->recalibration(0.7, 5 * Years);
    EXPECT_EQ(listener.heard(), 1);
    // Row 2 is the 5-year swap with the first option. In the dense matrix below, row 3 is the same
    // swap with the second option, and row 4 is already the 10-year swap, which must be left as it
    // was.
    EXPECT_EQ(cube->sparseSabrParameters()[2][3], 0.7);
    EXPECT_EQ(cube->denseSabrParameters()[3][3], 0.7);
    EXPECT_EQ(cube->denseSabrParameters()[4][3], truth(0, 2).beta);
    EXPECT_FAILS(cube->recalibration(0.7, 7 * Years), "swap tenor not found");

    set(rate, 0.041);
    // A market move fits everything again from the guesses, so the 0.7 given by hand is dropped.
    EXPECT_EQ(cube->sparseSabrParameters()[2][3], truth(0, 1).beta);
}

TEST_F(SwaptionVolatilities, APoorFitFailsTheCalculation) {
    calibration.maxErrorTolerance = 1e-6;
    SwaptionVolCube1 cube(market, calibration);
    const Volatility before = cube.volatility(1.0, 5.0, 0.03);
    EXPECT_FAILS(cube.recalibration(0.0, 5 * Years), "section calibration failed: option tenor March 13th, 2015");
    // A failed recalibration must leave the earlier fit in place, to the last digit.
    EXPECT_EQ(cube.volatility(1.0, 5.0, 0.03), before);

    set(market.volSpreads[5][1], 0.1);
    EXPECT_FAILS(cube.marketVolCube(),
                 "global swaptions calibration failed: option tenor March 13th, 2019, swap tenor 10Y");
    // Three iterations are too few for the fit, so the search stops on its limit.
    calibration.fit.endCriteria = boost::make_shared<EndCriteria>(3, 2, 1e-8, 1e-8, 1e-8);
    EXPECT_FAILS(SwaptionVolCube1(market, calibration).marketVolCube(), "MaxIterations reached");
}

TEST_F(SwaptionVolatilities, CubesAnswerAsFreshOnesAfterEveryChange) {
    const SwaptionVolCube1 sabr(market, calibration);
    const SwaptionVolCube2 linear(market);
    // The point lies between nodes in both directions, so the answer depends on interpolation as
    // well as on the quotes.
    const auto probe = [&](const Structure& cube) { return cube.volatility(Date(15, March, 2016), 3 * Years, 0.03); };
    const std::function<void()> changes[] = {
        [&] { set(rate, 0.042); },
        [&] { moveTo(today + 7); },
        [&] { set(market.volSpreads[1][1], market.volSpreads[1][1]->value() + 0.001); },
        [&] { atmVol.linkTo(constant(0.2)); },
    };
    for (const auto& change : changes) {
        // Asking before the change makes the cubes calculate, so there is an earlier result that
        // the change has to invalidate. The changes add up from one pass to the next.
        const Volatility sabrBefore = probe(sabr), linearBefore = probe(linear);
        change();
        EXPECT_NE(probe(sabr), sabrBefore);
        EXPECT_NE(probe(linear), linearBefore);
        // Compared exactly with a new cube on the same inputs, so nothing left over from the
        // earlier fit, not even a different starting point, may affect the result.
        EXPECT_EQ(probe(sabr), probe(SwaptionVolCube1(market, calibration)));
        EXPECT_EQ(probe(linear), probe(SwaptionVolCube2(market)));
    }
    // Option dates are counted from the reference date of the at-the-money structure, which by now
    // is the constant one starting two business days after the evaluation date.
    EXPECT_EQ(linear.optionDates().front(), atmVol->optionDateFromTenor(1 * Years));
}

} // namespace
