/*
 * Times three calibrations of a market model to swaptions and caplets, on one invented market of
 * twenty rates. `twentyRates` builds the market, each benchmark hands it to its own kind of
 * calibration, and `measure` runs that with the same arguments and tolerance for all three. Market
 * and calibration are built outside the time, so the iterations calibrate one object over and
 * over.
 */
#include "zt/models/marketmodels/calibration/alphaformcalibration.hpp"
#include "zt/models/marketmodels/calibration/maxhomogeneitycalibration.hpp"
#include "zt/models/marketmodels/calibration/originalcalibration.hpp"
#include "zt/models/marketmodels/correlations/cotswapfromfwdcorrelation.hpp"
#include "zt/models/marketmodels/correlations/forwardcorrelations.hpp"
#include "zt/models/marketmodels/curvestates.hpp"
#include "zt/models/marketmodels/models/piecewiseconstantvariance.hpp"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

using namespace Zantor;

namespace {

constexpr Size rates = 20;

/// Half-yearly rates, with each caplet 35 % more volatile than the swaption of its expiry: all kinds can meet that.
/// The curve rises, since on a flat one the first pass is exact.
CTSMMCapletCalibration::Market twentyRates() {
    // One more time than there are rates, since each rate needs its end: the first runs from 0.5
    // to 1.0, the twentieth from 10.0 to 10.5.
    std::vector<Time> rateTimes = {0.5};
    std::vector<Rate> forwardRates;
    for (Size i = 0; i < rates; ++i) {
        forwardRates.push_back(0.04 + 0.0004 * static_cast<Real>(i));
        rateTimes.push_back(rateTimes.back() + 0.5);
    }
    const auto state = boost::make_shared<LMMCurveState>(rateTimes);
    // The forwards must be set before the swap correlation below is derived from this state.
    state->setOnForwardRates(forwardRates);
    const ExponentialForwardCorrelation forwards(rateTimes, 0.5, 0.2, 1.0);

    CTSMMCapletCalibration::Market market;
    market.evolution = EvolutionDescription(rateTimes);
    market.correlation = boost::make_shared<CotSwapFromFwdCorrelation>(forwards, *state, 0.0);
    market.curveState = state;
    for (Size i = 0; i < rates; ++i) {
        // With t the time left to the reset, the volatility is 0.12 t exp(-t) + 0.16: 16 % at the
        // reset itself, with a hump of about 20.4 % one year before it.
        const auto variance = boost::make_shared<PiecewiseConstantAbcdVariance>(0.0, 0.12, 1.0, 0.16, i, rateTimes);
        market.displacedSwapVariances.push_back(variance);
        // The last swap spans a single period, so its swaption and caplet are the same option and
        // must keep the same volatility: the factor is 1.35 for i = 0 to 18 and 1.0 for i = 19.
        market.capletVols.push_back(variance->totalVolatility(i) * (i + 1 < rates ? 1.35 : 1.0));
    }
    return market;
}

void measure(benchmark::State& state, CTSMMCapletCalibration&& calibration) {
    for (auto _ : state)
        if (!calibration.calibrate(3, 20, 1e-4) || calibration.capletRmsError() > 1e-4)
            state.SkipWithError("the caplets were not met");
    state.SetLabel("target: 500 ms");
}

void originalCapletCalibration(benchmark::State& state) {
    measure(state, CTSMMCapletOriginalCalibration(twentyRates(), std::vector(rates, 0.0), true, true));
}
BENCHMARK(originalCapletCalibration)->Unit(benchmark::kMillisecond);

void alphaFormCapletCalibration(benchmark::State& state) {
    measure(state, CTSMMCapletAlphaFormCalibration(twentyRates(), std::vector(rates, 0.0), std::vector(rates, 1.0),
                                                   std::vector(rates, -1.0), true));
}
BENCHMARK(alphaFormCapletCalibration)->Unit(benchmark::kMillisecond);

void maxHomogeneityCapletCalibration(benchmark::State& state) {
    measure(state, CTSMMCapletMaxHomogeneityCalibration(twentyRates(), 1.0));
}
BENCHMARK(maxHomogeneityCapletCalibration)->Unit(benchmark::kMillisecond);

} // namespace
