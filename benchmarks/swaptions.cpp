/*
 * Times the fit of one SABR smile, the refit of a whole SABR cube, a lookup in a linear cube and
 * the revaluation of a swaption. The cubes and the swaption share one flat market whose volatility
 * hangs on a single quote. Moving that quote before a valuation makes the dependent objects
 * calculate again; without the move, a round would time a stored result.
 */
#include "zt/indexes/namedswapindex.hpp"
#include "zt/instruments/makeswaption.hpp"
#include "zt/pricingengines/swaption/blackswaptionengine.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/volatility/swaption/swaptionconstantvol.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube1.hpp"
#include "zt/termstructures/volatility/swaption/swaptionvolcube2.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <benchmark/benchmark.h>

using namespace Zantor;

namespace {

// Matched by index with `volSpreads`, so both lists must keep the same length and order; the zeros
// in the middle are the at-the-money point.
const std::vector<Spread> strikeSpreads = {-0.02, -0.01, -0.005, -0.0025, 0.0, 0.0025, 0.005, 0.01, 0.02};
/// A market-like skew, which SABR fits well but not exactly.
const std::vector<Spread> volSpreads = {0.0712, 0.0263, 0.0109, 0.0049, 0.0, -0.0038, -0.0066, -0.0094, -0.0071};

/// A flat market with a cube of ten expiries by ten swaps.
struct SwaptionMarket {
    // The body runs after the members are initialised, so `saved` has been constructed before the
    // evaluation date changes.
    SwaptionMarket() { Settings::instance().evaluationDate() = Date(13, March, 2014); }

    boost::shared_ptr<SwapIndex> index(Period tenor) const {
        return makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, tenor, curve, curve);
    }

    SwaptionCubeMarket cubeMarket() const {
        std::vector<Period> tenors;
        for (const Integer years : {1, 2, 3, 4, 5, 7, 10, 15, 20, 30})
            tenors.push_back(years * Years);
        // The 100 is one row of spreads for each pair of the ten expiries and ten swap tenors; it
        // must change with the list of years. The rows all share the same nine quotes.
        return {atmVol,           tenors,          tenors, strikeSpreads, {100, makeQuoteHandles(volSpreads)},
                index(2 * Years), index(1 * Years)};
    }

    // Swaps the quote between 0.2 and 0.2001: 0.4001 - 0.2 = 0.2001, and 0.4001 - 0.2001 = 0.2.
    // The value thus differs at every call, which a quote needs to notify its observers, yet stays
    // close to where it began.
    void moveVolatility() { volatility->setValue(0.4001 - volatility->value()); }

    SavedSettings saved;
    // Declared before `atmVol`, whose initialiser reads it; the pointer is kept so that
    // `moveVolatility` can set the quote behind the handle.
    boost::shared_ptr<SimpleQuote> volatility = boost::make_shared<SimpleQuote>(0.2);
    Handle<YieldTermStructure> curve{
        boost::make_shared<FlatForward>(0, TARGET(), makeQuoteHandle(0.04), Actual365Fixed())};
    Handle<SwaptionVolatilityStructure> atmVol{boost::make_shared<ConstantSwaptionVolatility>(
        0, TARGET(), Following, Handle<Quote>(volatility), Actual365Fixed())};
};

void sabrFit(benchmark::State& state) {
    std::vector<Rate> strikes;
    std::vector<Volatility> vols;
    for (Size i = 0; i < strikeSpreads.size(); ++i) {
        strikes.push_back(0.04 + strikeSpreads[i]);
        vols.push_back(0.2 + volSpreads[i]);
    }
    for (auto _ : state) {
        // Built anew in each round, so that no fit starts from the result of the one before. With
        // one guess allowed, the check below makes sure that the time is that of an accepted fit.
        SABRInterpolation smile(strikes, vols, 5.0, 0.04, {.vegaWeighted = true, .maxGuesses = 1});
        smile.update();
        if (smile.rmsError() > SabrFit().errorAccept)
            state.SkipWithError("the first pass was not accepted");
    }
    state.SetLabel("target: 2 ms");
}
BENCHMARK(sabrFit)->Unit(benchmark::kMicrosecond);

void sabrCubeRefit(benchmark::State& state) {
    SwaptionMarket market;
    // The 100 rows of guesses again stand for ten expiries by ten swaps, and no parameter is held
    // fixed, so each smile is fitted in all four.
    const SwaptionVolCube1 cube(market.cubeMarket(),
                                {.parameterGuesses = {100, makeQuoteHandles({0.04, 0.5, 0.4, 0.0})},
                                 .parameterIsFixed = {false, false, false, false},
                                 .fit = {.vegaWeighted = true}});
    for (auto _ : state) {
        market.moveVolatility();
        benchmark::DoNotOptimize(cube.volatility(5.0, 10.0, 0.04));
    }
    state.SetLabel("target: 300 ms");
}
BENCHMARK(sabrCubeRefit)->Unit(benchmark::kMillisecond);

// The market does not move here, so the rounds time the interpolation at a strike off the money
// and not a rebuilding of the cube.
void linearCubeAtAnotherStrike(benchmark::State& state) {
    const SwaptionMarket market;
    const SwaptionVolCube2 cube(market.cubeMarket());
    for (auto _ : state)
        benchmark::DoNotOptimize(cube.volatility(5 * Years, 10 * Years, 0.035));
}
BENCHMARK(linearCubeAtAnotherStrike)->Unit(benchmark::kMicrosecond);

// The move travels from the quote through `atmVol` and the engine to the swaption, which drops its
// stored value; the time covers that notification as well as the pricing.
void swaptionAfterVolatilityMove(benchmark::State& state) {
    SwaptionMarket market;
    const boost::shared_ptr<Swaption> swaption =
        MakeSwaption(market.index(10 * Years), 5 * Years)
            .withPricingEngine(boost::make_shared<BlackSwaptionEngine>(market.curve, market.atmVol));
    for (auto _ : state) {
        market.moveVolatility();
        benchmark::DoNotOptimize(swaption->NPV());
    }
    state.SetLabel("target: 20 us");
}
BENCHMARK(swaptionAfterVolatilityMove)->Unit(benchmark::kMicrosecond);

} // namespace
