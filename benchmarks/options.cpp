#include "benchmarks/flatmarket.hpp"
#include "host/excel.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/pricingengines/vanilla/baroneadesiwhaleyengine.hpp"
#include "zt/pricingengines/vanilla/binomialengine.hpp"
#include "zt/pricingengines/vanilla/fdvanillaengine.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/yield/interpolatedyieldcurve.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using namespace Zantor;
using boost::make_shared;

template <class Formula>
void priceCalls(benchmark::State& state, Formula formula) {
    Real strike = 105.0, forward = 100.0, stdDev = 0.2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&strike);
        benchmark::DoNotOptimize(&forward);
        benchmark::DoNotOptimize(&stdDev);
        benchmark::DoNotOptimize(formula(strike, forward, stdDev));
    }
}

void BlackFormulaYardstick(benchmark::State& state) {
    priceCalls(state, [](Real strike, Real forward, Real stdDev) {
        const Real d1 = std::log(forward / strike) / stdDev + 0.5 * stdDev;
        constexpr Real scale = -std::numbers::sqrt2 / 2.0;
        return 0.5 * (forward * std::erfc(scale * d1) - strike * std::erfc(scale * (d1 - stdDev)));
    });
    state.SetLabel("one log and two erfc");
}
BENCHMARK(BlackFormulaYardstick);

void BlackFormula(benchmark::State& state) {
    priceCalls(state, [](Real strike, Real forward, Real stdDev) {
        return blackFormula(Option::Call, strike, forward, stdDev);
    });
    state.SetLabel("target: 1.5 times the yardstick");
}
BENCHMARK(BlackFormula);

void BlackFormulaFromCell(benchmark::State& state) {
    Host::Excel excel(ZANTOR_ADDIN_PATH);
    excel.open();
    auto call = excel.prepare(Host::area("A1"), "ztBlackFormula", {"Call", 105.0, 100.0, 0.2, 0.95});
    for (auto _ : state)
        excel.repeat(call);
    state.SetLabel("target: 3 us");
}
BENCHMARK(BlackFormulaFromCell);

boost::shared_ptr<GeneralizedBlackScholesProcess> flatProcess() {
    return flatBlackScholesProcess(100.0, 0.05, 0.0, 0.2);
}

/// Prices an American option, built once, by setting the engine on it and taking its NPV in each round: a put at 100
/// over a year unless told otherwise.
void priceAmerican(benchmark::State& state, const boost::shared_ptr<PricingEngine>& engine,
                   Option::Type type = Option::Put, Real strike = 100.0, int days = 365) {
    VanillaOption option(make_shared<PlainVanillaPayoff>(type, strike),
                         make_shared<AmericanExercise>(evaluationDate(), evaluationDate() + days));
    for (auto _ : state) {
        option.setPricingEngine(engine);
        benchmark::DoNotOptimize(option.NPV());
    }
}

void AmericanPutOnTree(benchmark::State& state) {
    priceAmerican(state, make_shared<BinomialVanillaEngine>(BinomialTree::CoxRossRubinstein, flatProcess(), 801));
    state.SetLabel("target: 2 ms");
}
BENCHMARK(AmericanPutOnTree)->Unit(benchmark::kMillisecond);

void AmericanPutOnGrid(benchmark::State& state) {
    priceAmerican(state, make_shared<FDAmericanEngine>(flatProcess(), 800, 799));
    state.SetLabel("target: 10 ms");
}
BENCHMARK(AmericanPutOnGrid)->Unit(benchmark::kMillisecond);

void AmericanPutOnTheQuadraticApproximation(benchmark::State& state) {
    priceAmerican(state, make_shared<BaroneAdesiWhaleyApproximationEngine>(flatProcess()));
    state.SetLabel("target: 5 us");
}
BENCHMARK(AmericanPutOnTheQuadraticApproximation)->Unit(benchmark::kMicrosecond);

/// A call at 50 on a spot of 100, at 15 %, r -2 % and q -1 % over five years, lies past the band of spots where
/// exercising pays: the approximation seeks the best single date of exercising early.
void AmericanCallPastTheBandOfExercise(benchmark::State& state) {
    priceAmerican(state,
                  make_shared<BaroneAdesiWhaleyApproximationEngine>(flatBlackScholesProcess(100.0, -0.02, -0.01, 0.15)),
                  Option::Call, 50.0, 1825);
    state.SetLabel("target: 1 ms");
}
BENCHMARK(AmericanCallPastTheBandOfExercise)->Unit(benchmark::kMicrosecond);

/// A ten-year put at 80 at 10 % and r 7 %, worth less than twice the resolution of a grid of 50 steps, on cells over
/// which the drift outweighs the diffusion (a Péclet number of 0.36): the grid checks what early exercise adds
/// against a tree of four times its steps.
void AmericanPutWorthLittleOnACoarseGrid(benchmark::State& state) {
    priceAmerican(state,
                  make_shared<FDAmericanEngine>(flatBlackScholesProcess(100.0, 0.07, 0.0, 0.1), Size(state.range(0))),
                  Option::Put, 80.0, 3652);
    state.SetLabel("the grid and its check on a tree");
}
BENCHMARK(AmericanPutWorthLittleOnACoarseGrid)->Arg(50)->Unit(benchmark::kMicrosecond);

/// Forward rates that rise from 3 % by 1 % a quarter, on which each step of the grid takes the rates over it.
void AmericanPutOnGridOnARisingCurve(benchmark::State& state) {
    const Date today = evaluationDate();
    const auto flat = flatProcess();
    const Handle<YieldTermStructure> rising(boost::make_shared<InterpolatedForwardCurve>(
        std::vector<Date>{today, today + 91, today + 182, today + 273, today + 365},
        std::vector<Rate>{0.03, 0.03, 0.04, 0.05, 0.06}, Actual365Fixed()));
    priceAmerican(state, make_shared<FDAmericanEngine>(
                             make_shared<GeneralizedBlackScholesProcess>(flat->stateVariable(), flat->dividendYield(),
                                                                         rising, flat->blackVolatility()),
                             800, 799));
    state.SetLabel("each step rebuilds its operator: some five times the flat curve's time");
}
BENCHMARK(AmericanPutOnGridOnARisingCurve)->Unit(benchmark::kMillisecond);

} // namespace
