/*
 * Times the stripping of a surface of cap volatilities into those of its single caplets. The
 * index, the quotes and the surface stand outside the loop, and each iteration makes a new
 * stripper on them, so no result of an earlier strip is reused.
 */
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/volatility/capfloor/capfloortermvolatility.hpp"
#include "zt/termstructures/volatility/optionlet/optionletstripper1.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Zantor;

namespace {

/// Thirty years of semiannual caplets at thirteen strikes, from cold.
void stripCapSurface(benchmark::State& state) {
    const SavedSettings saved;
    const Date today(13, March, 2014);
    Settings::instance().evaluationDate() = today;
    const auto index = boost::make_shared<Euribor6M>(
        Handle<YieldTermStructure>(boost::make_shared<FlatForward>(today, 0.04, Actual365Fixed())));

    std::vector<Rate> strikes;
    for (int j = 0; j < 13; ++j)
        strikes.push_back(0.02 + 0.005 * j);
    std::vector<Period> tenors;
    QuoteRows quotes;
    for (const int years : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 20, 25, 30}) {
        tenors.push_back(years * Years);
        // One row per tenor and in it one quote per strike, in the order of `tenors` and
        // `strikes`: 15 rows of 13. The volatility falls with the tenor and rises on both sides of
        // a 5 % strike: at one year, about 25.4 % at 5 % and 26.9 % at 2 %.
        quotes.emplace_back();
        for (const Rate strike : strikes)
            quotes.back().push_back(
                makeQuoteHandle(0.2 + 0.06 * std::exp(-0.1 * years) + 0.5 * std::abs(strike - 0.05)));
    }
    const auto surface =
        boost::make_shared<CapFloorTermVolSurface>(0, TARGET(), Following, tenors, strikes, quotes, Actual365Fixed());

    // Asking for a volatility, beyond building the stripper, keeps the strip inside the time even
    // if it is done only on demand.
    for (auto _ : state)
        benchmark::DoNotOptimize(OptionletStripper1(surface, index).optionletVolatilities(0).front());
    state.SetLabel("target: 50 ms");
}
BENCHMARK(stripCapSurface)->Unit(benchmark::kMillisecond);

} // namespace
