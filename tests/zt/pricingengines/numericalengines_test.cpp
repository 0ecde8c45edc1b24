#include "tests/support/blackscholes.hpp"
#include "tests/support/closedforms.hpp"
#include "tests/support/lognormalgrid.hpp"
#include "zt/methods/finitedifferences/bsmoperator.hpp"
#include "zt/pricingengines/vanilla/binomialengine.hpp"
#include "zt/pricingengines/vanilla/fdvanillaengine.hpp"
#include "zt/termstructures/volatility/equityfx/blackvariancesurface.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

namespace {

using namespace Zantor;
using namespace Testing;
using boost::make_shared;

constexpr Option::Type Call = Option::Call, Put = Option::Put;

// For the default market, strike 100 and one year.
constexpr Real europeanCall = 10.450583572186;
constexpr Real europeanPut = 5.573526022257;
/// The American put on a Cox-Ross-Rubinstein tree of 2,000 steps written out in the test, within 2e-4 of its limit;
/// computed when first read rather than by every test's start-up.
const struct {
    operator Real() const {
        static const Real value = americanPutOnATree(100, 100, 0.05, 0.2, 1.0, 2000);
        return value;
    }
} americanPut{};

/// Black's formula, discounted, on a variance.
Real black(Option::Type type, Real strike, Real forward, Real variance, DiscountFactor discount) {
    return discount * Testing::black(type, forward, strike, std::sqrt(variance));
}

class NumericalEngines : public BlackScholesTest {
protected:
    VanillaOption onTree(BinomialTree::Kind kind, Size steps, Option::Type type, const ExercisePointer& exercise,
                         const FlatMarket& market = {}) const {
        VanillaOption option(plain(type, 100), exercise);
        option.setPricingEngine(make_shared<BinomialVanillaEngine>(kind, process(market), steps));
        return option;
    }

    template <class Engine>
    VanillaOption onGrid(Size steps, Option::Type type, const ExercisePointer& exercise,
                         const FlatMarket& market = {}) const {
        return with<Engine>(VanillaOption(plain(type, 100), exercise), market, steps, steps - 1);
    }

    ExercisePointer bermudan(std::initializer_list<int> days, bool payoffAtExpiry = false) const {
        std::vector<Date> dates;
        for (const int day : days)
            dates.push_back(today + day);
        return boost::make_shared<BermudanExercise>(dates, payoffAtExpiry);
    }
};

TEST_F(NumericalEngines, EveryTreeConverges) {
    using enum BinomialTree::Kind;
    for (const auto kind : {CoxRossRubinstein, JarrowRudd, Joshi4, LeisenReimer, Tian, Trigeorgis}) {
        const auto call = onTree(kind, 801, Call, european());
        EXPECT_NEAR(call.NPV(), europeanCall, 0.003) << kind;
        EXPECT_NEAR(call.delta(), 0.636830651, 0.015) << kind;
        EXPECT_NEAR(call.gamma(), 0.018762017, 0.001) << kind;
        EXPECT_NEAR(call.theta(), -6.414, 0.15) << kind;
        EXPECT_NEAR(onTree(kind, 801, Put, american()).NPV(), americanPut, 0.005) << kind;
    }
    EXPECT_NEAR(onTree(AdditiveEQPBinomialTree, 801, Call, european()).NPV(), europeanCall, 0.003);
    // Without volatility the equal-chance trees follow the forward.
    for (const auto kind : {AdditiveEQPBinomialTree, JarrowRudd})
        EXPECT_NEAR(onTree(kind, 2, Call, european(), {.vol = 0}).NPV(), 100 - 100 * std::exp(-0.05), 1e-12) << kind;

    for (const auto kind : {Joshi4, LeisenReimer})
        for (const Size steps : {100, 101})
            EXPECT_NEAR(onTree(kind, steps, Call, european()).NPV(), europeanCall, 1e-4);
}

TEST_F(NumericalEngines, ATwoStepTreeByHand) {
    const Real up = std::exp(0.2 * std::sqrt(0.5)), p = 0.5 + 0.5 * 0.015 / std::log(up), df = std::exp(-0.025);
    const auto put = [&](const ExercisePointer& exercise) {
        return onTree(BinomialTree::CoxRossRubinstein, 2, Put, exercise).NPV();
    };
    const Real held = df * df * (1 - p) * (1 - p) * (100 - 100 / up / up), exercised = df * (1 - p) * (100 - 100 / up);
    EXPECT_NEAR(put(european()), held, 1e-12);
    EXPECT_NEAR(put(american()), exercised, 1e-12);
    // A date moves to the nearest step.
    EXPECT_NEAR(put(bermudan({260, 360})), exercised, 1e-12);
    EXPECT_NEAR(put(bermudan({280, 360})), held, 1e-12);
    EXPECT_NEAR(put(make_shared<AmericanExercise>(today + 280, today + 360)), held, 1e-12);
}

TEST_F(NumericalEngines, TheLastNodeOfTheGridIsTheExpiryWhateverTheRounding) {
    for (Size steps = 40; steps < 110; ++steps)
        EXPECT_NEAR(onTree(BinomialTree::JarrowRudd, steps, Call, american(77)).NPV(),
                    onTree(BinomialTree::JarrowRudd, steps, Call, european(77)).NPV(), 1e-9);
}

TEST_F(NumericalEngines, TheLeisenReimerTreePricesFarFromTheMoneyOnTheLastDay) {
    for (const Real spot : {40.0, 250.0})
        for (const Option::Type type : {Call, Put})
            EXPECT_NEAR(onTree(BinomialTree::LeisenReimer, 101, type, european(1), {.spot = spot}).NPV(),
                        std::max(Real(type) * (spot - 100 * std::exp(-0.05 / 360)), 0.0), 1e-10);
}

TEST_F(NumericalEngines, RefuseWhatTheyCannotPrice) {
    EXPECT_FAILS(onTree(BinomialTree::Tian, 0, Call, european()), "timeSteps must be positive, 0 not allowed");
    EXPECT_FAILS(onTree(BinomialTree::Joshi4, 1, Call, european()), "at least 2 time steps");
    EXPECT_FAILS(onGrid<FDEuropeanEngine>(0, Call, european()), "timeSteps must be positive, 0 not allowed");
    // One step over ten years answers a call at 10 % below zero; two give a price on 40 points (Black-Scholes
    // 0.348011).
    const FlatMarket tenYears{.r = -0.03, .q = 0.03, .vol = 0.1};
    const auto tenYearCall = [&](Size steps) {
        return with<FDEuropeanEngine>(VanillaOption(plain(Call, 100), european(3600)), tenYears, steps, 40);
    };
    EXPECT_FAILS(tenYearCall(1), "at least 2 time steps required, 1 not allowed");
    EXPECT_GT(tenYearCall(2).NPV(), 0.0);
    EXPECT_FAILS(onGrid<FDAmericanEngine>(2'000'000'000, Call, european()), "at most 100000");
    EXPECT_FAILS(onTree(BinomialTree::CoxRossRubinstein, 2, Call, european(), {.vol = 0.01}).NPV(),
                 "negative probability");
    EXPECT_FAILS(onGrid<FDEuropeanEngine>(50, Call, european(), {.vol = 0}).NPV(), "positive variance");
    EXPECT_FAILS(onGrid<FDBermudanEngine>(50, Put, bermudan({-36, 360})).NPV(), "first date (-0.1) cannot be negative");
    EXPECT_FAILS(onGrid<FDBermudanEngine>(50, Put, bermudan({180, 180})).NPV(), "0.5 is not strictly smaller than 0.5");

    keepOptionsExpiringTodayAlive();
    EXPECT_FAILS(onTree(BinomialTree::Tian, 10, Call, european(0)).NPV(), "negative times not allowed");
    EXPECT_FAILS(onGrid<FDEuropeanEngine>(50, Call, european(0)).NPV(), "positive time to expiry");
}

// Where the drift crosses a cell faster than the diffusion spreads across it, the grids answer with the price moving
// in the direction of the drift alone. At 5 % and 4 %, against Black-Scholes, where central differences on the same
// grids were out by about 0.015, 0.011, 0.0018 and 0.0002; early exercise cannot help a call without dividends, and a
// put deep in the money is worth exercising today.
TEST_F(NumericalEngines, TheGridsAnswerWhereTheDriftOutrunsTheDiffusion) {
    struct Case {
        Option::Type type;
        Real strike;
        int days;
        FlatMarket market;
        Size steps;
        Real tolerance;
    };
    const Case cases[] = {
        {Call, 100, 3600, {100, 0.1, 0.0, 0.05}, 50, 2e-3},
        {Call, 100, 3600, {100, 0.1, 0.0, 0.05}, 58, 2e-3},
        {Call, 50, 360, {100, 0.1, 0.0, 0.05}, 50, 1e-5},
        {Put, 200, 37, {100, 0.1, -0.02, 0.05}, 50, 1e-6},
    };
    for (const auto& [type, strike, days, market, steps, tolerance] : cases) {
        SCOPED_TRACE(testing::Message() << type << ' ' << strike << ' ' << days << ' ' << steps);
        const Real expected =
            blackScholesMerton(type, market.spot, strike, market.r, market.q, market.vol, days / 360.0);
        EXPECT_NEAR(with<FDEuropeanEngine>(VanillaOption(plain(type, strike), european(days)), market, steps).NPV(),
                    expected, tolerance);
        if (type == Call) {
            EXPECT_NEAR(with<FDAmericanEngine>(VanillaOption(plain(type, strike), american(days)), market, steps).NPV(),
                        expected, 1e-12);
        }
    }
    // Where the extra diffusion would move a European price by more than the grid resolves, the American grid,
    // which takes the European price from the closed form, still answers: here early exercise never pays.
    const FlatMarket carried{100, 0.1, -0.02, 0.05};
    const Real farCall = blackScholesMerton(Call, 100, 200, 0.1, -0.02, 0.05, 5.0);
    EXPECT_FAILS(with<FDEuropeanEngine>(VanillaOption(plain(Call, 200), european(1800)), carried, 50).NPV(),
                 "'TimeSteps' answers at ");
    EXPECT_NEAR(with<FDAmericanEngine>(VanillaOption(plain(Call, 200), american(1800)), carried, 50).NPV(), farCall,
                1e-12);
    for (const Size steps : {20, 50})
        EXPECT_EQ(
            with<FDAmericanEngine>(VanillaOption(plain(Put, 150), american(3 * 360)), {100, 0.08, 0.0, 0.04}, steps)
                .NPV(),
            50.0)
            << steps;
}

// Where the drift outruns the diffusion, central differences swing from cell to cell and go below zero; the grids'
// values stay at or above zero and move with the price as the payoff does, wherever they answer.
TEST_F(NumericalEngines, WhereTheDriftOutrunsTheDiffusionTheGridsValuesStayMonotone) {
    for (const Volatility vol : {0.002, 0.01, 0.03})
        for (const Size steps : {10, 50, 200})
            for (const Real strike : {80.0, 100.0, 125.0})
                for (const Option::Type type : {Call, Put}) {
                    SCOPED_TRACE(testing::Message() << vol << ' ' << steps << ' ' << strike << ' ' << type);
                    const auto option = with<FDEuropeanEngine>(VanillaOption(plain(type, strike), european()),
                                                               {100, 0.08, -0.01, vol}, steps);
                    if (failsWith([&] { option.NPV(); }, "'TimeSteps' answers at "))
                        continue;
                    const Array values = option.result<SampledCurve>("priceCurve").values();
                    for (Size i = 0; i < values.size(); ++i) {
                        EXPECT_GE(values[i], 0.0) << i;
                        if (i > 0) {
                            EXPECT_GE(Real(type) * (values[i] - values[i - 1]), -1e-12) << i;
                        }
                    }
                }
}

// At a volatility of 0.1 % and r − q = 2 %, the cells of a grid must be at most σ²/|ν| = 1e-6/0.0199995 wide for
// central differences. With wider ones the drift alone moves the price, with a diffusion of about |r − q|·Δx: at the
// forward's strike that would move the price by more than the grid resolves, a quarter of a cell's width, and the grid
// names the time steps with which it answers; given them, it does.
TEST_F(NumericalEngines, TheGridsNameTheStepsWithWhichTheyAnswerWhereTheirDiffusionWouldMoveThePrice) {
    const FlatMarket market{.r = 0.03, .q = 0.01, .vol = 0.001};
    const Real forward = 100 * std::exp(0.02);
    const VanillaOption atTheForward(plain(Put, forward), european());
    const auto refusal = [&](Size steps) {
        try {
            with<FDEuropeanEngine>(atTheForward, market, steps).NPV();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    const std::string refused = refusal(801);
    const std::string lead = "the finite-difference grid cannot resolve the drift: too few steps for so low a "
                             "volatility: the engine's argument 'TimeSteps' answers at ";
    ASSERT_EQ(refused.substr(0, lead.size()), lead);
    const Size named = std::stoul(refused.substr(lead.size()));
    EXPECT_EQ(refusal(named - 1), refused);
    const auto answered = with<FDEuropeanEngine>(atTheForward, market, named);
    const Array grid = answered.result<SampledCurve>("priceCurve").grid();
    EXPECT_NEAR(answered.NPV(), black(Put, forward, forward, 1e-6, std::exp(-0.03)),
                0.25 * 100 * std::log(grid[1] / grid[0]));

    // The Bermudan grid refuses alike, and answers with the steps named.
    const VanillaOption bermudan(plain(Put, forward), this->bermudan({180, 360}));
    EXPECT_FAILS(with<FDBermudanEngine>(bermudan, market, 801).NPV(), refused);
    EXPECT_GT(with<FDBermudanEngine>(bermudan, market, named).NPV(), answered.NPV());

    // At 0.001 % no grid that may be built suffices; an engine given its points names them.
    EXPECT_FAILS(with<FDEuropeanEngine>(atTheForward, {.r = 0.03, .q = 0.01, .vol = 1e-5}, 801).NPV(),
                 "so low a volatility: more time steps than the 100000 that a grid may take");
    EXPECT_FAILS(with<FDEuropeanEngine>(atTheForward, market, 801, 800).NPV(),
                 "so low a volatility: the engine's gridPoints answer at ");
}

// As the steps grow, the grids converge at a low volatility too: the put at the money without carry at 0.001 %, whose
// value is S·e^{−qT}·(2N(σ√T/2) − 1), and the American put at 0.1 % with r − q = 2 %, against a tree of 8,000 steps
// (0.0009002; 20,000 give 0.0009055).
TEST_F(NumericalEngines, AtALowVolatilityTheGridsConvergeAsTheStepsGrow) {
    const auto errors = [](const std::function<Real(Size)>& price, Real expected, std::initializer_list<Size> steps) {
        std::vector<Real> errors;
        for (const Size n : steps)
            errors.push_back(std::abs(price(n) - expected));
        return errors;
    };
    const auto noCarry = errors(
        [this](Size steps) {
            return with<FDEuropeanEngine>(VanillaOption(plain(Put, 100), european()),
                                          {.r = 0.02, .q = 0.02, .vol = 1e-5}, steps)
                .NPV();
        },
        blackScholesMerton(Put, 100, 100, 0.02, 0.02, 1e-5, 1.0), {801, 3201, 12801});
    const auto early = errors(
        [this](Size steps) {
            return with<FDAmericanEngine>(VanillaOption(plain(Put, 100), american()),
                                          {.r = 0.03, .q = 0.01, .vol = 0.001}, steps)
                .NPV();
        },
        americanOnATree(-1, 100, 100, 0.03, 0.01, 0.001, 1.0, 8000), {2000, 4000, 8000});
    for (const auto& shrinking : {noCarry, early}) {
        EXPECT_LT(shrinking[1], 0.9 * shrinking[0]);
        EXPECT_LT(shrinking[2], 0.2 * shrinking[1]);
    }
}

// Over ordinary options, from 5 to 60 %, rates from -2 to 10 %, dividend yields from -2 to 3 %, 37 days to 30 years,
// 50 and 200 steps and strikes from 50 to 200, and at 90 % over 30 years, each grid answers within its resolution, a
// quarter of a cell's width in the price, and within half the value where that is above a thousandth of the spot, or
// names the time steps with which it does; no American value is above what its payoff is bounded by (the share for a
// call, at most S·e^{−qT} where q < 0; the strike for a put, at most K·e^{−rT} where r < 0), nor below the European
// value (a put at 90 % and r -2 % over 30 years is bounded by the strike paid at expiry). A put at 5 % and r 10 %
// is worth less than a cell of 50 steps, and was answered as its European value. Against Black-Scholes, and for an
// American option where
// early exercise may pay (a call unless q ≤ min(0, r), a put unless r ≤ min(0, q)) against a tree. benchmarks'
// `--grid-sweep` takes the same to 36,000 options on each grid. At 30 years, 30 %, r 10 % and q -2 %, central
// differences on the cells of 50 steps would grow the share about 2.8 % too fast, 0.86 of the resolution, before what
// the ends of the grid add.
TEST_F(NumericalEngines, EachGridAnswersOrdinaryOptionsWithinItsResolutionOrNamesTheStepsThatDo) {
    enum Grid { FDE, FDA, FDB };
    const auto price = [this](Grid grid, Option::Type type, Real strike, int days, const FlatMarket& market,
                              Size steps) {
        VanillaOption option(plain(type, strike), european(days));
        switch (grid) {
        case FDE: option = with<FDEuropeanEngine>(option, market, steps); break;
        case FDA:
            option = with<FDAmericanEngine>(VanillaOption(plain(type, strike), american(days)), market, steps);
            break;
        case FDB:
            option = with<FDBermudanEngine>(VanillaOption(plain(type, strike), bermudan({days})), market, steps);
            break;
        }
        const Real value = option.NPV();
        const Array nodes = option.result<SampledCurve>("priceCurve").grid();
        return std::pair{value, 0.25 * market.spot * std::log(nodes[1] / nodes[0])};
    };
    const std::string lead = "'TimeSteps' answers at ";
    int refused = 0;
    for (const Volatility vol : {0.05, 0.2, 0.3, 0.6, 0.9})
        for (const Rate r : {-0.02, 0.1})
            for (const Rate q : {-0.02, 0.0, 0.03})
                for (const int days : {37, 3600, 10800})
                    for (const Real strike : {50.0, 100.0, 200.0})
                        for (const Option::Type type : {Call, Put}) {
                            if (vol > 0.6 && days != 10800)
                                continue;
                            const FlatMarket market{100, r, q, vol};
                            const Time t = days / 360.0;
                            const Real european = blackScholesMerton(type, 100, strike, r, q, vol, t);
                            const bool earlyMayPay = type == Call ? q > std::min(0.0, r) : r > std::min(0.0, q);
                            const Real american =
                                earlyMayPay ? americanOnATree(type, 100, strike, r, q, vol, t, 400) : european;
                            for (const Size steps : {50, 200})
                                for (const Grid grid : {FDE, FDA, FDB}) {
                                    SCOPED_TRACE(testing::Message()
                                                 << grid << ' ' << vol << ' ' << r << ' ' << q << ' ' << days << ' '
                                                 << strike << ' ' << type << ' ' << steps);
                                    Size given = steps;
                                    try {
                                        price(grid, type, strike, days, market, steps);
                                    } catch (const std::exception& e) {
                                        const std::string refusal = e.what();
                                        ASSERT_NE(refusal.find(lead), std::string::npos) << refusal;
                                        given = std::stoul(refusal.substr(refusal.find(lead) + lead.size()));
                                        ++refused;
                                    }
                                    const auto [value, resolution] = price(grid, type, strike, days, market, given);
                                    const Real expected = grid == FDA ? american : european;
                                    EXPECT_NEAR(value, expected, resolution);
                                    if (expected > 0.1) {
                                        EXPECT_NEAR(value, expected, 0.5 * expected);
                                    }
                                    if (grid == FDA) {
                                        EXPECT_LE(value, type == Call ? 100 * std::max(1.0, std::exp(-q * t))
                                                                      : strike * std::max(1.0, std::exp(-r * t)));
                                        EXPECT_GE(value, european - 1e-9);
                                    }
                                }
                        }
    EXPECT_LT(refused, 20);
}

// Central differences whose drift is fitted to the forward grow the share itself at exactly r − q and keep a constant,
// on cells of any width: on the grid below L·S = q·S and L·1 = r at each inner node (within what the curves' rates
// round to), where the drift ν itself misses the first by more than 1 % of r − q.
TEST_F(NumericalEngines, TheFittedDriftKeepsTheForwardOnAnUnevenGrid) {
    const Array prices{50.0, 61.0, 80.0, 100.0, 104.0, 130.0, 200.0};
    const FlatMarket market{100, 0.1, -0.02, 0.3};
    const Array ones(prices.size(), 1.0);
    for (const bool fitted : {true, false}) {
        const TridiagonalOperator L =
            makeBSMOperator(process(market), prices, 30.0, BSMCoefficients::Frozen, {.keepForward = fitted});
        const Array share = L.applyTo(prices), constant = L.applyTo(ones);
        for (Size i = 1; i + 1 < prices.size(); ++i) {
            SCOPED_TRACE(testing::Message() << fitted << ' ' << i);
            EXPECT_NEAR(constant[i], market.r, 1e-10);
            if (fitted)
                EXPECT_NEAR(share[i] / prices[i], market.q, 1e-10);
            else
                EXPECT_GT(std::abs(share[i] / prices[i] - market.q), 0.01 * (market.r - market.q));
        }
    }
}

TEST_F(NumericalEngines, TheGridConvergesAtSecondOrderAndTheTreesAtFirst) {
    EXPECT_NEAR(black(Call, 100, 100 * std::exp(0.05), 0.04, std::exp(-0.05)), europeanCall, 1e-12);

    // Errors c/Nᵖ shrink by 2ᵖ when the steps double, and (2ᵖ·P(2N) − P(N))/(2ᵖ − 1) takes the leading term away.
    // A tree centred on the spot has the strike on a node after an even number of steps and halfway between two after
    // an odd one: each alone converges smoothly, and so does their mean.
    using enum BinomialTree::Kind;
    const auto tree = [this](BinomialTree::Kind kind) {
        return [kind, this](Size steps) {
            return 0.5 *
                   (onTree(kind, steps, Call, european()).NPV() + onTree(kind, steps + 1, Call, european()).NPV());
        };
    };
    const std::tuple<const char*, std::function<Real(Size)>, int> methods[] = {
        {"grid", [this](Size steps) { return onGrid<FDEuropeanEngine>(steps, Call, european()).NPV(); }, 2},
        {"CRR", tree(CoxRossRubinstein), 1},
        {"Trigeorgis", tree(Trigeorgis), 1}};
    for (const auto& [name, price, order] : methods) {
        const Real shrink = std::pow(2.0, order), p200 = price(200), p400 = price(400), p800 = price(800);
        EXPECT_NEAR((p200 - europeanCall) / (p400 - europeanCall), shrink, 0.05 * shrink) << name;
        EXPECT_NEAR((p400 - europeanCall) / (p800 - europeanCall), shrink, 0.05 * shrink) << name;
        EXPECT_NEAR((shrink * p800 - p400) / (shrink - 1), europeanCall, 1e-5) << name;
    }

    // The other trees' nodes drift with the carry, so that the strike's place between them changes with the number of
    // steps and the error falls unevenly; it is still of first order.
    for (const auto kind : {AdditiveEQPBinomialTree, JarrowRudd, Tian})
        for (const Size steps : {200, 400, 800, 1600})
            EXPECT_LT(std::abs(tree(kind)(steps) - europeanCall) * Real(steps), 1.0) << kind << ' ' << steps;
}

TEST_F(NumericalEngines, TheGridsGreeksOnAndBetweenNodes) {
    // An even number of points has no node on the spot.
    for (const Size steps : {400, 401}) {
        const auto call = onGrid<FDEuropeanEngine>(steps, Call, european());
        EXPECT_NEAR(call.delta(), 0.636830651, 2e-4);
        EXPECT_NEAR(call.gamma(), 0.018762017, 2e-5);
        EXPECT_NEAR(call.theta(), -6.414027546, 5e-3);
    }
}

TEST_F(NumericalEngines, EarlyExerciseOnTheGrid) {
    EXPECT_NEAR(onGrid<FDAmericanEngine>(800, Put, american()).NPV(), americanPut, 0.002);
    EXPECT_NEAR(onGrid<FDAmericanEngine>(100, Call, american()).NPV(), europeanCall, 1e-11);
    EXPECT_NEAR(onGrid<FDBermudanEngine>(400, Put, european()).NPV(), europeanPut, 1e-3);

    const Real quarterly = onGrid<FDBermudanEngine>(400, Put, bermudan({90, 180, 270, 360})).NPV();
    EXPECT_NEAR(quarterly, onTree(BinomialTree::Trigeorgis, 2000, Put, bermudan({90, 180, 270, 360})).NPV(), 2e-3);
    // Exercising today is worth nothing at the money, so the date must change nothing.
    EXPECT_NEAR(onGrid<FDBermudanEngine>(400, Put, bermudan({0, 90, 180, 270, 360})).NPV(), quarterly, 1e-5);
    EXPECT_NEAR(onGrid<FDBermudanEngine>(100, Put, bermudan({0, 360}), {.spot = 70}).NPV(), 30.0, 1e-9);
}

// The grid is laid in the logarithm of the price, and its European control is the Black value: at any positive scale of
// spot and strike the values are the same multiple of those at 100.
TEST_F(NumericalEngines, TheAmericanGridPricesAtAnyScaleOfTheMoney) {
    for (const Option::Type type : {Call, Put})
        for (const Real scale : {1e-30, 1e-200, 1e200}) {
            const auto at = [&](Real factor) {
                return with<FDAmericanEngine>(VanillaOption(plain(type, 100 * factor), american()),
                                              {.spot = 100 * factor, .q = 0.02}, 200, 199);
            };
            const Real unit = at(1.0).NPV();
            EXPECT_NEAR(at(scale).NPV() / scale, unit, 1e-11 * unit) << type << ' ' << scale;
        }
}

TEST_F(NumericalEngines, OnAVarianceSurfaceTheGridTakesTheVarianceOfTheOptionsLife) {
    // The variance is 0.09·182/365 at the first date and then grows by 1e-5 a year, in every strike: over one year the
    // volatility is 21.2 %, in the last instant 0.3 %.
    const auto variance = [](Time t) { return 0.09 * 182 / 365 + 1e-5 * t; };
    const std::vector<Real> strikes{80, 100, 120, 140};
    std::vector<Date> dates;
    Matrix volatilities(strikes.size(), 3);
    for (Size j = 0; j < 3; ++j) {
        const int days = std::array{182, 365, 730}[j];
        dates.push_back(today + days);
        for (Size i = 0; i < strikes.size(); ++i)
            volatilities[i][j] = std::sqrt(variance(days / 365.0) / (days / 365.0));
    }
    const Handle<BlackVolTermStructure> surface(boost::make_shared<BlackVarianceSurface>(
        today, NullCalendar(), dates, strikes, volatilities, Actual365Fixed()));
    const auto curve = [&](Rate rate) {
        return Handle<YieldTermStructure>(make_shared<FlatForward>(today, rate, Actual365Fixed()));
    };
    const auto price = [&](Option::Type type, Real strike, const ExercisePointer& exercise,
                           const boost::shared_ptr<PricingEngine>& engine) {
        VanillaOption option(plain(type, strike), exercise);
        option.setPricingEngine(engine);
        return option.NPV();
    };
    const auto market = [&](Rate dividend) {
        return make_shared<GeneralizedBlackScholesProcess>(makeQuoteHandle(100), curve(dividend), curve(0.05), surface);
    };
    const auto europeanOn = [&](Option::Type type, Real strike, Rate dividend) {
        return black(type, strike, 100 * std::exp(0.05 - dividend), variance(1.0), std::exp(-0.05));
    };
    const ExercisePointer inAYear = european(365);

    for (const auto& [strike, value] : {std::pair{110.0, 5.642008}, {100.0, 9.676844}}) {
        const Real expected = europeanOn(Call, strike, 0.02);
        EXPECT_NEAR(expected, value, 1e-6);
        EXPECT_NEAR(price(Call, strike, inAYear, make_shared<FDEuropeanEngine>(market(0.02), 400, 399)), expected, 1e-3)
            << strike;
        EXPECT_NEAR(price(Call, strike, inAYear, make_shared<FDBermudanEngine>(market(0.02), 400, 399)), expected, 1e-3)
            << strike;
    }

    // Early exercise after the variance is spent is worth more than on one volatility for the year: a Crank-Nicolson
    // solver of our own that takes the forward variance at the spot in each step gives 7.3871, 7.3847 and 7.3864 with
    // 801, 1,602 and 3,204 nodes, and its European 6.020. A tree has one volatility, and so refuses.
    const Real onTheGrid = price(Put, 100, american(365), make_shared<FDAmericanEngine>(market(0.0), 800, 799));
    EXPECT_NEAR(onTheGrid, 7.3871, 5e-3);
    EXPECT_NEAR(europeanOn(Put, 100, 0.0), 6.0194, 1e-4);
    EXPECT_FAILS(price(Put, 100, american(365),
                       make_shared<BinomialVanillaEngine>(BinomialTree::CoxRossRubinstein, market(0.0), 801)),
                 "use the finite-difference grid (FDA)");
    EXPECT_NO_THROW(price(Put, 100, inAYear,
                          make_shared<BinomialVanillaEngine>(BinomialTree::CoxRossRubinstein, market(0.0), 801)));

    // With its one date at expiry a Bermudan is a European, which sees the surface through the one volatility to
    // expiry: it is priced as on that volatility held constant.
    const Handle<BlackVolTermStructure> level(
        boost::make_shared<BlackConstantVol>(today, NullCalendar(), surface->blackVol(1.0, 100.0), Actual365Fixed()));
    const auto onLevel =
        make_shared<GeneralizedBlackScholesProcess>(makeQuoteHandle(100), curve(0.02), curve(0.05), level);
    for (const ExercisePointer& atExpiry : {inAYear, bermudan({365})})
        EXPECT_NEAR(price(Call, 110, atExpiry, make_shared<FDBermudanEngine>(market(0.02), 400, 399)),
                    price(Call, 110, atExpiry, make_shared<FDBermudanEngine>(onLevel, 400, 399)), 1e-12);
}

// Exercise from a later date on: from a year on for a put at 150 that exercising today would make worth 50, from
// three months on for one at 105, paid on exercise or at expiry. Exercising from today the grid gives 50, 10.2868 and
// 9.9840. The solver of the test support tends to these figures, as a tree of 29,200 steps does; at 3,200 steps it is
// within 3e-4 of them.
TEST_F(NumericalEngines, TheGridExercisesOnlyWithinTheWindow) {
    struct Case {
        FlatMarket market;
        Real strike;
        int opens, expiry;
        bool paidAtExpiry;
        Real expected;
    };
    const Case cases[] = {
        {{.r = 0.08, .vol = 0.04}, 150, 360, 1080, false, 38.4674},
        {{.r = 0.06, .vol = 0.25}, 105, 90, 360, false, 10.2657},
        {{.r = 0.06, .vol = 0.25}, 105, 90, 360, true, 9.9754},
    };
    for (const auto& [market, strike, opens, expiry, paidAtExpiry, expected] : cases) {
        SCOPED_TRACE(expected);
        const GridOption put{.sign = -1,
                             .strike = strike,
                             .expiry = expiry / 360.0,
                             .windowStart = opens / 360.0,
                             .payoffAtExpiry = paidAtExpiry};
        EXPECT_NEAR(valueOnALognormalGrid(put, flatLognormalMarket(100, market.r, market.q, market.vol), 3201, 3200),
                    expected, 3e-4);
        const VanillaOption option(plain(Put, strike),
                                   make_shared<AmericanExercise>(today + opens, today + expiry, paidAtExpiry));
        EXPECT_NEAR(with<FDAmericanEngine>(option, market, 800, 799).NPV(), expected, 2e-3);
    }
}

/// Forward rates that rise linearly in time, from `start` by `slope` a year: D(t) = exp(−start·t − slope·t²/2).
struct RisingRates : YieldTermStructure {
    RisingRates(Date today, Rate start, Rate slope)
        : YieldTermStructure(today, NullCalendar(), Actual360()), start(start), slope(slope) {}
    Date maxDate() const override { return Date::maxDate(); }
    DiscountFactor discountImpl(Time t) const override { return std::exp(-start * t - 0.5 * slope * t * t); }
    Rate start, slope;
};

// The payoff of an exercise that waits for expiry is discounted from expiry on the curve, not over the time left at one
// rate: on forward rates that rise from 1 % by 8 % a year, D(t) = exp(−0.01·t − 0.04·t²), the two differ by up to 2 %.
TEST_F(NumericalEngines, AnExercisePaidAtExpiryIsDiscountedOnTheWholeCurve) {
    const auto rising = make_shared<RisingRates>(today, 0.01, 0.08);
    const LognormalMarket market{100, [&](double t) { return rising->discount(t); }, [](double) { return 1.0; },
                                 [](double t) { return 0.0625 * t; }};
    for (const int opens : {0, 90}) {
        const Real expected = valueOnALognormalGrid(
            {.sign = -1, .strike = 105, .expiry = 1.0, .windowStart = opens / 360.0, .payoffAtExpiry = true}, market,
            1601, 1600);
        VanillaOption put(plain(Put, 105), make_shared<AmericanExercise>(today + opens, today + 360, true));
        const auto process = make_shared<GeneralizedBlackScholesProcess>(
            makeQuoteHandle(100), flatCurve(0.0), Handle<YieldTermStructure>(rising),
            Handle<BlackVolTermStructure>(
                boost::make_shared<BlackConstantVol>(today, NullCalendar(), 0.25, Actual360())));
        put.setPricingEngine(make_shared<FDAmericanEngine>(process, 800, 799, true));
        EXPECT_NEAR(put.NPV(), expected, 1e-3) << opens;
    }
}

// Where a curve is not flat in time, each step of the grid takes the curves' forward rates over it: frozen at their
// values at expiry, the rates of a curve that rises from 1 % by 8 % a year made an American put at 105 worth 11.3775
// for 11.0671, a Bermudan one 8.93 for 10.77 and a European one 7.86 for 9.88. The same holds for a dividend curve
// and for a flat rate of simple interest, whose forward rate falls with time. The solver of the test support is
// within 1e-3 of its limit at 1,601 nodes; the European it gives is also held to Black's formula.
TEST_F(NumericalEngines, OnCurvesThatAreNotFlatInTimeEachStepTakesTheirForwardRates) {
    struct Curves {
        Handle<YieldTermStructure> riskFree, dividend;
        std::function<double(double)> riskFreeDiscount, dividendDiscount;
    };
    const auto none = [](double) { return 1.0; };
    const Curves risingRates{Handle<YieldTermStructure>(make_shared<RisingRates>(today, 0.01, 0.08)), flatCurve(0.0),
                             [](double t) { return std::exp(-0.01 * t - 0.04 * t * t); }, none};
    const Curves risingDividend{flatCurve(0.03), Handle<YieldTermStructure>(make_shared<RisingRates>(today, 0.0, 0.1)),
                                [](double t) { return std::exp(-0.03 * t); },
                                [](double t) { return std::exp(-0.05 * t * t); }};
    const Curves simpleInterest{Handle<YieldTermStructure>(make_shared<FlatForward>(today, 0.06, Actual360(), Simple)),
                                flatCurve(0.0), [](double t) { return 1.0 / (1.0 + 0.06 * t); }, none};
    enum Grid { FDA, FDB, FDE };
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Grid grid;
        const Curves& curves;
        GridOption option;
        ExercisePointer exercise;
    };
    const ExercisePointer fromAQuarter = make_shared<AmericanExercise>(today + 90, today + 360),
                          thirds = bermudan({120, 240, 360});
    const Case cases[] = {
        {"American put", FDA, risingRates, {-1, 105, 1.0, 0.0}, american(360)},
        {"American put from a quarter", FDA, risingRates, {-1, 105, 1.0, 0.25}, fromAQuarter},
        {"American call on a rising dividend", FDA, risingDividend, {1, 95, 2.0, 0.0}, american(720)},
        {"American put at simple interest", FDA, simpleInterest, {-1, 105, 3.0, 0.0}, american(1080)},
        {"Bermudan put", FDB, risingRates, {-1, 105, 1.0, infinity, {1.0 / 3, 2.0 / 3, 1.0}}, thirds},
        {"European put", FDE, risingRates, {-1, 105, 1.0}, european(360)},
        {"European call at simple interest", FDE, simpleInterest, {1, 95, 3.0}, european(1080)},
    };
    const Handle<BlackVolTermStructure> volatility(
        boost::make_shared<BlackConstantVol>(today, NullCalendar(), 0.25, Actual360()));
    const auto variance = [](double t) { return 0.0625 * t; };
    for (const auto& [what, grid, curves, independent, exercise] : cases) {
        SCOPED_TRACE(what);
        const Real expected = valueOnALognormalGrid(
            independent, {100, curves.riskFreeDiscount, curves.dividendDiscount, variance}, 1601, 1600);
        const Real T = independent.expiry;
        if (grid == FDE) {
            EXPECT_NEAR(expected,
                        black(independent.sign > 0 ? Call : Put, independent.strike,
                              100 * curves.dividendDiscount(T) / curves.riskFreeDiscount(T), variance(T),
                              curves.riskFreeDiscount(T)),
                        1e-3);
        }

        VanillaOption option(plain(independent.sign > 0 ? Call : Put, independent.strike), exercise);
        const auto process = make_shared<GeneralizedBlackScholesProcess>(makeQuoteHandle(100), curves.dividend,
                                                                         curves.riskFree, volatility);
        switch (grid) {
        case FDA: option.setPricingEngine(make_shared<FDAmericanEngine>(process, 800, 799)); break;
        case FDB: option.setPricingEngine(make_shared<FDBermudanEngine>(process, 400, 399)); break;
        case FDE: option.setPricingEngine(make_shared<FDEuropeanEngine>(process, 800, 799)); break;
        }
        EXPECT_NEAR(option.NPV(), expected, 2e-3);
    }
}

/// The volatility falls from 40 % in the first quarter to 10 % in the last: a surface of total variances, and the same
/// variance interpolated linearly in time for the solver of the test support.
struct FallingVolatility {
    Handle<BlackVolTermStructure> surface;
    std::function<double(double)> variance;
};

FallingVolatility fallingVolatility(Date today) {
    static constexpr std::array<Time, 5> times{0.0, 0.25, 0.5, 0.75, 1.0};
    static constexpr std::array<Real, 5> variances{0.0, 0.04, 0.0625, 0.0725, 0.075};
    std::vector<Date> dates;
    Matrix volatilities(2, 4);
    for (Size j = 1; j < times.size(); ++j) {
        dates.push_back(today + int(360 * times[j]));
        volatilities[0][j - 1] = volatilities[1][j - 1] = std::sqrt(variances[j] / times[j]);
    }
    const Handle<BlackVolTermStructure> surface(boost::make_shared<BlackVarianceSurface>(
        today, NullCalendar(), dates, std::vector<Real>{50, 200}, volatilities, Actual360()));
    return {surface, [](double t) {
                const Size j =
                    std::min<Size>(std::upper_bound(times.begin(), times.end(), t) - times.begin(), times.size() - 1);
                return variances[j - 1] +
                       (variances[j] - variances[j - 1]) * (t - times[j - 1]) / (times[j] - times[j - 1]);
            }};
}

// Each step of the grid takes the forward variance of its own interval; one taken from the next interval would be an
// error of the first order in time, some 1.5e-2 here. The solver of the test support takes its own steps, which need
// not meet the grid's.
TEST_F(NumericalEngines, TheBermudanGridFollowsAFallingVolatility) {
    const auto [surface, variance] = fallingVolatility(today);
    const Real expected = valueOnALognormalGrid(
        {.sign = -1, .strike = 100, .expiry = 1.0, .dates = {1.0 / 3, 2.0 / 3, 1.0}},
        {100, [](double t) { return std::exp(-0.05 * t); }, [](double) { return 1.0; }, variance}, 3201, 3200);

    VanillaOption put(plain(Put, 100), bermudan({120, 240, 360}));
    put.setPricingEngine(make_shared<FDBermudanEngine>(
        make_shared<GeneralizedBlackScholesProcess>(makeQuoteHandle(100), flatCurve(0.0), flatCurve(0.05), surface),
        200, 800));
    EXPECT_NEAR(put.NPV(), expected, 1e-3);
}

// Where the rates and the volatility both move in time, each step takes the forward rates and the forward variance of
// its own interval: on the falling volatility and rates that rise from 1 % by 8 % a year, D(t) = exp(−0.01·t −
// 0.04·t²), a put at 100 is worth 9.6553 with three dates and 9.9278 if American, where stepping the rates alone
// gave 8.9493 and 9.2068 on these grids.
TEST_F(NumericalEngines, OnRatesAndAVolatilityThatBothMoveEachStepTakesBoth) {
    const auto [surface, variance] = fallingVolatility(today);
    const auto rising = make_shared<RisingRates>(today, 0.01, 0.08);
    const LognormalMarket market{100, [&](double t) { return rising->discount(t); }, [](double) { return 1.0; },
                                 variance};
    const auto process = make_shared<GeneralizedBlackScholesProcess>(makeQuoteHandle(100), flatCurve(0.0),
                                                                     Handle<YieldTermStructure>(rising), surface);
    VanillaOption bermudanPut(plain(Put, 100), bermudan({120, 240, 360}));
    bermudanPut.setPricingEngine(make_shared<FDBermudanEngine>(process, 400, 800));
    VanillaOption americanPut(plain(Put, 100), american(360));
    americanPut.setPricingEngine(make_shared<FDAmericanEngine>(process, 400, 800));
    EXPECT_NEAR(bermudanPut.NPV(),
                valueOnALognormalGrid({.sign = -1, .strike = 100, .expiry = 1.0, .dates = {1.0 / 3, 2.0 / 3, 1.0}},
                                      market, 3201, 3200),
                2e-3);
    EXPECT_NEAR(
        americanPut.NPV(),
        valueOnALognormalGrid({.sign = -1, .strike = 100, .expiry = 1.0, .windowStart = 0.0}, market, 3201, 3200),
        2e-3);
}

// A European exercise is never exercised early, so that the grid's correction leaves the Black value; a Bermudan one is
// for the Bermudan grid, which in turn refuses an American one rather than exercise it only at the ends of its window.
TEST_F(NumericalEngines, TheAmericanGridPricesAEuropeanExerciseAsEuropean) {
    const FlatMarket market{.r = 0.06, .vol = 0.25};
    const auto put = with<FDAmericanEngine>(VanillaOption(plain(Put, 105), european()), market, 800, 799);
    EXPECT_NEAR(put.NPV(), 9.34473, 1e-5);
    EXPECT_NEAR(put.NPV(), blackScholesMerton(-1, 100, 105, 0.06, 0.0, 0.25, 1.0), 1e-12);
    EXPECT_FAILS(with<FDAmericanEngine>(VanillaOption(plain(Put, 105), bermudan({180, 360})), market, 100, 99).NPV(),
                 "use the finite-difference grid for one (FDB)");
    for (const ExercisePointer& exercise :
         {american(360), ExercisePointer(make_shared<AmericanExercise>(today + 90, today + 360))})
        EXPECT_FAILS(with<FDBermudanEngine>(VanillaOption(plain(Put, 105), exercise), market, 100, 99).NPV(),
                     "an American exercise is not handled: use the finite-difference grid for one (FDA)");
}

// Three years at 20 %, but for a day without variance and a day with two days' worth: dates closer together than the
// horizon over 256 make the volatility no less variable in time.
TEST_F(NumericalEngines, ATreeRefusesEarlyExerciseOnAVolatilityThatIsNotFlatInTime) {
    const Real paused = 0.2 * std::sqrt(500.0 / 501.0);
    std::vector<Date> dates;
    for (const int day : {360, 500, 501, 502, 1080})
        dates.push_back(today + day);
    const Handle<BlackVolTermStructure> surface(boost::make_shared<BlackVarianceSurface>(
        today, NullCalendar(), dates, std::vector<Real>{80, 140},
        Matrix{{0.2, 0.2, paused, 0.2, 0.2}, {0.2, 0.2, paused, 0.2, 0.2}}, Actual360()));
    VanillaOption option(plain(Put, 100), american(1080));
    option.setPricingEngine(make_shared<BinomialVanillaEngine>(
        BinomialTree::CoxRossRubinstein,
        make_shared<GeneralizedBlackScholesProcess>(makeQuoteHandle(100), flatCurve(0.0), flatCurve(0.05), surface),
        100));
    EXPECT_FAILS(option.NPV(), "use the finite-difference grid (FDA)");
}

// A variance at the spot that stops growing can lose a rounding error where it is interpolated; the grid takes it as
// level, and refuses only a variance that falls.
TEST_F(NumericalEngines, TheGridTakesAVarianceThatStaysLevelAndRefusesOneThatFalls) {
    const auto put = [&](Volatility first, Volatility second) {
        const Handle<BlackVolTermStructure> surface(boost::make_shared<BlackVarianceSurface>(
            today, NullCalendar(), std::vector{today + 182, today + 365}, std::vector<Real>{80, 140},
            Matrix{{first, second}, {first, second}}, Actual365Fixed()));
        const Handle<YieldTermStructure> rates(make_shared<FlatForward>(today, 0.05, Actual365Fixed()));
        const Handle<YieldTermStructure> noDividend(make_shared<FlatForward>(today, 0.0, Actual365Fixed()));
        VanillaOption option(plain(Put, 100), american(365));
        option.setPricingEngine(make_shared<FDAmericanEngine>(
            make_shared<GeneralizedBlackScholesProcess>(makeQuoteHandle(100), noDividend, rates, surface), 800, 799));
        return option.NPV();
    };
    // The volatility for half a year, and then none: a Crank-Nicolson solver of our own that takes the forward variance
    // in each step gives 1.97077 and 7.38513 with 1,601 nodes, 1.97086 and 7.38525 with 3,201.
    for (const auto& [volatility, value] : {std::pair{0.1, 1.9709}, {0.3, 7.3853}})
        EXPECT_NEAR(put(volatility, volatility * std::sqrt(182.0 / 365.0)), value, 5e-3) << volatility;
    EXPECT_FAILS(put(0.3, 0.2), "the Black variance at the spot falls between times");
}

// An exercise whose payoff waits for expiry earns the payoff discounted from expiry: a tree of our own that does so
// gives 9.98496 at 16,000 steps, where a payoff paid on exercise is worth 10.29.
TEST_F(NumericalEngines, AnExercisePaidAtExpiryIsWorthItsPayoffDiscountedFromThere) {
    const FlatMarket market{.r = 0.06, .vol = 0.25};
    const Real deferred = americanPutOnATree(100, 105, 0.06, 0.25, 1.0, 4000, true);
    EXPECT_NEAR(deferred, 9.98496, 5e-4);
    const auto put = [&](Real strike, int days, bool payoffAtExpiry) {
        return VanillaOption(plain(Put, strike), american(days, payoffAtExpiry));
    };
    using enum BinomialTree::Kind;
    for (const auto kind : {CoxRossRubinstein, JarrowRudd, LeisenReimer}) {
        VanillaOption option = put(105, 360, true);
        option.setPricingEngine(make_shared<BinomialVanillaEngine>(kind, process(market), 800));
        EXPECT_NEAR(option.NPV(), deferred, 3e-3) << kind;
    }
    EXPECT_NEAR(with<FDAmericanEngine>(put(105, 360, true), market, 800, 799).NPV(), deferred, 3e-3);
    EXPECT_GT(with<FDAmericanEngine>(put(105, 360, false), market, 800, 799).NPV(), deferred + 0.25);

    // So deep in the money that exercising at once is best: the payoff is then 50, paid in three years.
    const FlatMarket deep{.r = 0.08, .vol = 0.04};
    const Real atOnce = 50 * std::exp(-0.08 * 3);
    VanillaOption onTree = put(150, 1080, true);
    onTree.setPricingEngine(make_shared<BinomialVanillaEngine>(CoxRossRubinstein, process(deep), 800));
    EXPECT_NEAR(onTree.NPV(), atOnce, 1e-9);
    EXPECT_NEAR(with<FDAmericanEngine>(put(150, 1080, true), deep, 800, 799).NPV(), atOnce, 1e-9);
    EXPECT_NEAR(
        with<FDBermudanEngine>(VanillaOption(plain(Put, 150), bermudan({0, 540, 1080}, true)), deep, 100, 99).NPV(),
        atOnce, 1e-9);
}

TEST_F(NumericalEngines, TheGridsAmericanValueIsNeverBelowExercisingToday) {
    // So deep in the money that exercising at once is best: the grid's correction alone fell short of the payoff.
    using Case = std::tuple<Option::Type, Real, FlatMarket>;
    for (const auto& [type, strike, market] :
         {Case{Put, 160, {.r = 0.06, .vol = 0.05}}, Case{Call, 60, {.r = -0.01, .q = 0.08, .vol = 0.05}}}) {
        VanillaOption option(plain(type, strike), american(1800));
        option.setPricingEngine(make_shared<FDAmericanEngine>(process(market), 100, 99));
        EXPECT_EQ(option.NPV(), std::abs(strike - 100)) << strike;
    }
}

TEST_F(NumericalEngines, TheGridIsSizedForEachOptionAlone) {
    const auto engine = make_shared<FDEuropeanEngine>(process({}), 6, 5);
    const auto gridOf = [&](Real strike, int days) {
        VanillaOption option(plain(Call, strike), european(days));
        option.setPricingEngine(engine);
        return option.result<SampledCurve>("priceCurve").grid();
    };
    EXPECT_EQ(gridOf(100, 1332).size(), 15u);
    EXPECT_EQ(gridOf(100, 360).size(), 10u);
    EXPECT_NEAR(gridOf(100, 360).back(), 100 * std::exp(0.88), 1e-9);
    EXPECT_NEAR(gridOf(300, 360).back(), 330.0, 1e-9);
    EXPECT_NEAR(gridOf(22, 360).front(), 20.0, 1e-9);
}

TEST_F(NumericalEngines, TheBermudanEngineFollowsItsProcess) {
    const auto spot = make_shared<SimpleQuote>(100);
    VanillaOption option(plain(Put, 100), bermudan({180, 360}));
    option.setPricingEngine(make_shared<FDBermudanEngine>(process({}, Handle<Quote>(spot)), 50, 49));
    const Real before = option.NPV();
    spot->setValue(90);
    EXPECT_GT(option.NPV(), before + 3);
}

TEST_F(NumericalEngines, ATimeDependentOperatorFollowsTheTermStructure) {
    const Handle<BlackVolTermStructure> surface(boost::make_shared<BlackVarianceSurface>(
        today, NullCalendar(), std::vector{today + 180, today + 720}, std::vector<Real>{10, 1000},
        Matrix{{0.1, std::sqrt(0.055)}, {0.1, std::sqrt(0.055)}}, Actual360()));
    // The variance is 0.005 after half a year and then grows by 0.07 a year: 0.04 after one year.
    const auto market =
        make_shared<GeneralizedBlackScholesProcess>(makeQuoteHandle(100), flatCurve(0), flatCurve(0.05), surface);
    VanillaOption option(plain(Call, 100), european());
    option.setPricingEngine(make_shared<FDEuropeanEngine>(market, 100, 201, true));
    EXPECT_NEAR(option.NPV(), europeanCall, 0.01);
}

TEST(FiniteDifferenceModel, StopsAtItsStoppingTimes) {
    struct Recorder : StepCondition {
        void applyTo(Array&, Time t) const override { times.push_back(t); }
        mutable std::vector<Time> times;
    } recorder;
    // With L = I every value decays like e^(−t).
    FiniteDifferenceModel model(TridiagonalOperator::identity(4), {0.0, 0.0}, {0.6, 1.0, 0.25, 0.6, 0.7});
    Array values(4, 1.0);
    model.rollback(values, 1.0, 0.0, 4, recorder);
    EXPECT_EQ(recorder.times, (std::vector{1.0, 0.75, 0.7, 0.6, 0.5, 0.25, 0.0}));
    EXPECT_NEAR(values[1], std::exp(-1.0), 2e-3);
    EXPECT_FAILS(model.rollback(values, 0.0, 1.0, 4), "trying to roll back from 0 to 1");
}

} // namespace
