/*
 * Times random numbers, from single draws to Sobol points, and then a market model simulation that
 * consumes them. The standard library's twister gives the yardstick for the library's own uniform
 * draw. The simulation joins a model of twenty forward rates, a composite of two products and an
 * evolver in one accounting engine, built once outside the timed loop.
 */
#include "zt/math/randomnumbers/mersennetwister.hpp"
#include "zt/math/randomnumbers/sobolrsg.hpp"
#include "zt/models/marketmodels/accountingengine.hpp"
#include "zt/models/marketmodels/evolvers/forwardrateevolver.hpp"
#include "zt/models/marketmodels/models/pseudorootfacade.hpp"
#include "zt/models/marketmodels/mtbrowniangenerator.hpp"
#include "zt/models/marketmodels/products/compositeproduct.hpp"
#include "zt/models/marketmodels/products/multistepratchet.hpp"
#include "zt/models/marketmodels/products/onestepproducts.hpp"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <cmath>

using namespace Zantor;

namespace {

void standardTwisterDraw(benchmark::State& state) {
    std::mt19937 twister(42);
    for (auto _ : state)
        benchmark::DoNotOptimize(twister());
}
BENCHMARK(standardTwisterDraw);

void uniformDraw(benchmark::State& state) {
    MersenneTwisterUniformRng rng(42);
    for (auto _ : state)
        benchmark::DoNotOptimize(rng.nextReal());
    state.SetLabel("target: 1.3 x standardTwisterDraw");
}
BENCHMARK(uniformDraw);

void millionSobolPoints(benchmark::State& state) {
    for (auto _ : state) {
        // A new generator in each round walks the same points from the start; its construction is
        // part of the time.
        SobolRsg sobol(32);
        for (int i = 0; i < 1'000'000; ++i)
            benchmark::DoNotOptimize(sobol.nextSequence().value.data());
    }
    state.SetLabel("target: 150 ms");
}
BENCHMARK(millionSobolPoints)->Unit(benchmark::kMillisecond);

/// Volatilities of 20 % on three factors, with half a year to each fixing from the one before.
boost::shared_ptr<MarketModel> threeFactorModel(const std::vector<Time>& rateTimes) {
    // Each rate spans two neighbouring times, so 21 times give 20 rates; `rateTimes` must not be
    // empty, or the unsigned subtraction wraps.
    const Size rates = rateTimes.size() - 1;
    const Real deviation = 0.2 * std::sqrt(0.5);
    std::vector<Matrix> roots(rates, Matrix(rates, 3));
    for (Size step = 0; step < rates; ++step) {
        // Rate i is still alive up to step i, so step 3 loads rates 3 to 19 and leaves out those
        // already fixed.
        for (Size i = step; i < rates; ++i) {
            // The squares of the three loadings add up to deviation² whatever the angle, so the
            // angle changes the correlation between rates and not their volatility. Rate 0 has
            // angle 0 and loads on the first factor alone.
            const Real angle = 0.05 * static_cast<Real>(i);
            roots[step][i][0] = deviation * std::cos(angle);
            roots[step][i][1] = deviation * std::sin(angle) * std::cos(angle);
            roots[step][i][2] = deviation * std::sin(angle) * std::sin(angle);
        }
    }
    return boost::make_shared<PseudoRootFacade>(roots, rateTimes, std::vector<Rate>(rates, 0.04),
                                                std::vector<Spread>(rates, 0.01));
}

void hundredThousandPathsOfTwentyRates(benchmark::State& state) {
    std::vector<Time> rateTimes;
    for (int i = 1; i <= 21; ++i)
        rateTimes.push_back(0.5 * i);
    // Each rate is paid at the end of its period: the one fixed at 0.5 pays at 1.0, the last,
    // fixed at 10.0, at 10.5.
    const std::vector<Time> paymentTimes(rateTimes.begin() + 1, rateTimes.end());
    const auto model = threeFactorModel(rateTimes);
    const std::vector<Time>& taus = model->evolution().rateTaus();

    MultiProductComposite product;
    product.add(OneStepForwards(rateTimes, taus, paymentTimes, model->initialRates()));
    product.add(MultiStepRatchet(rateTimes, taus, paymentTimes, {1.0, 1.0, 0.0, 0.0, 0.03, true}));
    // Must follow the last `add` and come before the product is asked for its numeraires or handed
    // to the engine.
    product.finalize();
    AccountingEngine engine(
        boost::make_shared<LogNormalFwdRatePc>(model, MTBrownianGeneratorFactory(42), product.suggestedNumeraires()),
        product, 0.66);

    for (auto _ : state) {
        // Fresh statistics in each round, so that the mean covers that round's 100,000 paths
        // alone.
        SequenceStatisticsInc stats;
        engine.multiplePathValues(stats, 100'000);
        benchmark::DoNotOptimize(stats.mean());
    }
    state.SetLabel("target: 2000 ms");
}
BENCHMARK(hundredThousandPathsOfTwentyRates)->Unit(benchmark::kMillisecond);

} // namespace
