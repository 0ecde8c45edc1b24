/*
 * Times calendar checks, day counts, schedule building, calendar look-up by name, and the traffic
 * between observers and observables. Set-up stays outside the timed loops, except for the
 * schedule, which is rebuilt with its calendar in every round. The date benchmarks start from one
 * fixed day, so the day on which they run does not change their work. The labels only state
 * targets; nothing here checks them.
 */
#include "rv/enumerations.hpp"
#include "zt/patterns/observable.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/business252.hpp"
#include "zt/time/schedule.hpp"

#include <benchmark/benchmark.h>

namespace Zantor {
namespace {

const Date today(5, May, 2014);

void targetBusinessDayTest(benchmark::State& state) {
    const TARGET calendar;
    // The remainder walks through 8,192 consecutive days from `today` and starts again, so
    // weekdays and weekends both come up however long the loop runs.
    Natural i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(calendar.isBusinessDay(today + i++ % 8192));
    state.SetLabel("target: 25 ns");
}
BENCHMARK(targetBusinessDayTest);

void business252Over30Years(benchmark::State& state) {
    // The span ends on 4 May 2044, a day short of 30 years: 30 × 365 days plus 8 leap days would
    // be 10,958.
    const Business252 dayCounter{Brazil()};
    for (auto _ : state)
        benchmark::DoNotOptimize(dayCounter.dayCount(today, today + 10957));
}
BENCHMARK(business252Over30Years);

void semiannualScheduleOf30Years(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Schedule(today, today + 30 * Years, 6 * Months, TARGET(), ModifiedFollowing,
                                          ModifiedFollowing, DateGeneration::Backward, false));
    state.SetLabel("target: 15 us");
}
BENCHMARK(semiannualScheduleOf30Years)->Unit(benchmark::kMicrosecond);

void enumerationLookUp(benchmark::State& state) {
    Ravlin::EnumTypeRegistry registry;
    const std::string type = Ravlin::typeName<Calendar>();
    // With the one below, 87 names are registered. The look-up asks in lower case for a name
    // registered in mixed case, so finding it depends on case being ignored.
    for (int i = 0; i < 86; ++i)
        registry.registerType(type, "Market " + std::to_string(i), Calendar());
    registry.registerType(type, "UnitedKingdom::Exchange", Calendar(UnitedKingdom()));
    for (auto _ : state)
        benchmark::DoNotOptimize(Calendar(Ravlin::enumLookup<Calendar>("unitedkingdom::exchange")));
    state.SetLabel("target: 100 ns");
}
BENCHMARK(enumerationLookUp);

// Does next to nothing when notified, so that the timings show the cost of the observer machinery
// itself.
struct Flag : Observer {
    void update() override { isRaised = true; }
    bool isRaised = false;
};

constexpr Size observerCount = 300'000;

void registerAndUnregister300000Observers(benchmark::State& state) {
    const auto source = boost::make_shared<Observable>();
    std::vector<Flag> observers(observerCount);
    for (auto _ : state) {
        for (Flag& observer : observers)
            observer.registerWith(source);
        // Leaves no observer registered, so that each round starts from the same state.
        for (Flag& observer : observers)
            observer.unregisterWith(source);
    }
    state.SetLabel("target: 200 ms");
}
BENCHMARK(registerAndUnregister300000Observers)->Unit(benchmark::kMillisecond);

void notify300000Observers(benchmark::State& state) {
    const auto source = boost::make_shared<Observable>();
    std::vector<Flag> observers(observerCount);
    for (Flag& observer : observers)
        observer.registerWith(source);
    for (auto _ : state)
        source->notifyObservers();
}
BENCHMARK(notify300000Observers)->Unit(benchmark::kMillisecond);

/// One observer and many observables, as a curve over its quotes.
void registerAndUnregisterOneObserverWithMany(benchmark::State& state) {
    std::vector<boost::shared_ptr<Observable>> sources(state.range(0));
    for (auto& source : sources)
        source = boost::make_shared<Observable>();
    Flag observer;
    for (auto _ : state) {
        for (const auto& source : sources)
            observer.registerWith(source);
        for (const auto& source : sources)
            observer.unregisterWith(source);
    }
    // An item is one observable registered with and unregistered from, so the rates for 300 and
    // 300,000 compare directly: equal rates mean linear cost.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(registerAndUnregisterOneObserverWithMany)->Arg(300)->Arg(300'000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Zantor
