#include "tests/support/blackscholes.hpp"
#include "tests/support/closedforms.hpp"
#include "zt/pricingengines/americanpayoff.hpp"
#include "zt/pricingengines/asian/geometricaverageengines.hpp"
#include "zt/pricingengines/barrier/analyticbarrierengine.hpp"
#include "zt/pricingengines/basket/stulzengine.hpp"
#include "zt/pricingengines/cliquet/analyticcliquetengines.hpp"
#include "zt/pricingengines/vanilla/analyticdigitalamericanengine.hpp"
#include "zt/pricingengines/vanilla/analyticdividendeuropeanengine.hpp"
#include "zt/pricingengines/vanilla/analyticeuropeanengine.hpp"
#include "zt/pricingengines/vanilla/baroneadesiwhaleyengine.hpp"
#include "zt/pricingengines/vanilla/bjerksundstenslandengine.hpp"
#include "zt/pricingengines/vanilla/integralengine.hpp"

#include <cmath>
#include <limits>
#include <sstream>
#include <tuple>

namespace {

using namespace Zantor;
using namespace Testing;
using boost::make_shared;

constexpr Option::Type Call = Option::Call, Put = Option::Put;

/// The market to `t` of constant rates and volatility.
ExpiryMarket constantMarket(Real spot, Rate r, Rate q, Volatility vol, double t) {
    return {.spot = spot,
            .riskFreeDiscount = std::exp(-r * t),
            .dividendDiscount = std::exp(-q * t),
            .variance = vol * vol * t};
}

template <class Price>
Real slope(Price price, FlatMarket market, Real FlatMarket::*input) {
    FlatMarket up = market, down = market;
    up.*input += 1e-5;
    down.*input -= 1e-5;
    return (price(up) - price(down)) / 2e-5;
}

/// Compares delta, gamma and rho of the option that `build` makes on a market with central differences.
template <class Build>
void expectSpotAndRateGreeks(Build build, const FlatMarket& market) {
    const auto value = [&](const FlatMarket& m) { return build(m).NPV(); };
    const auto delta = [&](const FlatMarket& m) { return build(m).delta(); };
    const auto option = build(market);
    EXPECT_NEAR(option.delta(), slope(value, market, &FlatMarket::spot), 1e-7);
    EXPECT_NEAR(option.gamma(), slope(delta, market, &FlatMarket::spot), 1e-7);
    EXPECT_NEAR(option.rho(), slope(value, market, &FlatMarket::r), 1e-5);
}

template <class Build>
void expectAllGreeks(Build build, const FlatMarket& market) {
    expectSpotAndRateGreeks(build, market);
    const auto value = [&](const FlatMarket& m) { return build(m).NPV(); };
    EXPECT_NEAR(build(market).vega(), slope(value, market, &FlatMarket::vol), 1e-5);
    EXPECT_NEAR(build(market).dividendRho(), slope(value, market, &FlatMarket::q), 1e-5);
}

class AnalyticEngines : public BlackScholesTest {
protected:
    Real europeanValue(Option::Type type, Real strike, const FlatMarket& market, int days = 360) const {
        return with<AnalyticEuropeanEngine>(VanillaOption(plain(type, strike), european(days)), market).NPV();
    }

    VanillaOption oneTouch(const PayoffPointer& payoff, const FlatMarket& market, int days, bool atExpiry) const {
        return with<AnalyticDigitalAmericanEngine>(VanillaOption(payoff, american(days, atExpiry)), market);
    }

    Real barrier(Barrier::Type kind, Real level, Real rebate, Option::Type type, Real strike, const FlatMarket& market,
                 int days = 180) const {
        return with<AnalyticBarrierEngine>(BarrierOption(kind, level, rebate, plain(type, strike), european(days)),
                                           market)
            .NPV();
    }

    /// The value of an American option on `Engine`, its times on Actual/365 as the test support's closed forms and
    /// trees read them.
    template <class Engine>
    Real onActual365(Option::Type type, Real strike, Real spot, Rate r, Rate q, Volatility vol, int days) const {
        const Handle<YieldTermStructure> rate(make_shared<FlatForward>(today, r, Actual365Fixed())),
            yield(make_shared<FlatForward>(today, q, Actual365Fixed()));
        const Handle<BlackVolTermStructure> volatility(
            make_shared<BlackConstantVol>(today, NullCalendar(), vol, Actual365Fixed()));
        VanillaOption option(plain(type, strike), american(days));
        option.setPricingEngine(make_shared<Engine>(
            make_shared<GeneralizedBlackScholesProcess>(makeQuoteHandle(spot), yield, rate, volatility)));
        return option.NPV();
    }

    template <class Engine>
    VanillaOption approximated(Option::Type type, Real strike, const FlatMarket& market, int days = 360) const {
        return with<Engine>(VanillaOption(plain(type, strike), american(days)), market);
    }

    /// Runs an engine that no instrument calls.
    template <class Results, class Arguments>
    static Results run(PricingEngine&& engine, const Arguments& terms) {
        engine.reset();
        dynamic_cast<Arguments&>(*engine.getArguments()) = terms;
        terms.validate();
        engine.calculate();
        return dynamic_cast<const Results&>(*engine.getResults());
    }
};

TEST_F(AnalyticEngines, EuropeanMatchesTheTextbook) {
    const auto call = with<AnalyticEuropeanEngine>(VanillaOption(plain(Call, 100), european()), {});
    EXPECT_NEAR(call.NPV(), 10.450583572186, 1e-10);
    EXPECT_NEAR(call.delta(), 0.636830651, 1e-9);
    EXPECT_NEAR(call.gamma(), 0.018762017, 1e-9);
    EXPECT_NEAR(call.theta(), -6.414027546, 1e-8);
    EXPECT_NEAR(call.NPV() - europeanValue(Put, 100, {}), 100 - 100 * std::exp(-0.05), 1e-12);
    expectAllGreeks(
        [&](auto m) { return with<AnalyticEuropeanEngine>(VanillaOption(plain(Put, 95), european(500)), m); },
        {.q = 0.02});

    EXPECT_FAILS(with<AnalyticEuropeanEngine>(VanillaOption(plain(Call, 1), american()), {}).NPV(),
                 "not an European option");
    EXPECT_FAILS(europeanValue(Call, 100, {.spot = 0}), "underlying (0) must be positive and finite");
}

TEST_F(AnalyticEngines, AtExpiryEveryEngineGivesThePayoff) {
    keepOptionsExpiringTodayAlive();
    const auto atTheMoney = with<AnalyticEuropeanEngine>(VanillaOption(plain(Call, 100), european(0)), {});
    EXPECT_EQ(atTheMoney.NPV(), 0.0);
    EXPECT_EQ(atTheMoney.theta(), 0.0);
    EXPECT_FAILS(atTheMoney.delta(), "delta not provided");

    EXPECT_EQ(with<IntegralEngine>(VanillaOption(plain(Call, 90), european(0)), {}).NPV(), 10.0);
    EXPECT_EQ(approximated<BaroneAdesiWhaleyApproximationEngine>(Put, 110, {}, 0).NPV(), 10.0);
    EXPECT_EQ(approximated<BjerksundStenslandApproximationEngine>(Put, 110, {}, 0).NPV(), 10.0);
    EXPECT_EQ(barrier(Barrier::DownOut, 95, 3, Call, 90, {}, 0), 10.0);
    EXPECT_EQ(barrier(Barrier::DownIn, 95, 3, Call, 90, {}, 0), 3.0);
    for (const bool atExpiry : {false, true}) {
        EXPECT_EQ(oneTouch(make_shared<CashOrNothingPayoff>(Call, 90, 5), {}, 0, atExpiry).NPV(), 5.0);
        EXPECT_EQ(oneTouch(make_shared<CashOrNothingPayoff>(Put, 90, 5), {}, 0, atExpiry).NPV(), 0.0);
    }
}

TEST_F(AnalyticEngines, IntegralAgreesWithTheFormula) {
    EXPECT_NEAR(with<IntegralEngine>(VanillaOption(plain(Call, 100), european()), {}).NPV(), 10.450583572186, 2e-5);
    EXPECT_NEAR(with<IntegralEngine>(VanillaOption(plain(Call, 100), european()), {.vol = 0}).NPV(),
                100 - 100 * std::exp(-0.05), 1e-12);
}

TEST_F(AnalyticEngines, DividendsComeOffTheSpot) {
    const auto build = [&](const FlatMarket& m) {
        return with<AnalyticDividendEuropeanEngine>(
            DividendVanillaOption(plain(Call, 95), european(), {today - 1, today, today + 180}, {50, 1, 2}), m);
    };
    const auto option = build({});
    const Real reduced = 99 - 2 * std::exp(-0.025);
    EXPECT_NEAR(option.NPV(), europeanValue(Call, 95, {.spot = reduced}), 1e-12);
    // The Black-Scholes equation on the reduced spot, whose dividends draw nearer.
    EXPECT_NEAR(option.theta(),
                0.05 * option.NPV() - 0.05 * 100 * option.delta() - 0.02 * reduced * reduced * option.gamma(), 1e-9);
    expectSpotAndRateGreeks(build, {});
    EXPECT_FAILS(build({.spot = 2}).NPV(), "negative or null underlying after subtracting dividends");
}

TEST_F(AnalyticEngines, OneTouchPaidAtHit) {
    // Reiner and Rubinstein: one paid when the spot first rises to H, with μ = (r − q − σ²/2)/σ², λ = √(μ² + 2r/σ²)
    // and z = ln(H/S)/σ√T + λσ√T, is worth (H/S)^(μ+λ) N(−z) + (H/S)^(μ−λ) N(−z + 2λσ√T).
    const auto atHit = [](Real spot, Rate r) {
        const Real stdDev = 0.2 * std::sqrt(0.8), mu = (r - 0.02 - 0.02) / 0.04,
                   lambda = std::sqrt(mu * mu + 2 * r / 0.04);
        const Real z = std::log(110 / spot) / stdDev + lambda * stdDev;
        return std::pow(110 / spot, mu + lambda) * normalCdf(-z) +
               std::pow(110 / spot, mu - lambda) * normalCdf(-z + 2 * lambda * stdDev);
    };
    const auto cash = oneTouch(make_shared<CashOrNothingPayoff>(Call, 110, 1), {.q = 0.02}, 288, false);
    EXPECT_NEAR(cash.NPV(), atHit(100, 0.05), 1e-14);
    EXPECT_NEAR(cash.delta(), (atHit(100.001, 0.05) - atHit(99.999, 0.05)) / 0.002, 1e-10);
    EXPECT_NEAR(cash.gamma(), (atHit(100.01, 0.05) - 2 * atHit(100, 0.05) + atHit(99.99, 0.05)) / 1e-4, 1e-9);
    EXPECT_NEAR(cash.rho(), (atHit(100, 0.05001) - atHit(100, 0.04999)) / 2e-5, 1e-8);
    expectSpotAndRateGreeks([&](auto m) { return oneTouch(make_shared<AssetOrNothingPayoff>(Put, 90), m, 288, false); },
                            {.q = 0.02});

    const auto touched = oneTouch(make_shared<AssetOrNothingPayoff>(Call, 90), {}, 288, false);
    EXPECT_EQ(touched.NPV(), 100.0);
    EXPECT_EQ(touched.delta(), 1.0);

    EXPECT_FAILS(oneTouch(plain(Call, 110), {}, 288, false).NPV(), "cash-or-nothing or asset-or-nothing payoff");
    EXPECT_FAILS(oneTouch(make_shared<CashOrNothingPayoff>(Call, 110, 1), {.r = -0.02, .q = -0.04}, 288, false).NPV(),
                 "such negative rates");
}

TEST_F(AnalyticEngines, OneTouchPaidAtExpiryEqualsAtHitWhenWaitingCostsNothing) {
    for (const auto& [type, strike] : {std::pair{Call, 115.0}, {Put, 85.0}}) {
        const auto gap = [&](const PayoffPointer& payoff, const FlatMarket& market) {
            return oneTouch(payoff, market, 288, true).NPV() - oneTouch(payoff, market, 288, false).NPV();
        };
        EXPECT_NEAR(gap(make_shared<CashOrNothingPayoff>(type, strike, 1), {.r = 0, .q = 0.03}), 0.0, 1e-12);
        EXPECT_NEAR(gap(make_shared<AssetOrNothingPayoff>(type, strike), {.q = 0}), 0.0, 1e-12);
    }
}

TEST_F(AnalyticEngines, TheTouchPayoffsRefuseAnImpossibleMarket) {
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const CashOrNothingPayoff payoff(Call, 110, 1);
    // Each market fails the first check it meets: the spot, the discount, the dividend discount, the variance.
    const struct {
        ExpiryMarket market;
        const char* message;
    } refused[] = {
        {{0.0, 0.0, 0.0, -1.0}, "positive spot value required"},
        {{nan, 0.9, 0.9, 0.04}, "positive spot value required"},
        {{100, 0.0, 0.0, -1.0}, "positive discount required"},
        {{100, 0.9, -0.1, -1.0}, "positive dividend discount required"},
        {{100, 0.9, 0.9, -1e-12}, "negative variance not allowed"},
    };
    for (const auto& [market, message] : refused) {
        EXPECT_FAILS(AmericanPayoffAtHit(market, payoff), message);
        EXPECT_FAILS(AmericanPayoffAtExpiry(market, payoff), message);
    }
}

TEST_F(AnalyticEngines, BarriersMatchThePublishedTable) {
    // Haug, The Complete Guide to Option Pricing Formulas: rebate 3, half a year, strikes 90, 100 and 110.
    const FlatMarket market{.r = 0.08, .q = 0.04, .vol = 0.25};
    const struct {
        Barrier::Type kind;
        Option::Type type;
        Real level, values[3];
    } table[] = {
        {Barrier::DownOut, Call, 95, {9.0246, 6.7924, 4.8759}}, {Barrier::UpOut, Call, 105, {2.6789, 2.3580, 2.3453}},
        {Barrier::DownIn, Call, 95, {7.7627, 4.0109, 2.0576}},  {Barrier::UpIn, Call, 105, {14.1112, 8.4482, 4.5910}},
        {Barrier::DownOut, Put, 95, {2.2798, 2.2947, 2.6252}},  {Barrier::UpOut, Put, 105, {3.7760, 5.4932, 7.5187}},
        {Barrier::DownIn, Put, 95, {2.9586, 6.5677, 11.9752}},  {Barrier::UpIn, Put, 105, {1.4653, 3.3721, 7.0846}},
        {Barrier::DownOut, Call, 100, {3.0, 3.0, 3.0}},
    };
    for (const auto& row : table)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(barrier(row.kind, row.level, 3, row.type, 90 + 10 * i, market), row.values[i], 1e-4);

    EXPECT_EQ(barrier(Barrier::UpOut, 105, -3, Call, 110, market), 0.0);
    EXPECT_FAILS(barrier(Barrier::UpOut, 99, 0, Call, 90, market), "barrier touched");
    // At this volatility the reflection factor alone overflows.
    EXPECT_NEAR(barrier(Barrier::UpOut, 150, 3, Call, 90, {.vol = 0.002}), 100 - 90 * std::exp(-0.025), 1e-10);
}

TEST_F(AnalyticEngines, GeometricAsians) {
    using Discrete = AnalyticDiscreteGeometricAveragePriceAsianEngine;
    const auto discrete = [&](Option::Type type, Real product, Size past, std::vector<Date> dates, FlatMarket m) {
        return with<Discrete>(
            DiscreteAveragingAsianOption(Average::Geometric, product, past, dates, plain(type, 100), european()), m);
    };
    const auto continuous = [&](const FlatMarket& m) {
        return with<AnalyticContinuousGeometricAveragePriceAsianEngine>(
            ContinuousAveragingAsianOption(Average::Geometric, plain(Call, 100), european()), m);
    };
    const FlatMarket market{.q = 0.02};
    std::vector<Date> daily;
    for (int day = 360; day >= 0; --day)
        daily.push_back(today + day);

    EXPECT_NEAR(discrete(Call, 1, 0, {today + 360}, market).NPV(), europeanValue(Call, 100, market), 1e-12);
    EXPECT_NEAR(discrete(Call, 1, 0, daily, market).NPV() / continuous(market).NPV(), 1.0, 1e-3);
    EXPECT_NEAR(discrete(Call, 121 * 100, 2, {today - 9, today - 5}, market).NPV(), 10 * std::exp(-0.05), 1e-12);
    expectAllGreeks(continuous, market);
    expectAllGreeks(
        [&](auto m) {
            return discrete(Put, 97 * 104, 2, {today + 90, today + 200, today + 300}, m);
        },
        market);
    EXPECT_FAILS(discrete(Call, 1, 0, {}, market).NPV(), "no fixings to average");

    // The arithmetic average is worth more than the geometric one: neither closed form prices it.
    EXPECT_FAILS(with<Discrete>(DiscreteAveragingAsianOption(Average::Arithmetic, 240, 2, {today - 90, today + 90},
                                                             plain(Call, 100), european()),
                                market)
                     .NPV(),
                 "not a geometric average option");
    EXPECT_FAILS(with<AnalyticContinuousGeometricAveragePriceAsianEngine>(
                     ContinuousAveragingAsianOption(Average::Arithmetic, plain(Call, 100), european()), market)
                     .NPV(),
                 "not a geometric average option");
}

TEST_F(AnalyticEngines, OptionsOnTheMinimumAndMaximumOfTwoAssets) {
    const FlatMarket a{.spot = 100, .q = 0.06, .vol = 0.11}, b{.spot = 105, .q = 0.09, .vol = 0.16};
    const auto value = [&](boost::shared_ptr<Payoff> payoff, FlatMarket second, Real correlation) {
        Option::arguments terms;
        terms.payoff = payoff;
        terms.exercise = european(180);
        return run<Instrument::results>(StulzEngine(process(a), process(second), correlation), terms).value;
    };
    // Against the trapezoid rule over the two independent normal variates.
    Real expected[2][2] = {};
    for (Real x = -7; x < 7; x += 0.01)
        for (Real y = -7; y < 7; y += 0.01) {
            const auto price = [](const FlatMarket& m, Real z) {
                return m.spot * std::exp((m.r - m.q - 0.5 * m.vol * m.vol) * 0.5 + m.vol * std::sqrt(0.5) * z);
            };
            const Real first = price(a, x), second = price(b, 0.6 * x + 0.8 * y);
            const Real weight = std::exp(-0.025 - 0.5 * (x * x + y * y)) * 1e-4 / (2 * std::acos(-1.0));
            for (const int isMax : {0, 1}) {
                const Real excess = (isMax ? std::max(first, second) : std::min(first, second)) - 98;
                expected[isMax][excess < 0] += weight * std::abs(excess);
            }
        }
    for (const Option::Type type : {Call, Put}) {
        EXPECT_NEAR(value(make_shared<MinBasketPayoff>(plain(type, 98)), b, 0.6), expected[0][type == Put], 1e-4);
        EXPECT_NEAR(value(make_shared<MaxBasketPayoff>(plain(type, 98)), b, 0.6), expected[1][type == Put], 1e-4);
    }
    EXPECT_NEAR(value(make_shared<MinBasketPayoff>(plain(Call, 98)), a, 1.0), europeanValue(Call, 98, a, 180), 1e-12);
    EXPECT_FAILS(value(plain(Call, 98), b, 0.0), "unknown basket type");
}

TEST_F(AnalyticEngines, CliquetsAreSumsOfForwardStartingOptions) {
    CliquetOption::arguments terms;
    terms.payoff = make_shared<PercentageStrikePayoff>(Call, 1.1);
    terms.exercise = european();
    terms.resetDates = {today + 90, today + 180};
    const auto cliquet = [&](FlatMarket m) {
        return run<OneAssetOption::results>(AnalyticCliquetEngine(process(m)), terms);
    };
    const auto performance = [&](FlatMarket m) {
        return run<OneAssetOption::results>(AnalyticPerformanceEngine(process(m)), terms);
    };
    const FlatMarket market{.q = 0.02};
    const Real first = europeanValue(Call, 110, market, 90), second = europeanValue(Call, 110, market, 180);
    EXPECT_NEAR(cliquet(market).value, std::exp(-0.005) * first + std::exp(-0.01) * second, 1e-12);
    EXPECT_NEAR(performance(market).value, (std::exp(-0.0125) * first + std::exp(-0.025) * second) / 100, 1e-14);

    const auto expectGreeks = [&](auto price, Rate carry) {
        const auto value = [&](FlatMarket m) { return price(m).value; };
        EXPECT_NEAR(price(market).delta, slope(value, market, &FlatMarket::spot), 1e-7);
        EXPECT_NEAR(price(market).vega, slope(value, market, &FlatMarket::vol), 1e-6);
        EXPECT_NEAR(price(market).rho, slope(value, market, &FlatMarket::r), 1e-6);
        EXPECT_NEAR(price(market).dividendRho, slope(value, market, &FlatMarket::q), 1e-6);
        EXPECT_NEAR(price(market).theta, carry * value(market), 1e-12);
    };
    expectGreeks(cliquet, 0.02);
    expectGreeks(performance, 0.05);

    terms.localCap = 0.1;
    EXPECT_FAILS(cliquet(market), "cannot price capped/floored options");
    terms.resetDates.push_back(today + 180);
    EXPECT_FAILS(cliquet(market), "unsorted reset dates");
}

using Quadratic = BaroneAdesiWhaleyApproximationEngine;
using FlatBoundary = BjerksundStenslandApproximationEngine;

TEST_F(AnalyticEngines, AmericanApproximationsMatchKnownValues) {
    EXPECT_NEAR(approximated<Quadratic>(Put, 100, {}).NPV(), baroneAdesiWhaleyPut(100, 100, 0.05, 0, 0.2, 1), 1e-8);
    EXPECT_NEAR(approximated<FlatBoundary>(Put, 100, {}).NPV(), bjerksundStenslandPut(100, 100, 0.05, 0, 0.2, 1),
                1e-12);
    // From the two papers, as tabulated by Haug.
    EXPECT_NEAR(approximated<Quadratic>(Call, 100, {110, 0.1, 0.1, 0.25}, 180).NPV(), 13.0170, 3e-3);
    EXPECT_NEAR(approximated<FlatBoundary>(Call, 40, {42, 0.04, 0.08, 0.35}, 270).NPV(), 5.2704, 1e-4);

    const VanillaOption digital(make_shared<CashOrNothingPayoff>(Put, 100, 1), american());
    EXPECT_FAILS(with<Quadratic>(digital, {}).NPV(), "non-plain payoff given");
    EXPECT_FAILS(approximated<Quadratic>(Put, 100, {.vol = 0}).NPV(), "positive variance required");
    EXPECT_FAILS(approximated<FlatBoundary>(Put, 100, {.r = 0.1, .vol = 0.02}).NPV(),
                 "the Bjerksund-Stensland boundary falls below the strike at a volatility of 0.02, a risk-free rate of "
                 "0.1 and a dividend yield of 0: price the option on a tree, or on the finite-difference grid (FDA)");

    // Both price an exercise at any time from today on, paid when exercised, and refuse every other.
    const std::pair<ExercisePointer, const char*> refused[] = {
        {european(), "not an American Option"},
        {boost::make_shared<BermudanExercise>(std::vector{today + 180, today + 360}), "not an American Option"},
        {american(360, true), "payoff at expiry not handled"},
        {make_shared<AmericanExercise>(today + 90, today + 360),
         "American option with window exercise not handled yet"},
    };
    for (const auto& [exercise, message] : refused) {
        EXPECT_FAILS(with<Quadratic>(VanillaOption(plain(Put, 100), exercise), {}).NPV(), message);
        EXPECT_FAILS(with<FlatBoundary>(VanillaOption(plain(Put, 100), exercise), {}).NPV(), message);
    }
    const VanillaOption openedBefore(plain(Put, 100), make_shared<AmericanExercise>(today - 90, today + 360));
    EXPECT_EQ(with<Quadratic>(openedBefore, {}).NPV(), approximated<Quadratic>(Put, 100, {}).NPV());
}

TEST_F(AnalyticEngines, AmericanApproximationsAreWorthAtLeastEuropeanAndIntrinsic) {
    for (const Option::Type type : {Call, Put})
        for (const Real strike : {100.0, 1000.0})
            for (const Real moneyness : {0.7, 1.0, 1.3})
                for (const Rate r : {-0.03, 0.0, 0.06})
                    for (const Rate q : {-0.01, 0.0, 0.02})
                        for (const Volatility vol : {0.04, 0.2}) {
                            const FlatMarket m{moneyness * strike, r, q, vol};
                            SCOPED_TRACE(::testing::Message() << type << ' ' << m.spot << ' ' << strike << ' ' << r
                                                              << ' ' << q << ' ' << vol);
                            const Real floor = std::max(europeanValue(type, strike, m), (*plain(type, strike))(m.spot));
                            for (const auto& option : {approximated<Quadratic>(type, strike, m),
                                                       approximated<FlatBoundary>(type, strike, m)}) {
                                // Where both rates are below zero the approximation may not be formed.
                                if (r < 0.0 && q < 0.0 && failsWith([&] { option.NPV(); }, " at a risk-free rate of "))
                                    continue;
                                EXPECT_GE(option.NPV(), floor);
                                EXPECT_LE(option.NPV(), floor + 0.02 * strike);
                            }
                        }
    EXPECT_NEAR(approximated<FlatBoundary>(Put, 1000, {1000, 0.06, 0, 0.03}, 90).NPV(),
                10 * approximated<FlatBoundary>(Put, 100, {100, 0.06, 0, 0.03}, 90).NPV(), 1e-10);
}

// Early exercise pays a call wherever the stock yields more than the strike earns at some spot above the strike, and so
// under a negative rate without dividends; a put likewise under a negative dividend yield without interest. Against an
// American tree of 4,000 steps, each approximation recovers at least a third of the worth of exercising early, and
// claims no more than the tree; where rates below zero give the flat boundary no real power of the spot, or where the
// rate is below the dividend yield and both below zero, so that exercising a call pays only on a band of spots, it is
// refused naming them.
TEST_F(AnalyticEngines, AmericanApproximationsExerciseEarlyUnderNegativeRates) {
    struct Case {
        Option::Type type;
        Rate r, q;
        bool flatBoundaryRefused;
    };
    const Case cases[] = {
        {Call, -0.01, 0.0, false},
        {Put, -0.01, -0.03, true},
        {Put, 0.0, -0.02, false},
        {Call, -0.03, 0.01, false},
        // A real power, but a call exercised between 100 and 800 alone, and a put between 12.5 and 100.
        {Call, -0.08, -0.01, true},
        {Put, -0.01, -0.08, true},
    };
    for (const auto& [type, r, q, flatBoundaryRefused] : cases) {
        SCOPED_TRACE(::testing::Message() << type << " r " << r << " q " << q);
        const FlatMarket market{100, r, q, 0.22};
        const Real tree = americanOnATree(type, 100, 100, r, q, 0.22, 1.0, 4000);
        const Real european = europeanValue(type, 100, market);
        ASSERT_GT(tree - european, 0.05);
        EXPECT_GT(approximated<Quadratic>(type, 100, market).NPV(), european + (tree - european) / 3);
        EXPECT_LT(approximated<Quadratic>(type, 100, market).NPV(), tree);
        if (flatBoundaryRefused) {
            EXPECT_FAILS(approximated<FlatBoundary>(type, 100, market).NPV(),
                         (std::ostringstream() << "Bjerksund-Stensland approximation not applicable at a risk-free "
                                                  "rate of "
                                               << r << " and a dividend yield of " << q)
                             .str());
        } else {
            EXPECT_GT(approximated<FlatBoundary>(type, 100, market).NPV(), european + (tree - european) / 3);
            EXPECT_LT(approximated<FlatBoundary>(type, 100, market).NPV(), tree);
        }
    }

    // With a dividend yield far below zero, the quadratic approximation has no boundary for a call to paste to.
    EXPECT_FAILS(approximated<Quadratic>(Call, 100, {.r = -0.05, .q = -0.03, .vol = 0.22}, 1080).NPV(),
                 "the quadratic approximation finds no exercise boundary at a risk-free rate of -0.05 and a dividend "
                 "yield of -0.03");
}

// Nor does it pay a call where the stock yields less than the strike earns at every spot above it, as when the dividend
// yield is further below zero than the rate; nor a put where the rate is further below zero than the dividend yield.
TEST_F(AnalyticEngines, AmericanApproximationsAreEuropeanWhereEarlyExerciseNeverPays) {
    const std::tuple<Option::Type, Rate, Rate> cases[] = {
        {Call, 0.03, 0.0}, {Call, -0.01, -0.03}, {Put, -0.03, -0.01}, {Put, 0.0, 0.02}, {Put, 0.0, 0.0}};
    for (const auto& [type, r, q] : cases) {
        SCOPED_TRACE(::testing::Message() << type << " r " << r << " q " << q);
        const FlatMarket market{100, r, q, 0.22};
        const Real european = europeanValue(type, 100, market);
        EXPECT_NEAR(americanOnATree(type, 100, 100, r, q, 0.22, 1.0, 1000), european, 2e-3);
        for (const auto& option :
             {approximated<Quadratic>(type, 100, market), approximated<FlatBoundary>(type, 100, market)}) {
            EXPECT_NEAR(option.NPV(), european, 1e-12);
            EXPECT_NO_THROW(option.delta());
        }
    }
}

// Where the rate is below the dividend yield and both below zero (the mirror for a put), exercising early pays only on
// a band of spots, and the quadratic approximation's one boundary may be a spot where the European value alone meets
// the payoff, worth no premium. There it is refused, never answering the European value as the American; elsewhere in
// the band it adds a premium, and claims no more than about what a tree finds in exercising early.
TEST_F(AnalyticEngines, TheQuadraticApproximationAnswersNoEuropeanValueInTheBandOfExercise) {
    const auto refusal = [](Rate r, Rate q) {
        return (std::ostringstream() << "the quadratic approximation finds no exercise boundary at a risk-free rate of "
                                     << r << " and a dividend yield of " << q
                                     << ": price the option on a tree, or on the finite-difference grid (FDA)")
            .str();
    };
    // A call at the money, 25 % volatility, one year: European 9.346247700337445 and 9.772676, where a tree of 4,000
    // steps is worth 9.3924 and 9.784722.
    const std::tuple<Rate, Rate, Real> atTheMoney[] = {{-0.05, -0.03, 9.346247700337445}, {-0.01, -0.005, 9.772676}};
    for (const auto& [r, q, european] : atTheMoney) {
        const FlatMarket market{100, r, q, 0.25};
        ASSERT_NEAR(europeanValue(Call, 100, market), european, 1e-6);
        ASSERT_GT(americanOnATree(Call, 100, 100, r, q, 0.25, 1.0, 4000), european + 0.01);
        EXPECT_FAILS(approximated<Quadratic>(Call, 100, market).NPV(), refusal(r, q));
        EXPECT_FAILS(approximated<Quadratic>(Put, 100, {100, q, r, 0.25}).NPV(), refusal(q, r));
    }

    const std::pair<Rate, Rate> band[] = {{-0.05, -0.03}, {-0.01, -0.005}, {-0.08, -0.01}, {-0.03, -0.02}};
    int refused = 0, valued = 0;
    for (const Option::Type type : {Call, Put})
        for (const auto& [lower, higher] : band)
            for (const Volatility vol : {0.1, 0.25, 0.4})
                for (const int days : {90, 360, 1080, 3600})
                    for (const Real spot : {90.0, 110.0}) {
                        const Rate r = type == Call ? lower : higher, q = type == Call ? higher : lower;
                        SCOPED_TRACE(::testing::Message() << type << " r " << r << " q " << q << " vol " << vol
                                                          << " days " << days << " spot " << spot);
                        const FlatMarket market{spot, r, q, vol};
                        const VanillaOption option = approximated<Quadratic>(type, 100, market, days);
                        if (failsWith([&] { option.NPV(); }, refusal(r, q))) {
                            ++refused;
                            continue;
                        }
                        ++valued;
                        const Real european = europeanValue(type, 100, market, days);
                        const Real tree = americanOnATree(type, spot, 100, r, q, vol, days / 360.0, 400);
                        EXPECT_GT(option.NPV(), european);
                        EXPECT_LE(option.NPV() - european, 2.0 * (tree - european) + 0.01);
                    }
    // Both outcomes are met, the refusals mostly where the volatility is high.
    EXPECT_EQ(refused + valued, 192);
    EXPECT_GT(refused, 50);
    EXPECT_GT(valued, 50);
}

// Far enough in the money past the band of exercise, the European value climbs back above the payoff. Across that
// crossing, and across its own boundary, the quadratic approximation moves no more than the payoff does, and on the
// crossing it answers neither the payoff nor the
// European value where a tree finds exercising early worth at least 1e-3 of the spot, nor more than the tree. Each
// crossing is found on Black-Scholes-Merton by bisection; the tree is American less European on 2,000 and 2,001 steps.
TEST_F(AnalyticEngines,
       TheQuadraticApproximationIsContinuousAcrossItsBoundaryAndWhereTheEuropeanValueCrossesThePayoff) {
    const std::pair<Rate, Rate> band[] = {{-0.02, -0.01}, {-0.05, -0.03}, {-0.03, -0.0025}};
    int crossings = 0, withPremium = 0;
    for (const Option::Type type : {Call, Put})
        for (const auto& [lower, higher] : band)
            for (const Volatility vol : {0.1, 0.25})
                for (const int days : {365, 1825, 3650}) {
                    const int sign = type == Call ? 1 : -1;
                    const Real strike = type == Call ? 50 : 200;
                    const Rate r = type == Call ? lower : higher, q = type == Call ? higher : lower;
                    const double t = days / 360.0;
                    const auto excess = [&](double spot) {
                        return blackScholesMerton(sign, spot, strike, r, q, vol, t) - sign * (spot - strike);
                    };
                    // From the strike into the money: through the band where the payoff is the higher, and out of it.
                    double spot = strike;
                    const double stride = type == Call ? 1.01 : 1 / 1.01;
                    int strides = 0;
                    while (!(excess(spot) < 0.0) && ++strides < 1000)
                        spot *= stride;
                    while (excess(spot) < 0.0 && ++strides < 1000)
                        spot *= stride;
                    // Exercising today may beat holding at no spot at all.
                    if (strides == 1000)
                        continue;
                    double inside = spot / stride, outside = spot;
                    for (int i = 0; i < 100; ++i) {
                        const double middle = 0.5 * (inside + outside);
                        (excess(middle) < 0.0 ? inside : outside) = middle;
                    }
                    const double crossing = 0.5 * (inside + outside);
                    SCOPED_TRACE(::testing::Message() << type << " r " << r << " q " << q << " vol " << vol << " days "
                                                      << days << " crossing at a spot of " << crossing);
                    const auto value = [&](double at) {
                        return approximated<Quadratic>(type, strike, {at, r, q, vol}, days).NPV();
                    };
                    if (failsWith([&] { value(crossing); }, "finds no exercise boundary"))
                        continue;
                    ++crossings;
                    const double step = 1e-6 * crossing, below = value(crossing - step), above = value(crossing + step);
                    EXPECT_NEAR(above, below, 2.0 * step * std::max(std::exp(-q * t), std::exp(-r * t)));

                    // Nor at the quadratic's boundary, beyond which it exercises today, more than its mismatch of
                    // value and payoff there allows.
                    const ExpiryMarket market = constantMarket(crossing, r, q, vol, t);
                    if (const auto boundary = Quadratic::criticalPrice(PlainVanillaPayoff(type, strike), market)) {
                        EXPECT_NEAR(value(*boundary * (1 + 1e-9)), value(*boundary * (1 - 1e-9)), 2e-6 * strike);
                    }

                    const double payoff = sign * (crossing - strike);
                    const double tree = americanOnATree(sign, crossing, strike, r, q, vol, t, 2000);
                    const double treeError =
                        std::abs(tree - earlyExercisePremiumOnATree(sign, crossing, strike, r, q, vol, t, 2000) -
                                 blackScholesMerton(sign, crossing, strike, r, q, vol, t));
                    EXPECT_LE(value(crossing), tree + treeError);
                    if (tree - payoff >= 1e-3 * crossing) {
                        ++withPremium;
                        EXPECT_GT(value(crossing), payoff + 0.1 * (tree - payoff));
                    }
                }
    EXPECT_GT(crossings, 20);
    EXPECT_GT(withPremium, 15);
}

// Short of its boundary too, where rates below zero confine exercise to a band, the quadratic's own value may be above
// the American one; the approximation answers the larger of the payoff and the European value plus the best single
// date's premium, integrated apart, and so no more than a tree (American less European on 2,000 and 2,001 steps, with
// the tree's own error). Times on Actual/365. The quadratic's value of the first four cells is 0.27321, 2.50105,
// 0.0078773 and 1.33776, where the tree gives 0.24020, 2.44537, 0.0049639 and 1.30350, and a single date 0.21506,
// 2.16269, 0.0047142 and 1.23551.
TEST_F(AnalyticEngines, TheQuadraticApproximationIsNoMoreThanATreeShortOfItsBoundaryWhereExerciseIsConfinedToABand) {
    struct Cell {
        Option::Type type;
        Real spot, strike;
        Rate r, q;
        Volatility vol;
        int days;
    };
    const Cell cells[] = {
        {Put, 133.421, 100, -0.00505, -0.05627, 0.122, 1189},
        {Put, 123.739, 100, -0.00644, -0.07337, 0.1801, 1418},
        {Call, 76.2167, 100, -0.03923, -0.00104, 0.0883, 599},
        {Call, 77.115, 100, -0.02672, -0.0007, 0.1323, 1788},
        {Put, 100, 80, -0.0025, -0.05, 0.2, 1095},
        {Put, 100, 80, -0.005, -0.03, 0.1, 3650},
        {Call, 100, 120, -0.03, -0.0025, 0.1, 1095},
    };
    for (const auto& [type, spot, strike, r, q, vol, days] : cells) {
        SCOPED_TRACE(::testing::Message() << type << " spot " << spot << " struck at " << strike << " r " << r << " q "
                                          << q << " vol " << vol << " days " << days);
        const int sign = type == Call ? 1 : -1;
        const double t = days / 365.0;
        const ExpiryMarket market = constantMarket(spot, r, q, vol, t);
        const auto boundary = Quadratic::criticalPrice(PlainVanillaPayoff(type, strike), market);
        ASSERT_TRUE(boundary);
        ASSERT_LT(sign * (spot - *boundary), 0.0);

        const double value = onActual365<Quadratic>(type, strike, spot, r, q, vol, days);

        const double european = blackScholesMerton(sign, spot, strike, r, q, vol, t);
        const double premium = earlyExercisePremiumOnATree(sign, spot, strike, r, q, vol, t, 2000);
        const double tree = americanOnATree(sign, spot, strike, r, q, vol, t, 2000);
        EXPECT_LE(value, european + premium + std::abs(tree - premium - european));
        EXPECT_NEAR(value,
                    std::max({sign * (spot - strike),
                              european + bestSingleDateExercisePremium(sign, spot, strike, r, q, vol, t),
                              bestConstantBarrierStrategy(sign, spot, strike, r, q, vol, t)}),
                    1e-7);
    }
}

// A call exercised where the spot first reaches a constant barrier, and otherwise held to expiry, is worth what the
// same expectations integrated apart give, and what a tree exercising at the barrier gives (2,000 steps, the barrier
// on its nodes). Where the integral of the hit has no closed form (the first cell, whose rates below zero leave its
// discounted first-passage density no real exponent) and where it has one (the second); near the spot (the third).
TEST_F(AnalyticEngines, AConstantBarrierStrategyIsWorthWhatATreeExercisingThereGives) {
    struct Cell {
        Real spot, strike;
        Rate r, q;
        Volatility vol;
        double t;
        int levels;
    };
    const Cell cells[] = {
        {100, 90, -0.05, -0.03, 0.1, 1.0, 40},
        {100, 100, 0.03, 0.05, 0.25, 2.0, 50},
        {100, 80, -0.01, -0.0025, 0.2, 10.0, 3},
    };
    constexpr int steps = 2000;
    for (const auto& [spot, strike, r, q, vol, t, levels] : cells) {
        const double barrier = spot * std::exp(levels * vol * std::sqrt(t / steps));
        SCOPED_TRACE(::testing::Message() << "spot " << spot << " struck at " << strike << " r " << r << " q " << q
                                          << " vol " << vol << " t " << t << " barrier " << barrier);
        const ExpiryMarket market = constantMarket(spot, r, q, vol, t);
        const double value = Quadratic::constantBarrierCallValue(market, strike, barrier);
        EXPECT_NEAR(value, constantBarrierCallByIntegration(spot, strike, r, q, vol, t, barrier), 1e-9 * spot);
        EXPECT_NEAR(value, constantBarrierCallOnATree(spot, strike, r, q, vol, t, levels, steps), 2e-3 * spot);
        EXPECT_EQ(Quadratic::constantBarrierCallValue(market, strike, spot), spot - strike);
    }
}

// Inside the band to which rates below zero confine exercise, near the strike, exercising at the best single date is
// worth less than exercising today, where a tree (American less European on 2,000 and 2,001 steps, with the tree's
// own error) finds more: a call at 90 on a spot of 100, r -5 %, q -3 %, 10 %, one year, tree 10.106, and the mirror
// put struck at 200, r -0.25 %, q -3 %, 25 %, ten years. There the approximation answers the best strategy of a
// constant barrier, found apart, above the payoff and no more than the tree, and continuous in the spot.
TEST_F(AnalyticEngines, TheQuadraticApproximationAnswersMoreThanThePayoffNearTheStrikeWhereExerciseIsConfinedToABand) {
    const std::tuple<Option::Type, Real, Rate, Rate, Volatility, int> cells[] = {
        {Call, 90, -0.05, -0.03, 0.1, 365},
        {Put, 200, -0.0025, -0.03, 0.25, 3650},
    };
    constexpr Real spot = 100;
    for (const auto& [type, strike, r, q, vol, days] : cells) {
        SCOPED_TRACE(::testing::Message() << type << " struck at " << strike);
        const int sign = type == Call ? 1 : -1;
        const double t = days / 365.0, payoff = sign * (spot - strike);
        const auto value = [&](Real at) { return onActual365<Quadratic>(type, strike, at, r, q, vol, days); };
        const double european = blackScholesMerton(sign, spot, strike, r, q, vol, t);
        const double premium = earlyExercisePremiumOnATree(sign, spot, strike, r, q, vol, t, 2000);
        const double tree = americanOnATree(sign, spot, strike, r, q, vol, t, 2000);
        ASSERT_GT(european + premium - payoff, 1e-3 * spot);
        EXPECT_GT(value(spot), payoff + 0.01);
        EXPECT_LE(value(spot), european + premium + std::abs(tree - premium - european));
        EXPECT_NEAR(value(spot), bestConstantBarrierStrategy(sign, spot, strike, r, q, vol, t), 1e-7);
        const double step = 1e-7 * spot;
        EXPECT_NEAR(value(spot + step), value(spot - step), 2.0 * step * std::max(std::exp(-q * t), std::exp(-r * t)));
    }
    // Where the band's top, rK/q, is the spot to within rounding, no barrier lies between them: a call at 50 on a spot
    // of 100, r -2 %, q -1 %, answers the payoff and the best single date's premium at once.
    const Real atTheTop = approximated<Quadratic>(Call, 50, {spot, -0.02, -0.01, 0.1}, 1095).NPV();
    EXPECT_GE(atTheTop, 50.0);
    EXPECT_LE(atTheTop, americanOnATree(Call, spot, 50, -0.02, -0.01, 0.1, 1095 / 360.0, 2000) + 1e-3);
}

TEST_F(AnalyticEngines, AnAmericanPutAtANegativeRateHasTheGreeksOfTheEuropeanPut) {
    const FlatMarket market{.spot = 110, .r = -0.01, .q = -0.003};
    expectAllGreeks([&](auto m) { return approximated<Quadratic>(Put, 100, m); }, market);
    expectAllGreeks([&](auto m) { return approximated<FlatBoundary>(Put, 100, m); }, market);

    const auto exercisedNow = approximated<Quadratic>(Call, 100, {.spot = 130, .r = -0.03});
    EXPECT_EQ(exercisedNow.NPV(), 30.0);
    EXPECT_FAILS(exercisedNow.delta(), "delta not provided");
}

} // namespace
