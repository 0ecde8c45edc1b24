#include "zt/indexes/ibor/euribor.hpp"
#include "zt/indexes/ibor/overnight.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <benchmark/benchmark.h>

using namespace Zantor;

namespace {

const Date today(13, March, 2014);

/// The inner loop of every swap valuation: two discount factors, with their range checks.
void forecastOverKnownPeriod(benchmark::State& state) {
    const Euribor6M index(Handle<YieldTermStructure>(boost::make_shared<FlatForward>(today, 0.03, Actual365Fixed())));
    const Date start = today + 1000;
    const Date end = start + 182;
    for (auto _ : state)
        benchmark::DoNotOptimize(index.forecastFixing(start - 2, start, end, 182 / 360.0));
}
BENCHMARK(forecastOverKnownPeriod);

/// A history fed one fixing at a time must cost the same per fixing however long it grows.
void addFixingsOneByOne(benchmark::State& state) {
    Eonia index;
    std::vector<Date> dates;
    for (Date date = today; std::ssize(dates) < state.range(0); --date)
        if (index.isValidFixingDate(date))
            dates.push_back(date);
    for (auto _ : state) {
        for (const Date date : dates)
            index.addFixing(date, 0.01);
        index.clearFixings();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(addFixingsOneByOne)->Arg(1'000)->Arg(10'000);

} // namespace
