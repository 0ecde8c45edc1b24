#include "benchmarks/countedbooks.hpp"
#include "benchmarks/recalculation.hpp"
#include "host/excel.hpp"

#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <vector>

// A book of options on shared engines, moved from its cells as a recalculation reaches them.

namespace {

/// An engine of the book: the text that `ztPricingEngine` takes, and whether its options exercise only at expiry.
struct EngineOfBook {
    const char* name;
    bool european;
};

/// The book of the benchmark: European options on the Black-Scholes formula and American ones on an approximation, in
/// turn.
constexpr EngineOfBook analyticAndApproximation[] = {{"AE", true}, {"BSA", false}};

/// 100 options on one process, spot 100, over a year, struck from 75 to 124, calls and puts in turn, the i-th on the
/// engine `engines[i % size]`, each set with its engine and valued in cells of its own.
class OptionBook {
public:
    explicit OptionBook(std::span<const EngineOfBook> engines) : excel_(ZANTOR_ADDIN_PATH) {
        excel_.open();
        bool built = !excel_.call(Host::area("A1"), "ztSettingsSetEvaluationDate", {41000}).isError() &&
                     !excel_.call(Host::area("A2"), "ztBlackConstantVol", {"vol", 41000, "TARGET", 0.2}).isError() &&
                     !excel_.call(Host::area("A3"), "ztEuropeanExercise", {"european", 41365}).isError() &&
                     !excel_.call(Host::area("A4"), "ztAmericanExercise", {"american", 41000, 41365}).isError();
        for (std::size_t e = 0; e < engines.size(); ++e)
            engines_.push_back(excel_.prepare(Host::Area::cell(static_cast<int>(e) + 5, 0), "ztPricingEngine",
                                              {engines[e].name, engines[e].name, "process"}));
        built = built && storeProcess() && run(engines_);
        for (int i = 0; i < optionCount; ++i) {
            const std::string id = "option" + std::to_string(i);
            const EngineOfBook& engine = engines[static_cast<std::size_t>(i) % engines.size()];
            const std::string payoff = "payoff" + std::to_string(i);
            built = built && !excel_
                                  .call(Host::Area::cell(i, 1), "ztStrikedTypePayoff",
                                        {payoff, "Vanilla", i % 4 < 2 ? "Call" : "Put", 75.0 + i / 2})
                                  .isError();
            built = built && !excel_
                                  .call(Host::Area::cell(i, 2), "ztVanillaOption",
                                        {id, payoff, engine.european ? "european" : "american"})
                                  .isError();
            settings_.push_back(
                excel_.prepare(Host::Area::cell(i, 3), "ztInstrumentSetPricingEngine", {id, engine.name}));
            values_.push_back(excel_.prepare(Host::Area::cell(i, 4), "ztInstrumentNPV", {id}));
        }
        built_ = built && run(settings_);
    }

    bool built() const { return built_; }

    /// The value cells calculated a first time, after their setters.
    [[gnu::noinline]] bool value() { return run(values_); }

    /// Moves the spot a cent up or down in turn: the process's cell, the engines' on it, the setters' and the values'.
    /// Kept out of line, so that callgrind can count a move alone (`--toggle-collect='*OptionBook::move*'`).
    [[gnu::noinline]] bool move() {
        spot_ = spot_ == 100.0 ? 100.01 : 100.0;
        return storeProcess() && run(engines_) && run(settings_) && run(values_);
    }

private:
    static constexpr int optionCount = 100;

    /// The process at today's spot, rates of 5 % and 0.
    bool storeProcess() {
        return !excel_
                    .call(Host::area("A5"), "ztGeneralizedBlackScholesProcess",
                          {"process", "vol", spot_, Host::omitted, 41000, 0.05, 0.0})
                    .isError();
    }

    bool run(const std::vector<Host::PreparedCall>& calls) { return recalculate(excel_, calls); }

    Host::Excel excel_;
    std::vector<Host::PreparedCall> engines_, settings_, values_;
    double spot_ = 100.0;
    bool built_ = false;
};

void moveAnOptionBook(benchmark::State& state) {
    OptionBook book(analyticAndApproximation);
    if (!book.built() || !book.value())
        return state.SkipWithError("the book could not be built");
    for (auto _ : state)
        if (!book.move())
            return state.SkipWithError("a call failed");
}
BENCHMARK(moveAnOptionBook)->Unit(benchmark::kMicrosecond);

bool countOptionBook(CountedParts& parts, const std::string& name, std::span<const EngineOfBook> engines) {
    OptionBook book(engines);
    return book.built() && parts.counted(name + ".value", [&book] { return book.value(); }) &&
           parts.counted(name + ".move", [&book] { return book.move(); });
}

} // namespace

bool countEuropeanOptionBook(CountedParts& parts, const std::string& name) {
    constexpr EngineOfBook analytic[] = {{"AE", true}};
    return countOptionBook(parts, name, analytic);
}

bool countApproximationOptionBook(CountedParts& parts, const std::string& name) {
    constexpr EngineOfBook approximations[] = {{"BAWA", false}, {"BSA", false}};
    return countOptionBook(parts, name, approximations);
}
