// A book of ordinary American options on the finite-difference grid, valued from its cells and moved: 200 options,
// calls and puts in turn, struck from 70 to 130, at volatilities of 15 to 40 % and lives of 3 months to 5 years, on
// six processes at a spot of 100, r 3 % and q 1 %, each with a grid of its own of 50, 100 or 200 time steps. Most of
// its options lie in or near the money and a few far out of it, worth less than a cell of their grid.
//
// `zantor_benchmarks --american-book STEPS [OPTION]` values the book once, option by option, moves every process to a
// spot of 101 and values it again, and writes each option's values of both (as `%a`): for comparing two builds to the
// bit, and for counting instructions under callgrind, in the first valuation, in the move, or in the first valuation
// of the option numbered OPTION (from 0) alone:
//
//     valgrind --tool=callgrind --toggle-collect='*AmericanBook::valueOption*' zantor_benchmarks --american-book 100
//     valgrind --tool=callgrind --toggle-collect='*AmericanBook::move*' zantor_benchmarks --american-book 100
//     valgrind --tool=callgrind --toggle-collect='*AmericanBook::valueCounted*' zantor_benchmarks --american-book 100 7

#include "benchmarks/americanbook.hpp"

#include "benchmarks/countedbooks.hpp"
#include "benchmarks/recalculation.hpp"
#include "host/excel.hpp"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class AmericanBook {
public:
    static constexpr int optionCount = 200;

    explicit AmericanBook(int steps) : excel_(ZANTOR_ADDIN_PATH) {
        excel_.open();
        // A cell is called only while every one before it has answered.
        bool built = true;
        const auto answers = [this, &built](const Host::Value& caller, const std::string& function,
                                            const std::vector<Host::Value>& arguments) {
            built = built && !excel_.call(caller, function, arguments).isError();
        };
        answers(Host::area("A1"), "ztSettingsSetEvaluationDate", {today});
        for (int v = 0; v < volatilityCount; ++v) {
            const std::string market = std::to_string(v);
            answers(Host::Area::cell(v, 1), "ztBlackConstantVol", {"vol" + market, today, "TARGET", volatility(v)});
            for (int moved = 0; moved < 2; ++moved)
                processes_[moved].push_back(excel_.prepare(
                    Host::Area::cell(v, 2), "ztGeneralizedBlackScholesProcess",
                    {"process" + market, "vol" + market, spots[moved], Host::omitted, today, 0.03, 0.01}));
            engines_.push_back(excel_.prepare(Host::Area::cell(v, 3), "ztBinomialPricingEngine",
                                              {"grid" + market, "FDA", "process" + market, steps}));
        }
        for (int l = 0; l < lifeCount; ++l)
            answers(Host::Area::cell(l, 4), "ztAmericanExercise",
                    {"life" + std::to_string(l), today, today + lives[l]});
        built = built && run(processes_[0]) && run(engines_);
        for (int i = 0; i < optionCount; ++i) {
            // The volatility and the life take every pair in turn, and the strikes a step of 2.5 apiece.
            const int pair = i / 2, v = pair % volatilityCount, l = pair / volatilityCount % lifeCount;
            const std::string id = "option" + std::to_string(i), payoff = "payoff" + std::to_string(i);
            answers(Host::Area::cell(i, 5), "ztStrikedTypePayoff",
                    {payoff, "Vanilla", i % 2 == 0 ? "Call" : "Put", 70.0 + 2.5 * (i % 25)});
            answers(Host::Area::cell(i, 6), "ztVanillaOption", {id, payoff, "life" + std::to_string(l)});
            settings_.push_back(excel_.prepare(Host::Area::cell(i, 7), "ztInstrumentSetPricingEngine",
                                               {id, "grid" + std::to_string(v)}));
            values_.push_back(excel_.prepare(Host::Area::cell(i, 8), "ztInstrumentNPV", {id}));
        }
        built_ = built && run(settings_);
    }

    bool built() const { return built_; }

    /// The value cell of option `i` calculated, as a first valuation reaches it after its setter's.
    [[gnu::noinline]] Host::Value valueOption(int i) { return excel_.repeat(values_[i]); }
    /// The same for the one option whose instructions are counted alone.
    [[gnu::noinline]] Host::Value valueCounted(int i) { return valueOption(i); }
    /// Every option's value cell calculated so, in order: false at the first refused.
    bool value() {
        for (int i = 0; i < optionCount; ++i)
            if (valueOption(i).isError())
                return false;
        return true;
    }

    /// Moves the spot of every process between 100 and 101: the processes' cells, the engines' on them, the setters'
    /// and the values'. A refused value fails the move.
    [[gnu::noinline]] bool move() {
        moved_ = !moved_;
        return run(processes_[moved_]) && run(engines_) && run(settings_) && run(values_);
    }

    /// What the value cell of option `i` shows, given what it calculated: its number, or its refusal.
    std::string shown(int i, const Host::Value& value) {
        if (!value.isError()) {
            char text[32];
            std::snprintf(text, sizeof text, "%a", value.number());
            return text;
        }
        return excel_.call(Host::Area::cell(i, 8), "ztInstrumentNPV", {"option" + std::to_string(i)}).message();
    }
    /// The same, with the cell calculated again.
    std::string shown(int i) { return shown(i, excel_.repeat(values_[i])); }

private:
    static constexpr double today = 41000;
    static constexpr int volatilityCount = 6, lifeCount = 6;
    static constexpr int lives[lifeCount] = {91, 182, 365, 730, 1095, 1826};
    static constexpr double spots[2] = {100.0, 101.0};

    static double volatility(int v) { return 0.15 + 0.05 * v; }

    bool run(const std::vector<Host::PreparedCall>& calls) { return recalculate(excel_, calls); }

    Host::Excel excel_;
    /// Each process's cell at the two spots.
    std::vector<Host::PreparedCall> processes_[2];
    std::vector<Host::PreparedCall> engines_, settings_, values_;
    bool moved_ = false;
    bool built_ = false;
};

/// Values the book's cells a first time after its setters, in each round on a book built anew. The last round's book
/// is closed before the next is built, as only one Excel stands at a time, and both lie outside the time; the last
/// book closes after the timer has stopped.
void valueAnAmericanBook(benchmark::State& state) {
    std::optional<AmericanBook> book;
    for (auto _ : state) {
        state.PauseTiming();
        book.reset();
        book.emplace(int(state.range(0)));
        if (!book->built())
            return state.SkipWithError("the book could not be built");
        state.ResumeTiming();
        if (!book->value())
            return state.SkipWithError("an option was refused");
    }
}
BENCHMARK(valueAnAmericanBook)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void moveAnAmericanBook(benchmark::State& state) {
    AmericanBook book(int(state.range(0)));
    if (!book.built())
        return state.SkipWithError("the book could not be built");
    for (auto _ : state)
        if (!book.move())
            return state.SkipWithError("an option was refused");
}
BENCHMARK(moveAnAmericanBook)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

void printAmericanBookValues(std::FILE* out, int steps, int counted) {
    AmericanBook book(steps);
    if (!book.built()) {
        std::fprintf(out, "the book could not be built\n");
        return;
    }
    std::vector<std::string> first;
    for (int i = 0; i < AmericanBook::optionCount; ++i)
        first.push_back(book.shown(i, i == counted ? book.valueCounted(i) : book.valueOption(i)));
    book.move();
    for (int i = 0; i < AmericanBook::optionCount; ++i)
        std::fprintf(out, "%d %s %s\n", i, first[i].c_str(), book.shown(i).c_str());
}

bool countAmericanBook(CountedParts& parts, const std::string& name, int steps) {
    AmericanBook book(steps);
    return book.built() && parts.counted(name + ".value", [&book] { return book.value(); }) &&
           parts.counted(name + ".move", [&book] { return book.move(); });
}
