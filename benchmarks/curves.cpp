#include "benchmarks/bookvalues.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/experimental/risk/sensitivityanalysis.hpp"
#include "zt/indexes/ibor/euribor.hpp"
#include "zt/instruments/makevanillaswap.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/credit/cdshelpers.hpp"
#include "zt/termstructures/credit/piecewisedefaultcurve.hpp"
#include "zt/termstructures/yield/moneymarkethelpers.hpp"
#include "zt/termstructures/yield/piecewiseyieldcurve.hpp"
#include "zt/termstructures/yield/swaphelpers.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"
#include "zt/time/daycounters/thirty360.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using namespace Zantor;

constexpr Integer bookSize = 1000;
constexpr Integer largeBookSize = 10000;

/// A log-linear discount curve on 8 deposits and 22 swaps out to 30 years.
class EuroMarket {
public:
    EuroMarket() {
        Settings::instance().evaluationDate() = Date(13, March, 2014);
        PiecewiseYieldCurve::Helpers helpers;
        for (Integer weeks : {1, 2})
            helpers.push_back(boost::make_shared<DepositRateHelper>(newQuote(weeks / 52.0), Euribor(weeks * Weeks)));
        for (Integer months : {1, 2, 3, 6, 9, 12})
            helpers.push_back(boost::make_shared<DepositRateHelper>(newQuote(months / 12.0), Euribor(months * Months)));
        for (Integer years : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 25, 30})
            helpers.push_back(swapHelper(years));
        curve = Handle<YieldTermStructure>(boost::make_shared<PiecewiseYieldCurve>(
            YieldCurveTraits::Discount, LogLinear(), 0, TARGET(), helpers, Actual365Fixed()));
    }

    /// `size` swaps of 1 to `longest` years, the i-th starting `daysApart` × i business days after spot.
    std::vector<boost::shared_ptr<Instrument>> book(Integer daysApart = 0, Integer longest = 30,
                                                    Integer size = bookSize) const {
        const auto index = boost::make_shared<Euribor6M>(curve);
        const Date spot = index->valueDate(evaluationDate());
        std::vector<boost::shared_ptr<Instrument>> swaps;
        for (Integer i = 0; i < size; ++i) {
            const Date start = TARGET().advance(spot, daysApart * i, Days);
            swaps.push_back(boost::shared_ptr<VanillaSwap>(
                MakeVanillaSwap((1 + i % longest) * Years, index, 0.02).withEffectiveDate(start)));
        }
        return swaps;
    }

    std::vector<Handle<SimpleQuote>> quotes;
    Handle<YieldTermStructure> curve;

private:
    Handle<Quote> newQuote(Time maturity) {
        quotes.emplace_back(boost::make_shared<SimpleQuote>(0.028 - 0.025 * std::exp(-maturity / 8.0)));
        return Handle<Quote>(quotes.back().currentLink());
    }

    boost::shared_ptr<RateHelper> swapHelper(Integer years) {
        const SwapConventions conventions{years * Years, TARGET(), Annual, ModifiedFollowing,
                                          Thirty360(Thirty360::BondBasis)};
        return boost::make_shared<SwapRateHelper>(newQuote(years), conventions, Euribor6M());
    }

    SavedSettings saved_;
};

/// Moves a quote up and down by a basis point in turn.
class Ticker {
public:
    explicit Ticker(SimpleQuote& quote) : quote_(quote) {}

    void tick() { quote_.setValue(quote_.value() + (step_ = -step_)); }

private:
    SimpleQuote& quote_;
    Real step_ = basisPoint;
};

/// The argument is the position of the quote that moves; every node from there on moves with it.
void refitYieldCurve(benchmark::State& state) {
    const EuroMarket market;
    Ticker ticker(*market.quotes.at(state.range(0)));
    for (auto _ : state) {
        ticker.tick();
        benchmark::DoNotOptimize(market.curve->discount(10.0));
    }
    state.SetLabel("target: 1 ms");
}
BENCHMARK(refitYieldCurve)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);

using Book = std::vector<boost::shared_ptr<Instrument>>;

/// The least that repricing a book after a move of the curve must do, over plain arrays: an exponential for each
/// distinct date whose discount factor the repricing needs, and a multiply-add for each flow.
class FloorOfBook {
public:
    /// The dates are read from the book's flows: each payment date, the two ends of each Ibor coupon's forecast, and
    /// each leg's start and end, whose discount factors a swap reports. A move of the curve leaves them as they are.
    FloorOfBook(const Book& book, const YieldTermStructure& curve) {
        std::vector<Date> dates;
        std::vector<Date> paymentDates;
        for (const auto& instrument : book) {
            const auto& swap = dynamic_cast<const Swap&>(*instrument);
            dates.push_back(swap.startDate());
            dates.push_back(swap.maturityDate());
            for (Size j : {0, 1})
                for (const auto& flow : swap.leg(j)) {
                    paymentDates.push_back(flow->date());
                    if (const auto* coupon = dynamic_cast<const IborCoupon*>(flow.get())) {
                        dates.push_back(coupon->fixingValueDate());
                        dates.push_back(coupon->fixingEndDate());
                    }
                }
        }
        dates.insert(dates.end(), paymentDates.begin(), paymentDates.end());
        std::ranges::sort(dates);
        dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
        for (const Date& date : dates)
            times_.push_back(curve.timeFromReference(date));
        for (const Date& date : paymentDates) {
            dateOfFlow_.push_back(std::ranges::lower_bound(dates, date) - dates.begin());
            weights_.push_back(1.0 + 1.0e-3 * static_cast<Real>(weights_.size() % 97));
        }
        discounts_.resize(times_.size());
    }

    Size dates() const { return times_.size(); }
    Size flows() const { return weights_.size(); }

    /// The book's worth on a curve of flat rate `rate`.
    Real value(Rate rate) {
        for (Size k = 0; k < times_.size(); ++k)
            discounts_[k] = std::exp(-rate * times_[k]);
        Real sum = 0.0;
        for (Size i = 0; i < weights_.size(); ++i)
            sum += weights_[i] * discounts_[dateOfFlow_[i]];
        return sum;
    }

private:
    std::vector<Time> times_;
    std::vector<DiscountFactor> discounts_;
    std::vector<Real> weights_;
    std::vector<Size> dateOfFlow_;
};

/// Moves the first deposit, and with it every node, between two levels a basis point apart, so that every round does
/// the same work, and reprices the book. The time includes telling the swaps of the move, but not the refit. The
/// counter "ratio" compares the repricing, without the notification, with the book's floor, timed in turn with it, and
/// "notificationRatio" the notification with the same floor; "notification" and "floor" are the milliseconds of each
/// per round.
void repriceAfterEachMove(benchmark::State& state, const EuroMarket& market, const Book& book) {
    using Clock = std::chrono::steady_clock;
    FloorOfBook floor(book, *market.curve);
    Ticker ticker(*market.quotes.front());
    Clock::duration notification{};
    Clock::duration repricing{};
    Clock::duration floorTime{};
    Real rate = 0.03;
    for (auto _ : state) {
        const auto moved = Clock::now();
        ticker.tick();
        notification += Clock::now() - moved;
        state.PauseTiming();
        benchmark::DoNotOptimize(market.curve->discount(10.0));
        rate = 0.06 - rate;
        const auto paused = Clock::now();
        benchmark::DoNotOptimize(floor.value(rate));
        floorTime += Clock::now() - paused;
        state.ResumeTiming();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(aggregateNPV(book, {}));
        repricing += Clock::now() - start;
    }
    const auto perRound = [&state](Clock::duration total) {
        return benchmark::Counter(std::chrono::duration<double, std::milli>(total).count(),
                                  benchmark::Counter::kAvgIterations);
    };
    state.counters["ratio"] = std::chrono::duration<double>(repricing) / floorTime;
    state.counters["notificationRatio"] = std::chrono::duration<double>(notification) / floorTime;
    state.counters["notification"] = perRound(notification);
    state.counters["floor"] = perRound(floorTime);
    state.counters["dates"] = static_cast<double>(floor.dates());
    state.counters["flows"] = static_cast<double>(floor.flows());
}

/// The argument is the number of swaps: 1,000, or a desk's 10,000, whose records outgrow the processor's caches.
void repriceSwapBook(benchmark::State& state) {
    const EuroMarket market;
    repriceAfterEachMove(state, market, market.book(0, 30, static_cast<Integer>(state.range(0))));
    state.SetLabel(
        state.range(0) == bookSize
            ? "target: 10 ms, a ratio of at most 10 to floorOfSwapBook, and a notificationRatio of at most 1.5"
            : "target: at most 1.5 times the time per swap of 1,000");
}
BENCHMARK(repriceSwapBook)->Arg(bookSize)->Arg(largeBookSize)->Unit(benchmark::kMillisecond);

void floorOfSwapBook(benchmark::State& state) {
    const EuroMarket market;
    FloorOfBook floor(market.book(), *market.curve);
    Real rate = 0.03;
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.value(rate = 0.06 - rate));
}
BENCHMARK(floorOfSwapBook)->Unit(benchmark::kMillisecond);

/// Swaps that start on 1,000 different days, so that they share few payment dates and few discount factors. They end
/// before the curve does.
Book spreadSwapBook(const EuroMarket& market) {
    return market.book(1, 26);
}

void repriceSpreadSwapBook(benchmark::State& state) {
    const EuroMarket market;
    repriceAfterEachMove(state, market, spreadSwapBook(market));
    state.SetLabel("target: a ratio of at most 10 to floorOfSpreadSwapBook");
}
BENCHMARK(repriceSpreadSwapBook)->Unit(benchmark::kMillisecond);

void floorOfSpreadSwapBook(benchmark::State& state) {
    const EuroMarket market;
    FloorOfBook floor(spreadSwapBook(market), *market.curve);
    Real rate = 0.03;
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.value(rate = 0.06 - rate));
}
BENCHMARK(floorOfSpreadSwapBook)->Unit(benchmark::kMillisecond);

/// Every figure of each swap of the book, and the book's sum, exactly.
void printBook(std::FILE* out, const char* name, const Book& book) {
    for (Size i = 0; i < book.size(); ++i) {
        const auto& swap = dynamic_cast<const VanillaSwap&>(*book[i]);
        std::fprintf(out, "%s %zu %a %a %a %a\n", name, i, swap.NPV(), swap.legNPV(0), swap.legNPV(1), swap.fairRate());
    }
    std::fprintf(out, "%s sum %a\n", name, aggregateNPV(book, {}));
}

/// What a centered bucketed analysis of the book cannot do without: each quote moved up and down by a basis point in
/// turn, the curve refitted and the book repriced each time, and the quote put back.
void refitAndRepriceEachMove(const EuroMarket& market, const Book& book) {
    for (const auto& quote : market.quotes) {
        const Real level = quote->value();
        for (Real move : {basisPoint, -basisPoint}) {
            quote->setValue(level + move);
            benchmark::DoNotOptimize(aggregateNPV(book, {}));
        }
        quote->setValue(level);
    }
}

/// The counter "ratio" compares the analysis with `refitAndRepriceEachMove`, timed in turn with it.
void bucketedRiskOfSwapBook(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const EuroMarket market;
    const auto book = market.book();
    Clock::duration analysis{};
    Clock::duration byHand{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(bucketAnalysis({market.quotes}, book, {}, basisPoint, Centered));
        analysis += Clock::now() - start;
        state.PauseTiming();
        const auto paused = Clock::now();
        refitAndRepriceEachMove(market, book);
        byHand += Clock::now() - paused;
        state.ResumeTiming();
    }
    state.counters["ratio"] = std::chrono::duration<double>(analysis) / byHand;
    state.SetLabel("target: 1 s, and a ratio of at most 1.5 to the refits and repricings that it needs");
}
BENCHMARK(bucketedRiskOfSwapBook)->Unit(benchmark::kMillisecond);

void refitDefaultCurve(benchmark::State& state) {
    const EuroMarket market;
    const auto front = boost::make_shared<SimpleQuote>(0.005);
    PiecewiseDefaultCurve::Helpers helpers;
    for (Integer years : {1, 2, 3, 4, 5, 7, 10, 15, 20, 25}) {
        const Handle<Quote> spread = years == 1 ? Handle<Quote>(front) : makeQuoteHandle(0.015 - 0.01 / years);
        helpers.push_back(boost::make_shared<SpreadCdsHelper>(
            spread, CdsHelperTerms{years * Years, 1, TARGET(), Quarterly, Following, DateGeneration::TwentiethIMM,
                                   Actual360(), 0.4, market.curve}));
    }
    const PiecewiseDefaultCurve curve(evaluationDate(), helpers, Actual365Fixed());
    Ticker ticker(*front);
    for (auto _ : state) {
        ticker.tick();
        benchmark::DoNotOptimize(curve.survivalProbability(10.0));
    }
    state.SetLabel("target: 5 ms");
}
BENCHMARK(refitDefaultCurve)->Unit(benchmark::kMillisecond);

} // namespace

void printSwapBookValues(std::FILE* out) {
    const EuroMarket market;
    const Book books[] = {market.book(), spreadSwapBook(market)};
    const char* names[] = {"spot", "spread"};
    // A short deposit, a swap in the middle and the longest swap; each move shifts one or two of them.
    struct Move {
        Size quote;
        Real shift;
    };
    const std::vector<Move> moves[] = {{{0, basisPoint}},
                                       {{15, -3 * basisPoint}},
                                       {{29, 2 * basisPoint}},
                                       {{0, -5 * basisPoint}, {15, 4 * basisPoint}},
                                       {{0, 4 * basisPoint}, {29, -7 * basisPoint}}};
    for (Size round = 0; round <= std::size(moves); ++round) {
        if (round > 0)
            for (const Move& move : moves[round - 1]) {
                SimpleQuote& quote = *market.quotes.at(move.quote);
                quote.setValue(quote.value() + move.shift);
            }
        std::fprintf(out, "move %zu\n", round);
        for (Size b = 0; b < std::size(books); ++b)
            printBook(out, names[b], books[b]);
    }
}

void repriceSwapBookRounds(bool spread, int rounds, int swaps) {
    const EuroMarket market;
    const Book book = spread ? spreadSwapBook(market) : market.book(0, 30, swaps);
    Ticker ticker(*market.quotes.front());
    benchmark::DoNotOptimize(aggregateNPV(book, {}));
    for (int i = 0; i < rounds; ++i) {
        ticker.tick();
        benchmark::DoNotOptimize(market.curve->discount(10.0));
        benchmark::DoNotOptimize(aggregateNPV(book, {}));
    }
}
