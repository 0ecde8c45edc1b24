/*
 * Builds CMS markets of three swap lengths on two swap indexes and checks their table of errors,
 * their reaction to moves, their refusals and the calibration of a SABR cube to them. The fixture
 * keeps each quote both as a SimpleQuote that a test can move and in the handle that the market
 * reads, so a market built earlier sees the move. Tests that replace pricers or shorten spreads do
 * so before makeMarket(), which reads the members as they stand. Browsed tables run index by
 * index, while spreads and weights have one row for each length.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/cashflows/conundrumpricer.hpp"
#include "zt/indexes/namedswapindex.hpp"
#include "zt/instruments/makecms.hpp"
#include "zt/math/optimization/levenbergmarquardt.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/swaption/cmsmarket.hpp"
#include "zt/termstructures/volatility/swaption/cmsmarketcalibration.hpp"
#include "zt/termstructures/volatility/swaption/swaptionconstantvol.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube1.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <cmath>

using namespace Zantor;
using boost::make_shared;
using boost::shared_ptr;

namespace {

using Quotes = std::vector<std::vector<Handle<Quote>>>;

/// Swaps of 2, 5 and 8 years on the 2-year and the 10-year rate.
class CmsMarkets : public Testing::MarketTest {
protected:
    // Positions in a row of browse(), which must keep the table's order. Spreads and their errors
    // are in basis points.
    enum Column { Tenor, Length, Bid, Ask, Mid, Model, SpreadError, Outside, MarketPrice, ModelPrice, PriceError };

    // Row j gets 4j + 1 to 4j + 4 basis points: bid and ask on the 2-year rate, then on the
    // 10-year one. The 5-year row holds 5, 6, 7 and 8, with mids of 5.5 and 7.5.
    CmsMarkets() {
        for (Size j = 0; j < lengths.size(); ++j)
            for (Size k = 0; k < 4; ++k)
                spreads[j].emplace_back(quotes[j][k] =
                                            make_shared<SimpleQuote>(1e-4 * static_cast<Real>(1 + 4 * j + k)));
    }

    static Handle<YieldTermStructure> flat(const shared_ptr<Quote>& rate) {
        return Handle<YieldTermStructure>(make_shared<FlatForward>(0, TARGET(), Handle<Quote>(rate), Actual365Fixed()));
    }

    shared_ptr<CmsMarket> makeMarket() const {
        return boost::make_shared<CmsMarket>(lengths, indexes, ibor, spreads, pricers, discountCurve);
    }

    // Each table has four equal rows, one for each pair of the two option and two swap tenors. Of
    // the four SABR parameters only the second is flagged as fixed, the one that recalibration()
    // sets.
    Handle<SwaptionVolatilityStructure> sabrCube() const {
        const auto rows = [](std::initializer_list<Real> values) {
            std::vector<Handle<Quote>> row;
            for (const Real value : values)
                row.push_back(makeQuoteHandle(value));
            return Quotes(4, row);
        };
        return Handle<SwaptionVolatilityStructure>(make_shared<SwaptionVolCube1>(
            SwaptionCubeMarket{flatVolatility,
                               {1 * Years, 8 * Years},
                               {2 * Years, 10 * Years},
                               {-0.01, 0.0, 0.01},
                               rows({0.025, 0.0, -0.005}),
                               indexes[1],
                               indexes[0]},
            SabrCubeCalibration{rows({0.04, 0.5, 0.4, 0.0}), {false, true, false, false}}));
    }

    // Initialised in the order of declaration, on which the chain from rates to curves, indexes,
    // ibor and pricers relies: each must stand below what it is built on.
    const shared_ptr<SimpleQuote> forwardRate = make_shared<SimpleQuote>(0.04);
    const shared_ptr<SimpleQuote> discountRate = make_shared<SimpleQuote>(0.03);
    const shared_ptr<SimpleQuote> volatility = make_shared<SimpleQuote>(0.2);
    const Handle<YieldTermStructure> curve = flat(forwardRate);
    const Handle<YieldTermStructure> discountCurve = flat(discountRate);
    const Handle<SwaptionVolatilityStructure> flatVolatility{
        make_shared<ConstantSwaptionVolatility>(0, TARGET(), Following, Handle<Quote>(volatility), Actual365Fixed())};
    const std::vector<Period> lengths{2 * Years, 5 * Years, 8 * Years};
    const std::vector<shared_ptr<SwapIndex>> indexes{
        makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, 2 * Years, curve, curve),
        makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, 10 * Years, curve, curve)};
    const shared_ptr<IborIndex> ibor = indexes[0]->iborIndex();
    std::vector<shared_ptr<HaganPricer>> pricers{
        make_shared<AnalyticHaganPricer>(flatVolatility, GFunctionFactory::Standard, makeQuoteHandle(0.0)),
        make_shared<NumericHaganPricer>(flatVolatility, GFunctionFactory::NonParallelShifts, makeQuoteHandle(0.1))};
    shared_ptr<SimpleQuote> quotes[3][4];
    Quotes spreads{3};
};

TEST_F(CmsMarkets, ASwapAtTheModelSpreadIsFairAndAtTheMidSpreadIsWorthThePriceError) {
    const auto market = makeMarket();
    const Matrix table = market->browse();
    ASSERT_EQ(table.rows(), 6u);
    for (Size i = 0; i < 2; ++i) {
        for (Size j = 0; j < 3; ++j) {
            const Real* row = table[3 * i + j];
            const auto valueAt = [&](Real bps) {
                const shared_ptr<Swap> swap = MakeCms(lengths[j], indexes[i], ibor, bps * 1e-4)
                                                  .withCmsCouponPricer(pricers[i])
                                                  .withDiscountingTermStructure(discountCurve);
                return swap->NPV();
            };
            EXPECT_EQ(row[Tenor], i == 0 ? 2 : 10);
            EXPECT_EQ(row[Length], lengths[j].length());
            EXPECT_NEAR(row[Mid], static_cast<Real>(4 * j + 2 * i) + 1.5, 1e-12);
            EXPECT_NEAR(valueAt(row[Model]), 0.0, 1e-15);
            EXPECT_NEAR(valueAt(row[Mid]), row[PriceError], 1e-15);
            // Bid and ask lie 0.5 either side of the mid, so only the error beyond that counts:
            // 0.8 gives 0.3, and 0.4 gives 0.
            EXPECT_NEAR(row[Outside], std::max(std::abs(row[SpreadError]) - 0.5, 0.0), 1e-12);
        }
    }

    // The one weight is for the 5-year swap on the 10-year rate. Errors come in the order of the
    // weights, row by row, which makes it number 3 there but row 4 of the table. An error is
    // multiplied by the root of its weight, here 2, and the total averages the squares over all
    // six swaps.
    const Matrix weights{{0, 0}, {0, 4}, {0, 0}};
    using enum CmsMarket::Measure;
    EXPECT_NEAR(market->weightedErrors(Spread, weights)[3], 2e-4 * table[4][SpreadError], 1e-16);
    EXPECT_NEAR(market->weightedError(Price, weights), 2 * std::abs(table[4][PriceError]) / std::sqrt(6.0), 1e-16);
    // The forward price error is that of 5 years less that of 2 years, the next shorter length on
    // the same index.
    EXPECT_NEAR(market->weightedErrors(ForwardPrice, weights)[3], 2 * (table[4][PriceError] - table[3][PriceError]),
                1e-15);
}

// The changes pile up, and the table is browsed before each one, so that a market holding on to
// old results would be caught.
TEST_F(CmsMarkets, AnswersAsAFreshOneAfterEveryChange) {
    const auto market = makeMarket();
    const std::function<void()> changes[] = {
        [&] { quotes[2][3]->setValue(0.002); },      [&] { discountRate->setValue(0.02); },
        [&] { forwardRate->setValue(0.05); },        [&] { volatility->setValue(0.25); },
        [&] { indexes[1]->addFixing(today, 0.06); }, [&] { moveTo(today + 7); }};
    for (const auto& change : changes) {
        const Matrix before = market->browse();
        change();
        EXPECT_NE(market->browse(), before);
        EXPECT_EQ(market->browse(), makeMarket()->browse());
    }
}

// The faults pile up, so each new message shows which check runs first: the columns, read from the
// first row, then the number of rows, the pricers, and last the length of each row. Reordering
// those checks would change the messages.
TEST_F(CmsMarkets, RefusesInputsOfAnotherShape) {
    EXPECT_FAILS(makeMarket()->weightedError(CmsMarket::Measure::Price, Matrix(2, 3)), "weights (2 x 3)");
    spreads[1].pop_back();
    EXPECT_FAILS(makeMarket(), "the 2nd row of spreads has 3 quotes, not 4");
    pricers.pop_back();
    EXPECT_FAILS(makeMarket(), "too few pricers (1)");
    spreads.pop_back();
    EXPECT_FAILS(makeMarket(), "nExercise_==bidAskSpreads rows()");
    spreads[0].pop_back();
    EXPECT_FAILS(makeMarket(), "2*nSwapIndexes_!=bidAskSpreads columns()");
}

TEST_F(CmsMarkets, CalibrationRecoversTheParametersThatMadeTheSpreads) {
    const auto cube = sabrCube();
    pricers[0] = pricers[1];
    const auto market = makeMarket();
    auto& sabr = dynamic_cast<SwaptionVolCube1&>(*cube);
    sabr.recalibration(0.3, 2 * Years);
    sabr.recalibration(0.7, 10 * Years);
    market->reprice(cube, 0.04);
    const Matrix made = market->browse();
    // Bid and ask both become the model spread (k / 2 picks the index), so 0.3, 0.7 and 0.04 fit
    // the quotes without error.
    for (Size j = 0; j < 3; ++j)
        for (Size k = 0; k < 4; ++k)
            quotes[j][k]->setValue(1e-4 * made[3 * (k / 2) + j][Model]);

    const auto endCriteria = make_shared<EndCriteria>(200, 20, 1e-8, 1e-8, 1e-8);
    const auto method = make_shared<LevenbergMarquardt>(1e-6);
    // A guess holds the second SABR parameter for each swap tenor, then the mean reversion. The
    // first case must find all three; the second is given the true 0.04 and must return it
    // unchanged, hence its tolerance of 0.
    const struct {
        CmsMarketCalibration::CalibrationType type;
        Array guess;
        bool isMeanReversionFixed;
    } cases[] = {{CmsMarketCalibration::OnSpread, {0.5, 0.5, 0.02}, false},
                 {CmsMarketCalibration::OnForwardPrice, {0.5, 0.5, 0.04}, true}};
    for (const auto& [type, guess, isMeanReversionFixed] : cases) {
        CmsMarketCalibration calibration(cube, market, Matrix(3, 2, 1.0), type);
        const Array found = calibration.compute(endCriteria, method, guess, isMeanReversionFixed);
        EXPECT_LT(calibration.error(), 1e-8);
        EXPECT_NEAR(found[0], 0.3, 1e-3);
        EXPECT_NEAR(found[1], 0.7, 1e-3);
        EXPECT_NEAR(found[2], 0.04, isMeanReversionFixed ? 0.0 : 1e-4);
        // Calibration leaves the cube at the solution: its last row, for the longer option and
        // swap tenors, carries the value found for 10 years.
        EXPECT_EQ(calibration.sparseSabrParameters()[3][3], found[1]);
        EXPECT_EQ(calibration.browseCmsMarket(), market->browse());
        EXPECT_FAILS(calibration.compute(endCriteria, method, {}, isMeanReversionFixed), "bad calibration guess");
    }
}

} // namespace
