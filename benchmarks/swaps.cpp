#include "host/excel.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <malloc.h>
#include <string>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

/// An open add-in with a curve, an index and two engines, and the calls that build swaps of 1 to 30 years on them.
class SwapSheet {
public:
    explicit SwapSheet(std::int64_t swapCount) : excel_(ZANTOR_ADDIN_PATH) {
        excel_.open();
        excel_.call(Host::area("B1"), "ztSettingsSetEvaluationDate", {41711}); // 13 March 2014
        excel_.call(Host::area("B2"), "ztFlatForward", {"curve", 0, "TARGET", 0.03});
        excel_.call(Host::area("B3"), "ztEuribor", {"index", "6M", "curve"});
        excel_.call(Host::area("B4"), "ztDiscountingSwapEngine", {"engine", "curve"});
        excel_.call(Host::area("B6"), "ztDiscountingSwapEngine", {"other", "curve"});
        for (int i = 0; i < swapCount; ++i) {
            const std::string id = swapId(i);
            const std::string tenor = std::to_string(1 + i % 30) + "Y";
            building_.push_back(excel_.prepare(Host::Area::cell(i, 0), "ztMakeVanillaSwap",
                                               {id, tenor, "index", 0.02, "0D", Host::omitted, 0.0, "engine"}));
            valuing_.push_back(excel_.prepare(Host::Area::cell(i, 1), "ztInstrumentNPV", {id}));
            deleting_.push_back(excel_.prepare(Host::area("B5"), "rvRepositoryDeleteObject", {id}));
        }
    }

    void buildSwaps(benchmark::State& state) { run(building_, state); }
    void valueSwaps(benchmark::State& state) { run(valuing_, state); }
    void deleteSwaps(benchmark::State& state) { run(deleting_, state); }

    /// The calls that set `engine` on each swap, each from a cell of its own beside the swap's.
    std::vector<Host::PreparedCall> settingEngine(const std::string& engine) const {
        std::vector<Host::PreparedCall> calls;
        for (std::size_t i = 0; i < building_.size(); ++i)
            calls.push_back(excel_.prepare(Host::Area::cell(static_cast<int>(i), 2), "ztInstrumentSetPricingEngine",
                                           {swapId(static_cast<int>(i)), engine}));
        return calls;
    }

    void run(const std::vector<Host::PreparedCall>& calls, benchmark::State& state) {
        for (const auto& call : calls)
            if (excel_.repeat(call).isError())
                return state.SkipWithError("a call failed");
    }

private:
    static std::string swapId(int i) { return "swap" + std::to_string(i); }

    Host::Excel excel_;
    std::vector<Host::PreparedCall> building_, valuing_, deleting_;
};

/// The memory that the process holds in physical pages (its resident set), in MB: the general heap's pages and those of
/// the slabs' regions, which the system maps apart from the heap; zero where the system does not tell.
double megabytesResident() {
#if defined(__linux__)
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    if (statm >> pages >> resident)
        return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
#endif
    return 0;
}

/// Of that, what lies in huge pages, in MB.
double megabytesInHugePages() {
#if defined(__linux__)
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.starts_with("AnonHugePages:"))
            return std::stod(line.substr(line.find(':') + 1)) * 1024 / 1e6;
#endif
    return 0;
}

/// Lets a round start on fresh memory, as a book that has just been opened does.
void releaseFreeMemory() {
    malloc_trim(0);
}

/// Each round builds on the heap that the one before has left, as a workbook that is recalculated does; the heap is not
/// trimmed in between, so that what grows with the number of objects shows in the time. "MB" is what the built swaps
/// make the process hold: its resident memory once they are built, against that before the first round with the heap
/// trimmed (so that what an earlier run left free does not count), the heap's pages and the slabs' regions alike.
void buildSwapsFromCells(benchmark::State& state) {
    SwapSheet sheet(state.range(0));
    releaseFreeMemory();
    const double before = megabytesResident();
    for (auto _ : state) {
        sheet.buildSwaps(state);
        state.PauseTiming();
        state.counters["MB"] = megabytesResident() - before;
        sheet.deleteSwaps(state);
        state.ResumeTiming();
    }
    state.SetLabel("target: 3 s and 100 MB for 10,000, at most eleven times the time for 1,000");
}
BENCHMARK(buildSwapsFromCells)->Arg(1'000)->Arg(10'000)->MinTime(2.0)->Unit(benchmark::kMillisecond);

/// A book as a desk holds it: each swap built from its cell and its NPV asked from the cell beside, which makes the
/// records that its valuations read. "MB" is the resident memory that the valued book makes the process hold, measured
/// as for `buildSwapsFromCells`, and "MB huge" what of the process lies in huge pages; "MB after" what stays held once
/// the book is deleted while its market lives, the heap trimmed again.
void valueSwapsFromCells(benchmark::State& state) {
    SwapSheet sheet(state.range(0));
    releaseFreeMemory();
    const double before = megabytesResident();
    for (auto _ : state) {
        sheet.buildSwaps(state);
        sheet.valueSwaps(state);
        state.PauseTiming();
        state.counters["MB"] = megabytesResident() - before;
        state.counters["MB huge"] = megabytesInHugePages();
        sheet.deleteSwaps(state);
        releaseFreeMemory();
        state.counters["MB after"] = megabytesResident() - before;
        state.ResumeTiming();
    }
    state.SetLabel("target: 100 MB for 10,000, and what a deleted book held given back");
}
BENCHMARK(valueSwapsFromCells)->Arg(1'000)->Arg(10'000)->Iterations(3)->Unit(benchmark::kMillisecond);

void deleteSwapsFromCells(benchmark::State& state) {
    SwapSheet sheet(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        releaseFreeMemory();
        sheet.buildSwaps(state);
        state.ResumeTiming();
        sheet.deleteSwaps(state);
    }
    state.SetLabel("target: 1 s for 10,000, at most twelve times the time for 1,000");
}
BENCHMARK(deleteSwapsFromCells)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

/// The setter cells of a sheet run at every recalculation: each round calculates again the cell beside each swap,
/// which sets the engine that the swap follows. With `change`, each round sets the other of two engines.
void setEnginesFromCells(benchmark::State& state) {
    SwapSheet sheet(state.range(0));
    sheet.buildSwaps(state);
    const bool change = state.range(1) != 0;
    const std::vector<Host::PreparedCall> calls[] = {sheet.settingEngine("other"), sheet.settingEngine("engine")};
    sheet.run(calls[0], state);
    std::size_t round = 0;
    for (auto _ : state)
        sheet.run(calls[change ? ++round % 2 : 0], state);
    state.SetLabel("target: at most 1.2 times their cost when settings made in cells followed nothing (0.9 to 1.2 ms)");
}
BENCHMARK(setEnginesFromCells)->Args({1'000, 0})->Args({1'000, 1})->Unit(benchmark::kMillisecond);

} // namespace
