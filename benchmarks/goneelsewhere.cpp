#include "benchmarks/recalculation.hpp"
#include "host/excel.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// What a call costs while an object that it does not stand on is gone: each benchmark runs on the same book with the
// argument 0, where nothing is gone, and 1, where a quote that one unrelated curve stands on has been deleted. The
// two must cost the same.

namespace {

using Host::Value;

/// A curve bootstrapped on 16 deposits in cells, an index and an engine on it, and `swapCount` swaps of 1 to 20 years,
/// each with its NPV in the cell beside it. With `goneElsewhere`, a quote that only another curve stands on is deleted.
class DepositBook {
public:
    DepositBook(int swapCount, bool goneElsewhere) : excel_(ZANTOR_ADDIN_PATH) {
        excel_.open();
        market_.push_back(excel_.prepare(Host::area("A1"), "ztSettingsSetEvaluationDate", {41711})); // 13 March 2014
        const char* tenors[] = {"1M", "2M", "3M", "6M",  "9M",  "1Y",  "2Y",  "3Y",
                                "4Y", "5Y", "7Y", "10Y", "15Y", "20Y", "25Y", "30Y"};
        std::vector<Value> helpers;
        for (int i = 0; i < 16; ++i) {
            const std::string quote = "deposit" + std::to_string(i);
            quotes_.push_back(Host::Area::cell(i, 2));
            market_.push_back(excel_.prepare(quotes_.back(), "ztSimpleQuote", {quote, 0.01 + 0.001 * i, 0.0001}));
            market_.push_back(excel_.prepare(
                Host::Area::cell(i, 3), "ztDepositRateHelper2",
                {quote + "_helper", quote, tenors[i], 2, "TARGET", "Modified Following", true, "Actual/360"}));
            helpers.emplace_back(quote + "_helper");
        }
        market_.push_back(
            excel_.prepare(Host::area("A2"), "ztPiecewiseYieldCurve", {"curve", 0, "TARGET", Host::column(helpers)}));
        market_.push_back(excel_.prepare(Host::area("A3"), "ztEuribor", {"index", "6M", "curve"}));
        market_.push_back(excel_.prepare(Host::area("A4"), "ztDiscountingSwapEngine", {"engine", "curve"}));
        built_ = run(market_);
        std::vector<Value> ids;
        for (int i = 0; i < swapCount; ++i) {
            const std::string id = "swap" + std::to_string(i);
            const std::string tenor = std::to_string(1 + i % 20) + "Y";
            swaps_.push_back(excel_.prepare(Host::Area::cell(i, 0), "ztMakeVanillaSwap",
                                            {id, tenor, "index", 0.02, "0D", Host::omitted, 0.0, "engine"}));
            values_.push_back(excel_.prepare(Host::Area::cell(i, 1), "ztInstrumentNPV", {id}));
            ids.emplace_back(id);
        }
        built_ = built_ && run(swaps_) && run(values_);
        const auto answers = [this](const Value& result) { built_ = built_ && !result.isError(); };
        if (swapCount > 0)
            answers(excel_.call(Host::area("A5"), "rvGroup", {"book", Host::column(ids)}));
        if (goneElsewhere) {
            answers(excel_.call(Host::area("A6"), "ztSimpleQuote", {"elsewhere", 0.02}));
            answers(excel_.call(Host::area("A7"), "ztFlatForward", {"elsewhere_curve", 0, "TARGET", "elsewhere"}));
            answers(excel_.call(Host::area("A8"), "rvRepositoryDeleteObject", {"elsewhere"}));
        }
    }

    /// Whether every call of the book answered as it was built.
    bool built() const { return built_; }

    Host::Excel& excel() { return excel_; }

    /// Whether every call answers.
    bool run(const std::vector<Host::PreparedCall>& calls) { return recalculate(excel_, calls); }

    /// Moves the first deposit a basis point up or down in turn, from its own cell.
    void moveQuote() {
        rate_ = rate_ == 0.01 ? 0.0101 : 0.01;
        excel_.call(quotes_.front(), "ztSimpleQuote", {"deposit0", rate_, 0.0001});
    }

    const std::vector<Host::PreparedCall>& market() const { return market_; }
    const std::vector<Host::PreparedCall>& swaps() const { return swaps_; }
    const std::vector<Host::PreparedCall>& values() const { return values_; }

private:
    Host::Excel excel_;
    std::vector<Host::Area> quotes_;
    std::vector<Host::PreparedCall> market_, swaps_, values_;
    double rate_ = 0.01;
    bool built_ = false;
};

constexpr int bookSize = 10'000;

/// One call on the book, repeated.
void repeatOnTheBook(benchmark::State& state, const char* function, const char* argument) {
    DepositBook book(bookSize, state.range(0) != 0);
    if (!book.built())
        return state.SkipWithError("the book could not be built");
    const auto call = book.excel().prepare(Host::area("Z1"), function, {argument});
    for (auto _ : state)
        if (book.excel().repeat(call).isError())
            return state.SkipWithError("the call failed");
    state.SetLabel("target: at most 1.1 times the cost with nothing gone");
}

void memberCallOnABook(benchmark::State& state) {
    repeatOnTheBook(state, "ztInstrumentNPV", "swap500");
}
BENCHMARK(memberCallOnABook)->Arg(0)->Arg(1);

/// One quote moves, and each of the 10,000 NPV cells is calculated again.
void moveOneQuoteAndValue(benchmark::State& state) {
    DepositBook book(bookSize, state.range(0) != 0);
    if (!book.built())
        return state.SkipWithError("the book could not be built");
    for (auto _ : state) {
        book.moveQuote();
        if (!book.run(book.values()))
            return state.SkipWithError("a call failed");
    }
    state.SetLabel("target: at most 1.1 times the cost with nothing gone");
}
BENCHMARK(moveOneQuoteAndValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// Every cell of the book calculated again, market, swaps and values.
void recalculateTheBook(benchmark::State& state) {
    DepositBook book(bookSize, state.range(0) != 0);
    if (!book.built())
        return state.SkipWithError("the book could not be built");
    for (auto _ : state)
        if (!book.run(book.market()) || !book.run(book.swaps()) || !book.run(book.values()))
            return state.SkipWithError("a call failed");
    state.SetLabel("target: at most 1.1 times the cost with nothing gone");
}
BENCHMARK(recalculateTheBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The size of a group of the 10,000 swaps.
void sizeOfAGroupOfTheBook(benchmark::State& state) {
    repeatOnTheBook(state, "rvGroupSize", "book");
}
BENCHMARK(sizeOfAGroupOfTheBook)->Arg(0)->Arg(1);

/// A chain of 1,000 composite quotes, each on the one before, calculated again from its bottom, as a recalculation
/// reaches them after the first moves.
void recalculateAChainOfQuotes(benchmark::State& state) {
    DepositBook book(0, state.range(0) != 0);
    constexpr int length = 1000;
    std::vector<Host::PreparedCall> chain;
    chain.push_back(book.excel().prepare(Host::Area::cell(0, 5), "ztSimpleQuote", {"link0", 0.01}));
    for (int i = 1; i < length; ++i)
        chain.push_back(book.excel().prepare(Host::Area::cell(i, 5), "ztCompositeQuote",
                                             {"link" + std::to_string(i), "link" + std::to_string(i - 1), 0.0, "+"}));
    if (!book.built() || !book.run(chain))
        return state.SkipWithError("the book could not be built");
    for (auto _ : state)
        if (!book.run(chain))
            return state.SkipWithError("a call failed");
    state.SetLabel("target: at most 1.1 times the cost with nothing gone");
}
BENCHMARK(recalculateAChainOfQuotes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
