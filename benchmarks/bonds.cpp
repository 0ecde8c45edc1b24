/*
 * Times the search for a bond's yield from a price of 101.25, on a thirty-year bond paying 3.625 %
 * twice a year. The bond and its schedule are built once, before the loop, so an iteration pays
 * for the yield alone.
 */
#include "zt/instruments/bonds/fixedratebond.hpp"
#include "zt/pricingengines/bond/bondfunctions.hpp"
#include "zt/settings.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualactual.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace Zantor;

void yieldOfThirtyYearBond(benchmark::State& state, ActualActual::Convention convention) {
    const SavedSettings saved;
    Settings::instance().evaluationDate() = Date(13, March, 2014);
    const Schedule schedule(Date(15, February, 2014), Date(15, February, 2044), 6 * Months, TARGET(), Unadjusted,
                            Unadjusted, DateGeneration::Backward, false);
    const FixedRateBond bond({.settlementDays = 2}, schedule, {0.03625}, ActualActual(ActualActual::ISMA));
    // Only the yield's day counter follows `convention`: the bond accrues on ISMA in both runs, so
    // their times differ by what that counter costs.
    const DayCounter dayCounter = ActualActual(convention);
    for (auto _ : state)
        benchmark::DoNotOptimize(BondFunctions::yield(bond, 101.25, dayCounter, Compounded, Semiannual));
    state.SetLabel("target: 30 us");
}
BENCHMARK_CAPTURE(yieldOfThirtyYearBond, isda, ActualActual::ISDA)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(yieldOfThirtyYearBond, isma, ActualActual::ISMA)->Unit(benchmark::kMicrosecond);

} // namespace
