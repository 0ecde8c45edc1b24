#include "host/excel.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

namespace {

using Host::Value;

/// An open add-in with `count` quotes, "q0" onwards, each in a cell of its own.
class Quotes {
public:
    explicit Quotes(std::int64_t count) : excel(ZANTOR_ADDIN_PATH) {
        excel.open();
        for (int i = 0; i < count; ++i)
            ids.push_back(excel.call(cellOf(i), "ztSimpleQuote", {id(i), 0.01, 0.0001}));
    }

    static std::string id(int i) { return "q" + std::to_string(i); }
    static Host::Area cellOf(int i) { return Host::Area::cell(i % 50'000, i / 50'000); }

    Host::Excel excel;
    std::vector<Value> ids;
    const Host::Area elsewhere = Host::area("Z1");
};

void memberCall(benchmark::State& state) {
    Quotes quotes(1000);
    const auto call = quotes.excel.prepare(quotes.elsewhere, "ztQuoteValue", {quotes.ids[500]});
    for (auto _ : state)
        benchmark::DoNotOptimize(quotes.excel.repeat(call));
    state.SetLabel("target: 2 us");
}
BENCHMARK(memberCall);

/// Recalculates and reads a thousand of the quotes, spread over all.
void storeAndRetrieve(benchmark::State& state) {
    Quotes quotes(state.range(0));
    std::vector<Host::PreparedCall> calls;
    for (int i = 0; i < state.range(0); i += state.range(0) / 1000) {
        calls.push_back(quotes.excel.prepare(Quotes::cellOf(i), "ztSimpleQuote", {Quotes::id(i), 0.02, 0.0001}));
        calls.push_back(quotes.excel.prepare(quotes.elsewhere, "ztQuoteValue", {quotes.ids[i]}));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        quotes.excel.repeat(calls[next]);
        quotes.excel.repeat(calls[next + 1]);
        next = (next + 2) % calls.size();
    }
    state.SetLabel("target: among 100,000 at most twice the cost among 1,000");
}
BENCHMARK(storeAndRetrieve)->Arg(1000)->Arg(100'000);

/// One call over a column of 10,000 cells of a looped argument: dates, each converted before the loop so that a bad one
/// fails the call, or times, each converted as the loop reaches it.
void loopedCall(benchmark::State& state, bool convertedFirst) {
    Quotes quotes(0);
    quotes.excel.call(Host::area("A1"), "ztSettingsSetEvaluationDate", {41711});
    quotes.excel.call(Host::area("A2"), "ztFlatForward", {"curve", 0, "TARGET", 0.02, "Actual/365 (Fixed)"});
    quotes.excel.call(Host::area("A3"), "ztAbcdFunction", {"abcd", 0.1, 0.1, 0.5, 0.1});
    std::vector<Value> cells;
    for (int i = 0; i < 10'000; ++i)
        cells.emplace_back(convertedFirst ? 41711.0 + i : 0.001 * i);
    const auto call =
        convertedFirst
            ? quotes.excel.prepare(quotes.elsewhere, "ztYieldTSDiscount", {"curve", Host::column(cells)})
            : quotes.excel.prepare(quotes.elsewhere, "ztAbcdFunctionInstantaneousValue", {"abcd", Host::column(cells)});
    for (auto _ : state)
        if (quotes.excel.repeat(call).isError())
            state.SkipWithError("the call failed");
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK_CAPTURE(loopedCall, convertedFirst, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loopedCall, asReached, false)->Unit(benchmark::kMillisecond);

/// A folder of the run's own, so that runs at once on one machine do not meet; removed with all in it.
class RunFolder {
public:
    RunFolder() {
        std::random_device seed;
        do
            path_ = std::filesystem::temp_directory_path() / ("zantor-benchmark-" + std::to_string(seed()));
        while (!std::filesystem::create_directory(path_));
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder() { std::filesystem::remove_all(path_); }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Times `measured` in each turn of `state` and, untimed by it, `against` right after, so that a busy machine slows
/// both alike: answers the ratio of their times, or nothing where none was taken. Either failing fails the benchmark.
std::optional<double> takingTurns(benchmark::State& state, Host::Excel& excel, const Host::PreparedCall& measured,
                                  const Host::PreparedCall& against) {
    using Clock = std::chrono::steady_clock;
    Clock::duration measuredTime{}, againstTime{};
    const auto timed = [&](const Host::PreparedCall& call, Clock::duration& total) {
        const Clock::time_point start = Clock::now();
        if (excel.repeat(call).isError())
            state.SkipWithError("the call failed");
        total += Clock::now() - start;
    };
    for (auto _ : state) {
        timed(measured, measuredTime);
        state.PauseTiming();
        timed(against, againstTime);
        state.ResumeTiming();
    }
    if (againstTime.count() == 0)
        return std::nullopt;
    return std::chrono::duration<double>(measuredTime) / againstTime;
}

/// Saves the quotes, or loads them over themselves, replacing each, while the repository keeps the journal by which a
/// failed load puts back what it replaced. Each load is judged in turn against the same load with the journal off
/// (`vs_no_journal`), and against a load into an empty repository (`vs_into_empty`), which also ends none of the
/// objects that it would replace: those are deleted untimed. Taking turns, a busy machine slows all three alike.
void objectFile(benchmark::State& state, bool load) {
    using Clock = std::chrono::steady_clock;
    const RunFolder folder;
    const std::filesystem::path file = folder.path() / "book.xml";
    Quotes quotes(state.range(0));
    const auto saving =
        quotes.excel.prepare(quotes.elsewhere, "rvObjectSave", {Host::column(quotes.ids), file.string(), true});
    const auto loading =
        quotes.excel.prepare(quotes.elsewhere, "rvObjectLoad", {folder.path().string(), "book.xml", false, true});
    const auto emptying = quotes.excel.prepare(quotes.elsewhere, "rvRepositoryDeleteAllObjects", {true});
    quotes.excel.repeat(saving);
    const auto timed = [&](const Host::PreparedCall& call) {
        const Clock::time_point start = Clock::now();
        if (quotes.excel.repeat(call).isError())
            state.SkipWithError("the call failed");
        return Clock::now() - start;
    };
    unsetenv("ZANTOR_JOURNAL"); // whatever the environment says, the load reported keeps its journal
    const auto withoutJournal = [&] {
        setenv("ZANTOR_JOURNAL", "off", 1);
        const Clock::duration time = timed(loading);
        unsetenv("ZANTOR_JOURNAL");
        return time;
    };
    Clock::duration journaled{}, unjournaled{}, intoEmpty{};
    bool unjournaledFirst = false;
    for (auto _ : state) {
        if (!load) {
            timed(saving);
            continue;
        }
        // Each goes first in every other turn, so that neither always replaces what the other loaded.
        state.PauseTiming();
        unjournaledFirst = !unjournaledFirst;
        if (unjournaledFirst)
            unjournaled += withoutJournal();
        state.ResumeTiming();
        journaled += timed(loading);
        state.PauseTiming();
        if (!unjournaledFirst)
            unjournaled += withoutJournal();
        quotes.excel.repeat(emptying);
        intoEmpty += timed(loading);
        state.ResumeTiming();
    }
    if (load && unjournaled.count() > 0 && intoEmpty.count() > 0) {
        state.counters["vs_no_journal"] = std::chrono::duration<double>(journaled) / unjournaled;
        state.counters["vs_into_empty"] = std::chrono::duration<double>(journaled) / intoEmpty;
    }
    state.SetLabel(load ? "target: 1 s for 10,000, growing linearly; vs_no_journal at most 1.1"
                        : "target: 1 s for 10,000, growing linearly");
}
BENCHMARK_CAPTURE(objectFile, save, false)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(objectFile, load, true)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

/// Saves a book of a hundred quotes over itself in a folder that holds `range(0)` other files beside it, as a shared
/// folder of a desk may: a save's own work there must not grow with what else the folder holds.
void saveAmongFiles(benchmark::State& state) {
    const RunFolder folder;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        std::ofstream(folder.path() / ("report" + std::to_string(i) + ".csv"));
    Quotes quotes(100);
    const std::filesystem::path file = folder.path() / "book.xml";
    const auto saving =
        quotes.excel.prepare(quotes.elsewhere, "rvObjectSave", {Host::column(quotes.ids), file.string(), true});
    quotes.excel.repeat(saving);
    for (auto _ : state)
        if (quotes.excel.repeat(saving).isError())
            state.SkipWithError("the save failed");
    state.SetLabel("target: among 100,000 files at most 1.5 times the time among none");
}
BENCHMARK(saveAmongFiles)->Arg(0)->Arg(100'000)->Unit(benchmark::kMillisecond);

/// Loads one book of a quote through a recursive walk of a folder that holds much else, taking turns with a flat load
/// of the same folder (`vs_flat`): beside the book 100,000 other files and 200 empty folders (`range(0)` 0), or 50
/// folders of 200 files each, the book in the last (1). The walk's own work must not grow beyond the listing's.
void recursiveLoad(benchmark::State& state) {
    const bool wide = state.range(0) == 0;
    const RunFolder folder;
    Quotes quotes(1);
    std::filesystem::path bookFolder = folder.path();
    for (int f = 0; f < (wide ? 200 : 50); ++f) {
        const std::filesystem::path sub = folder.path() / ("folder" + std::to_string(f));
        std::filesystem::create_directory(sub);
        for (int i = 0; !wide && i < 200; ++i)
            std::ofstream(sub / ("report" + std::to_string(i) + ".csv"));
        bookFolder = sub;
    }
    for (int i = 0; wide && i < 100'000; ++i)
        std::ofstream(folder.path() / ("report" + std::to_string(i) + ".csv"));
    if (wide)
        bookFolder = folder.path();
    quotes.excel.call(quotes.elsewhere, "rvObjectSave", {Host::column(quotes.ids), (bookFolder / "book.xml").string()});
    const auto loading = [&](bool recurse) {
        return quotes.excel.prepare(quotes.elsewhere, "rvObjectLoad",
                                    {(recurse ? folder.path() : bookFolder).string(), "book\\.xml", recurse, true});
    };
    const std::optional<double> ratio = takingTurns(state, quotes.excel, loading(true), loading(false));
    if (wide && ratio)
        state.counters["vs_flat"] = *ratio;
    state.SetLabel(wide ? "target: vs_flat at most 1.1" : "target: as quick as the listing allows");
}
BENCHMARK(recursiveLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Replaces the quote at the bottom of a chain of `count` sums, each built on the one before, and reads the top: every
/// sum is rebuilt.
void rebuildChain(benchmark::State& state) {
    Quotes quotes(1);
    for (int i = 1; i <= state.range(0); ++i)
        quotes.excel.call(Quotes::cellOf(i), "ztCompositeQuote",
                          {"s" + std::to_string(i), i == 1 ? Quotes::id(0) : "s" + std::to_string(i - 1), 1.0, "+"});
    const auto replacing = quotes.excel.prepare(Quotes::cellOf(0), "ztSimpleQuote", {Quotes::id(0), 0.02, 0.0001});
    const auto reading = quotes.excel.prepare(quotes.elsewhere, "ztQuoteValue", {"s" + std::to_string(state.range(0))});
    for (auto _ : state) {
        quotes.excel.repeat(replacing);
        if (quotes.excel.repeat(reading).isError())
            state.SkipWithError("the call failed");
    }
    state.SetLabel("target: linear, 1,000 links at most 2.5 times 500");
}
BENCHMARK(rebuildChain)->Arg(10)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// Loads over themselves `range(0)` quotes and as many sums, each on a sum of its quote that the repository holds and
/// the file does not: the load places each sum after its quote through the repository. Taking turns with it, the same
/// load of sums built on their quotes directly (`vs_direct`), which walks nothing.
void loadThroughRepository(benchmark::State& state) {
    const RunFolder folder;
    Quotes quotes(state.range(0));
    std::vector<Value> through = quotes.ids, direct = quotes.ids;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string n = std::to_string(i);
        quotes.excel.call(Host::Area::cell(i % 50'000, 2), "ztCompositeQuote", {"k" + n, Quotes::id(i), 0.0, "+"});
        through.push_back(
            quotes.excel.call(Host::Area::cell(i % 50'000, 3), "ztCompositeQuote", {"t" + n, "k" + n, 0.0, "+"}));
        direct.push_back(
            quotes.excel.call(Host::Area::cell(i % 50'000, 4), "ztCompositeQuote", {"d" + n, Quotes::id(i), 0.0, "+"}));
    }
    quotes.excel.call(quotes.elsewhere, "rvObjectSave",
                      {Host::column(through), (folder.path() / "through.xml").string(), true});
    quotes.excel.call(quotes.elsewhere, "rvObjectSave",
                      {Host::column(direct), (folder.path() / "direct.xml").string(), true});
    const auto loading = [&](const char* file) {
        return quotes.excel.prepare(quotes.elsewhere, "rvObjectLoad", {folder.path().string(), file, false, true});
    };
    if (const std::optional<double> ratio =
            takingTurns(state, quotes.excel, loading("through\\.xml"), loading("direct\\.xml")))
        state.counters["vs_direct"] = *ratio;
    state.SetLabel("target: vs_direct at most 1.2");
}
BENCHMARK(loadThroughRepository)->Arg(10'000)->Unit(benchmark::kMillisecond);

void autoOpen(benchmark::State& state) {
    for (auto _ : state) {
        Host::Excel excel(ZANTOR_ADDIN_PATH);
        excel.open();
    }
    state.SetLabel("target: 50 ms for xlAutoOpen; measured with loading, closing and unloading");
}
BENCHMARK(autoOpen)->Unit(benchmark::kMillisecond);

} // namespace
