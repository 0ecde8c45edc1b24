/*
 * Times the rate of one CMS coupon whose pricer integrates numerically, for three yield-curve
 * models and two swap lengths. Coupon, index and pricer are built once; each iteration moves the
 * quote under the flat curve and asks for the rate again.
 */
#include "zt/cashflows/cmscoupon.hpp"
#include "zt/cashflows/conundrumpricer.hpp"
#include "zt/indexes/namedswapindex.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/settings.hpp"
#include "zt/termstructures/volatility/swaption/swaptionconstantvol.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/calendars/markets.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <benchmark/benchmark.h>

using namespace Zantor;
using boost::make_shared;

namespace {

/// A coupon in five years on a swap rate of `range(1)` years, under the yield-curve model `range(0)`, after a move of
/// the curve.
void numericCmsCoupon(benchmark::State& state) {
    const SavedSettings saved;
    const Date today(13, March, 2014);
    Settings::instance().evaluationDate() = today;
    // Kept apart from the curve, which refers to it through a handle, so that the loop can move
    // the curve without rebuilding anything.
    const auto yield = make_shared<SimpleQuote>(0.04);
    const Handle<YieldTermStructure> curve(make_shared<FlatForward>(today, Handle<Quote>(yield), Actual365Fixed()));
    const Handle<SwaptionVolatilityStructure> volatility(
        make_shared<ConstantSwaptionVolatility>(0, TARGET(), Following, makeQuoteHandle(0.2), Actual365Fixed()));

    const Date start = today + 5 * Years;
    CmsCoupon coupon({start + 3 * Months, 1.0, start, start + 3 * Months},
                     makeSwapIndex(SwapIndexFamily::EuriborSwapIsdaFixA, state.range(1) * Years, curve, curve));
    // The benchmark's arguments are plain integers, so the enumerator registered below is cast
    // back here.
    const auto model = static_cast<GFunctionFactory::YieldCurveModel>(state.range(0));
    coupon.setPricer(make_shared<NumericHaganPricer>(volatility, model, makeQuoteHandle(0.03)));
    for (auto _ : state) {
        // Swings between two levels, 0.04 to 0.0401 and back, so that each iteration prices on a
        // changed curve and the level does not drift with the number of iterations.
        yield->setValue(0.0801 - yield->value());
        benchmark::DoNotOptimize(coupon.rate());
    }
    state.SetLabel("target: 500 us");
}
BENCHMARK(numericCmsCoupon)
    ->ArgsProduct({{GFunctionFactory::Standard, GFunctionFactory::ExactYield, GFunctionFactory::NonParallelShifts},
                   {10, 30}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
