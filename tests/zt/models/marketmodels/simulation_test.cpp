/*
 * Simulates forward rates with the market-model evolvers and compares the prices with closed
 * formulas, then tests the parts one by one. A path flows from the Brownian generator through an
 * evolver, which moves the curve state step by step, to a product, which turns each state into
 * cash flows; the accounting engine discounts these to the numeraire and feeds the statistics.
 * Evolvers need a started path, and composites must be finalized before use. The shared market has
 * four rates, and fixed seeds make every run draw the same numbers.
 */
#include "tests/support/expectations.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zt/math/distributions/normaldistribution.hpp"
#include "zt/models/marketmodels/accountingengine.hpp"
#include "zt/models/marketmodels/evolvers/forwardrateevolver.hpp"
#include "zt/models/marketmodels/models/pseudorootfacade.hpp"
#include "zt/models/marketmodels/mtbrowniangenerator.hpp"
#include "zt/models/marketmodels/products/compositeproduct.hpp"
#include "zt/models/marketmodels/products/multistepratchet.hpp"
#include "zt/models/marketmodels/products/onestepproducts.hpp"
#include "zt/pricingengines/blackformula.hpp"

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

using namespace Zantor;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

namespace {

using Reals = std::vector<Real>;

// Long periods and high rates, so that a wrong drift stands out of the sampling error.
constexpr Size n = 4;
// Rate i runs from rateTimes[i] to rateTimes[i + 1] and is paid at its end, so taus are the
// differences of these times and paymentTimes repeats them without the first. A change to one
// array needs the others changed too.
const Reals rateTimes = {1.0, 3.0, 4.0, 6.0, 9.0};
const Reals taus = {2.0, 1.0, 2.0, 3.0};
const Reals paymentTimes = {3.0, 4.0, 6.0, 9.0};
const Reals forwards = {0.08, 0.10, 0.09, 0.11};
const Reals strikes = {0.07, 0.11, 0.09, 0.12};
constexpr Spread displacement = 0.02;
const MTBrownianGeneratorFactory factory(42);

/// Two factors, and the same volatility for every rate until it fixes.
boost::shared_ptr<MarketModel> flatModel(Volatility volatility) {
    std::vector<Matrix> roots(n, Matrix(n, 2));
    for (Size step = 0; step < n; ++step) {
        // Step 0 lasts until the first fixing at 1.0; a later step spans the period before its own
        // fixing, hence taus[step - 1].
        const Real deviation = volatility * std::sqrt(step == 0 ? rateTimes[0] : taus[step - 1]);
        // Rates below the step have fixed and get no volatility.
        for (Size i = step; i < n; ++i) {
            // The squares of cosine and sine sum to one, so a rate's variance is deviation squared
            // whatever i is, while rates i and j have correlation cos(0.3 * (i - j)).
            roots[step][i][0] = deviation * std::cos(0.3 * i);
            roots[step][i][1] = deviation * std::sin(0.3 * i);
        }
    }
    return boost::make_shared<PseudoRootFacade>(roots, rateTimes, forwards, Reals(n, displacement));
}

// Price today of a bond maturing at rateTimes[i]. The first, 0.95, is a free choice, since the
// forwards fix only the ratios: bond(1) = 0.95 / (1 + 2 * 0.08), about 0.819.
Real bond(Size i) {
    return i == 0 ? 0.95 : bond(i - 1) / (1.0 + taus[i - 1] * forwards[i - 1]);
}

/// Its floor never binds, so it is a floating leg.
MultiStepRatchet floatingLeg() {
    // The floor is 0 times the previous coupon less 1, that is -100 %, and the coupon is 1 times
    // the fixing plus 0.
    return {rateTimes, taus, paymentTimes, {0.0, 1.0, -1.0, 0.0, 0.0, true}};
}

/// n forward-rate agreements, n caplets and the floating leg, which brings a step at every fixing.
MultiProductComposite portfolio() {
    std::vector<boost::shared_ptr<Payoff>> calls;
    for (const Rate strike : strikes)
        calls.push_back(boost::make_shared<PlainVanillaPayoff>(Option::Call, strike));
    MultiProductComposite composite;
    // The order of these calls sets the product indices that expectClosedFormPrices relies on:
    // forwards first, then caplets, and the floating leg last at index 2n.
    composite.add(OneStepForwards(rateTimes, taus, paymentTimes, strikes));
    composite.add(OneStepOptionlets(rateTimes, taus, paymentTimes, calls));
    composite.add(floatingLeg());
    composite.finalize();
    return composite;
}

// Takes a caplet formula without discounting or accrual, as both are applied here. Each simulated
// mean must lie within four of its own standard errors of the closed price.
template <class CapletFormula>
void expectClosedFormPrices(const boost::shared_ptr<MarketModelEvolver>& evolver, CapletFormula caplet) {
    // Every entry starts as the floating leg's value and the loop overwrites all but the last. A
    // coupon is worth taus[i] * forwards[i] * bond(i + 1) = bond(i) - bond(i + 1), so the leg's
    // sum telescopes to bond(0) - bond(n).
    Reals expected(2 * n + 1, bond(0) - bond(n));
    for (Size i = 0; i < n; ++i) {
        expected[i] = (forwards[i] - strikes[i]) * taus[i] * bond(i + 1);
        expected[n + i] = caplet(i) * taus[i] * bond(i + 1);
    }
    SequenceStatisticsInc stats;
    // The engine works in units of the numeraire, so it needs the price today of the bond that
    // serves as numeraire in the first step: bond(4) under the terminal measure, bond(0) under the
    // money-market one.
    AccountingEngine(evolver, portfolio(), bond(evolver->numeraires()[0])).multiplePathValues(stats, 50'000);
    for (Size i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(stats.mean()[i], expected[i], 4.0 * stats.errorEstimate()[i]) << "product " << i;
}

Reals forwardsAfterOneStep(MarketModelEvolver& evolver) {
    evolver.startNewPath();
    evolver.advanceStep();
    return evolver.currentState().forwardRates();
}

LMMCurveState stateOf(const Reals& rates) {
    LMMCurveState state(rateTimes);
    state.setOnForwardRates(rates);
    return state;
}

} // namespace

TEST(MarketModel, CovariancesFollowFromThePseudoRoots) {
    const PseudoRootFacade model({Matrix{{0.2}, {0.1}}, Matrix{{0.0}, {0.3}}}, {0.5, 2.0, 3.0}, {0.04, 0.05}, {0, 0});
    const Matrix& first = model.covariance(0);
    const Matrix& total = model.totalCovariance(1);
    // The first step gives 0.04, 0.02, 0.02 and 0.01, and the second adds 0.09 to the last entry
    // alone, as the first rate has fixed.
    EXPECT_THAT(Reals(total.begin(), total.end()), Pointwise(DoubleNear(1e-16), {0.04, 0.02, 0.02, 0.1}));
    EXPECT_DOUBLE_EQ(first[1][1], 0.01);
    // Each step's variance is divided by its length: 0.01 / 0.5 = 0.02 and 0.09 / 1.5 = 0.06.
    EXPECT_THAT(model.timeDependentVolatility(1), Pointwise(DoubleNear(1e-16), {std::sqrt(0.02), std::sqrt(0.06)}));

    EXPECT_FAILS(model.covariance(5), "i (5) must be less than covariance_.size() (2)");
    EXPECT_FAILS(model.totalCovariance(2), "endIndex (2) must be less than covariance_.size() (2)");
    EXPECT_FAILS(model.timeDependentVolatility(2), "index (2) must be less than number of rates (2)");
    EXPECT_FAILS(model.pseudoRoot(2), "the index 2 is invalid");
}

TEST(MarketModel, TheFacadeRefusesShapesThatDoNotFit) {
    const Matrix root(2, 1);
    const Reals times = {1, 2, 3}, two(2);
    EXPECT_FAILS(PseudoRootFacade({}, times, two, two), "no pseudo-roots");
    EXPECT_FAILS(PseudoRootFacade({root, root}, {1, 2}, two, two), "number of rates (2) and rate times");
    EXPECT_FAILS(PseudoRootFacade({root, root}, times, two, {}), "and displacements (0)");
    EXPECT_FAILS(PseudoRootFacade({root, root}, times, {}, two), "and initial rates (0)");
    // One step with one factor cannot drive two rates.
    EXPECT_FAILS(PseudoRootFacade({root}, times, two, two), "greater than number of factors (1)");
    // Two rates make two steps, so a third root belongs to none.
    EXPECT_FAILS(PseudoRootFacade({root, root, root}, times, two, two), "covariancePseudoRoots.size() (3)");
    EXPECT_FAILS(PseudoRootFacade({root, Matrix(3, 1)}, times, two, two),
                 "step 1: pseudoRoot has wrong number of rows: 3 instead of 2");
    EXPECT_FAILS(PseudoRootFacade({root, Matrix(2, 2)}, times, two, two), "wrong number of columns: 2 instead of 1");
}

TEST(BrownianGenerator, UsesABlockOfUniformsPerPath) {
    std::mt19937 twister(7);
    Reals normals(8), increments(2);
    // Adding 0.5 before dividing by 2^32 keeps each uniform strictly between 0 and 1, where the
    // inverse normal is finite.
    for (Real& normal : normals)
        normal = InverseCumulativeNormal()((static_cast<Real>(twister()) + 0.5) / 4294967296.0);

    MTBrownianGenerator generator(2, 2, 7);
    EXPECT_FAILS(generator.nextStep(increments), "a new path must be started");
    generator.nextPath();
    generator.nextStep(increments);
    EXPECT_THAT(increments, ElementsAre(normals[0], normals[1]));
    // The first path used one of its two steps. The new path must still start at normal 4, past
    // the unused pair, so its second step gets normals 6 and 7. Otherwise a product that ends
    // early would shift the numbers of all later paths.
    generator.nextPath();
    generator.nextStep(increments);
    generator.nextStep(increments);
    EXPECT_THAT(increments, ElementsAre(normals[6], normals[7]));
    EXPECT_FAILS(generator.nextStep(increments), "a new path must be started");
}

TEST(Simulation, LogNormalEvolversGiveDisplacedBlackPrices) {
    const auto model = flatModel(0.2);
    const auto black = [](Size i) {
        // The discount factor is 1 because the caller multiplies by the bond price.
        return blackFormula(Option::Call, strikes[i], forwards[i], 0.2 * std::sqrt(rateTimes[i]), 1.0, displacement);
    };
    const EvolutionDescription& evolution = model->evolution();
    for (const auto& measure :
         {terminalMeasure(evolution), moneyMarketMeasure(evolution), moneyMarketPlusMeasure(evolution, 2)})
        expectClosedFormPrices(boost::make_shared<LogNormalFwdRatePc>(model, factory, measure), black);
    // This evolver accepts the terminal measure alone, so it stays out of the loop over measures.
    expectClosedFormPrices(boost::make_shared<LogNormalFwdRateIpc>(model, factory, terminalMeasure(evolution)), black);
}

TEST(Simulation, TheNormalEvolverGivesBachelierPrices) {
    const auto model = flatModel(0.02);
    // The volatility 0.02 is now an absolute move per square root of a year, so no displacement
    // enters the formula.
    const auto bachelier = [](Size i) {
        return bachelierBlackFormula(Option::Call, strikes[i], forwards[i], 0.02 * std::sqrt(rateTimes[i]));
    };
    for (const auto& measure : {terminalMeasure(model->evolution()), moneyMarketMeasure(model->evolution())})
        expectClosedFormPrices(boost::make_shared<NormalFwdRatePc>(model, factory, measure), bachelier);
}

namespace {

/// Its floor binds at the third and fourth fixings: without volatility the coupons are 8, 10, 11 and 12 %.
MultiStepRatchet ratchet() {
    // Each floor is the previous coupon plus 1 %. At the third fixing 0.10 + 0.01 = 0.11 beats the
    // forward 0.09, and at the fourth 0.11 + 0.01 = 0.12 beats 0.11.
    return {rateTimes, taus, paymentTimes, {1.0, 1.0, 0.01, 0.0, 0.0, true}};
}

/// The ratchet's mean and error estimate over `paths` paths drawn from `seed`.
std::pair<Real, Real> ratchetOnPaths(Volatility volatility, const std::vector<Size>& measure, Size paths,
                                     unsigned long seed = 42) {
    const auto evolver =
        boost::make_shared<LogNormalFwdRatePc>(flatModel(volatility), MTBrownianGeneratorFactory(seed), measure);
    SequenceStatisticsInc stats;
    AccountingEngine(evolver, ratchet(), bond(measure[0])).multiplePathValues(stats, paths);
    return {stats.mean()[0], stats.errorEstimate()[0]};
}

} // namespace

TEST(Simulation, ARatchetWithoutVolatilityIsWorthItsDeterministicCoupons) {
    const Reals coupons = {0.08, 0.10, 0.11, 0.12};
    Real value = 0.0;
    for (Size i = 0; i < n; ++i)
        value += coupons[i] * taus[i] * bond(i + 1);
    // Taken by value, because the model made here is gone at the end of the statement.
    const EvolutionDescription evolution = flatModel(0.0)->evolution();
    for (const auto& measure : {terminalMeasure(evolution), moneyMarketMeasure(evolution)}) {
        const auto [mean, error] = ratchetOnPaths(0.0, measure, 10);
        EXPECT_NEAR(mean, value, 1e-15) << measure[0];
        // Every path is the same: the estimate, from running sums of squares, keeps only their rounding.
        EXPECT_LT(error, 1e-8 * value) << measure[0];
    }
}

TEST(Simulation, TheErrorEstimateShrinksAsTheSquareRootOfThePaths) {
    const auto measure = terminalMeasure(flatModel(0.2)->evolution());
    // Four times the paths halve the error. The two runs use different seeds, so the shorter is
    // not simply the start of the longer.
    EXPECT_NEAR(ratchetOnPaths(0.2, measure, 12'500, 1).second / ratchetOnPaths(0.2, measure, 50'000, 2).second, 2.0,
                0.05);

    // And it is the spread of the means that independent seeds give.
    Reals means;
    Real error = 0.0;
    for (unsigned long seed = 3; seed < 11; ++seed) {
        const auto [mean, estimate] = ratchetOnPaths(0.2, measure, 12'500, seed);
        means.push_back(mean);
        // Keeps the last seed's estimate; all eight runs have the same number of paths, so any of
        // them would serve.
        error = estimate;
    }
    const Real average = std::accumulate(means.begin(), means.end(), 0.0) / 8;
    Real squares = 0.0;
    for (const Real mean : means)
        squares += (mean - average) * (mean - average);
    // The divisor is 7 because the average comes from the same eight means. A deviation from so
    // few values is itself uncertain by about 1 / sqrt(14), or 27 %, hence the wide tolerance.
    EXPECT_NEAR(std::sqrt(squares / 7) / error, 1.0, 0.5);
}

TEST(Evolvers, AverageTheDriftsAtBothEndsOfAStep) {
    // With two rates under the terminal measure the last has no drift, so its prediction is exact and the schemes
    // agree.
    const auto model = boost::make_shared<PseudoRootFacade>(std::vector{Matrix{{0.3}, {0.2}}, Matrix{{0.0}, {0.2}}},
                                                            Reals{1, 2, 4}, Reals{0.04, 0.05}, Reals{0.01, 0.02});
    // The evolvers' factory has seed 42 too, so this is the normal that moves both rates in the
    // first step.
    const Real z = InverseCumulativeNormal()(MersenneTwisterUniformRng(42).nextReal());
    // The displaced rate 0.05 + 0.02 = 0.07 moves by deviation 0.2 less half its variance, 0.04 /
    // 2 = 0.02.
    const Rate last = 0.07 * std::exp(0.2 * z - 0.02) - 0.02;
    // Drift of the first rate: minus the covariance 0.3 * 0.2 = 0.06, times the last rate's
    // accrual 2 and its displaced value, over one plus its accrued interest.
    const auto drift = [](Rate f) { return -0.06 * 2.0 * (f + 0.02) / (1.0 + 2.0 * f); };
    const Rate first = 0.05 * std::exp(0.5 * (drift(0.05) + drift(last)) + 0.3 * z - 0.045) - 0.01;

    LogNormalFwdRatePc pc(model, factory, {2, 2});
    LogNormalFwdRateIpc ipc(model, factory, {2, 2});
    EXPECT_THAT(forwardsAfterOneStep(pc), Pointwise(DoubleNear(1e-15), {first, last}));
    EXPECT_THAT(forwardsAfterOneStep(ipc), Pointwise(DoubleNear(1e-15), {first, last}));
}

TEST(Evolvers, StartFromTheGivenStateAndStayInsideAPath) {
    const auto model = flatModel(0.0);
    // Starting at step 3 leaves one step of the four, so a second advance runs past the end of the
    // path.
    LogNormalFwdRatePc evolver(model, factory, {4, 4, 4, 4}, 3);
    EXPECT_FAILS(evolver.advanceStep(), "no path has been started");
    evolver.setInitialState(stateOf(strikes));
    EXPECT_FAILS(evolver.setForwards({0.1}), "mismatch between forwards and rateTimes");
    // The displaced rate would be -0.03 + 0.02, below zero, where a log-normal rate cannot go.
    EXPECT_FAILS(evolver.setForwards({0.1, -0.03, 0.1, 0.1}), "must not be negative");
    // Without volatility the step moves nothing, so this shows that the path starts from the given
    // state and that the two refused calls left it unchanged.
    EXPECT_THAT(forwardsAfterOneStep(evolver), Pointwise(DoubleNear(1e-16), strikes));
    EXPECT_FAILS(evolver.advanceStep(), "the path has ended");

    EXPECT_FAILS(NormalFwdRatePc(model, factory, {4, 4, 4, 4}, 4), "initial step (4)");
    EXPECT_FAILS(LogNormalFwdRateIpc(model, factory, {0, 1, 2, 3}), "terminal measure required for ipc ");
}

TEST(Products, ARatchetCarriesItsCouponForwardAsTheFloor) {
    MultiStepRatchet ratchet(rateTimes, taus, paymentTimes, {0.5, 2.0, 0.01, -0.02, 0.3, false});
    MarketModelMultiProduct::StepCashFlows cashFlows(ratchet);
    const LMMCurveState state = stateOf({0.01, 0.10, 0.02, 0.03});
    for (int path = 0; path < 2; ++path) {
        // Puts the floor back to its initial 0.3. Without it the second path would carry on from
        // the last coupon and begin with 0.5 * 0.06 + 0.01 = 0.04 instead of 0.16.
        ratchet.reset();
        // Each coupon is the larger of half the previous one plus 0.01 and twice the fixing less
        // 0.02. The first is max(0.16, 0.00), the second max(0.09, 0.18), and in the third and
        // fourth the floor wins with 0.10 and 0.06.
        const Reals rates = {0.16, 0.18, 0.10, 0.06};
        for (Size i = 0; i < n; ++i) {
            EXPECT_EQ(ratchet.nextTimeStep(state, cashFlows), i == n - 1);
            // The last constructor argument is false, which turns the sign of the amounts.
            EXPECT_NEAR(cashFlows.flows[0][0].amount, -rates[i] * taus[i], 1e-15);
        }
    }
    EXPECT_FAILS(ratchet.nextTimeStep(state, cashFlows), "the product has finished");
}

TEST(Products, NeedARateAnAccrualAndAPaymentTimePerCoupon) {
    EXPECT_FAILS(OneStepForwards({1.0}, taus, paymentTimes, {}), "Rate times must contain at least two values");
    EXPECT_FAILS(OneStepForwards({1, 2}, taus, paymentTimes, strikes), "too few rates: 4 required, 1 provided");
    EXPECT_FAILS(OneStepForwards(rateTimes, {1.0}, paymentTimes, strikes), "too few accruals");
    EXPECT_FAILS(MultiStepRatchet(rateTimes, taus, {1.0}, {}), "too few payment times");
}

TEST(Products, ACompositeMergesTimesAndScalesAmounts) {
    MultiProductComposite composite;
    EXPECT_FAILS(composite.finalize(), "no sub-product provided");
    composite.add(OneStepForwards(rateTimes, {1, 1}, {3.5, 4.0}, {0.0, 0.0}), -10.0);
    composite.add(floatingLeg());
    EXPECT_FAILS(composite.add(OneStepForwards({1, 2}, {1}, {2}, {0})), "incompatible rate times");
    // The composite is not finalized yet, so it cannot serve as a sub-product, here of itself.
    EXPECT_FAILS(composite.add(composite), "composite not finalized");
    composite.finalize();
    EXPECT_FAILS(composite.add(floatingLeg()), "product already finalized");
    // Both sub-products pay at 4.0, which appears once; their time indices must be translated into
    // this merged list.
    EXPECT_THAT(composite.possibleCashFlowTimes(), ElementsAre(3.0, 3.5, 4.0, 6.0, 9.0));

    MarketModelMultiProduct::StepCashFlows cashFlows(composite);
    const LMMCurveState state = stateOf(forwards);
    for (Size step = 0; step + 1 < n; ++step) {
        EXPECT_FALSE(composite.nextTimeStep(state, cashFlows));
        // The two forwards share a single step, the last, so until then the leg alone pays.
        EXPECT_THAT(cashFlows.counts, ElementsAre(0, 0, 1));
    }
    EXPECT_TRUE(composite.nextTimeStep(state, cashFlows));
    // Index 2 is the merged time 4.0, and the amount is -10 * (0.10 - 0) * 1 = -1.
    EXPECT_THAT(cashFlows.flows[1][0], testing::FieldsAre(2u, -1.0));
    EXPECT_EQ(cashFlows.flows[2][0].timeIndex, 4u);
    EXPECT_FAILS(composite.nextTimeStep(state, cashFlows), "the product has finished");
}

TEST(Products, ACompositeLastsUntilEverySubProductHasFinished) {
    /// Pays nothing and finishes at the first of its steps.
    struct Cancelled : MultiProductMultiStep {
        Cancelled() : MultiProductMultiStep(rateTimes, taus, paymentTimes) {}
        // A clone starts with a fresh count of calls, so each copy may be stepped once.
        std::unique_ptr<MarketModelMultiProduct> clone() const override { return std::make_unique<Cancelled>(); }
        Size numberOfProducts() const override { return 1; }
        void reset() override {}
        bool nextTimeStep(const CurveState&, StepCashFlows&) override {
            // Fails if the composite steps this sub-product again after it has reported its end.
            EXPECT_EQ(++calls, 1);
            return true;
        }
        int calls = 0;
    };
    MultiProductComposite composite;
    composite.add(Cancelled());
    composite.add(OneStepForwards(rateTimes, taus, paymentTimes, strikes));
    composite.finalize();

    MarketModelMultiProduct::StepCashFlows cashFlows(composite);
    for (Size step = 0; step < n; ++step)
        EXPECT_EQ(composite.nextTimeStep(stateOf(forwards), cashFlows), step == n - 1);
}

TEST(AccountingEngine, DiscountsBetweenRateTimesFromTheNextPeriod) {
    const LMMCurveState state = stateOf(forwards);
    const std::pair<Time, Real> cases[] = {
        {3.0, bond(1)}, {9.0, bond(4)}, {3.5, bond(2) * std::pow(1.18, 0.25)}, {12.0, bond(4) / 1.33}};
    // Prices are in units of the bond maturing at 4.0, index 2, hence the division by bond(2).
    for (const auto& [time, price] : cases)
        EXPECT_NEAR(MarketModelDiscounter(time, rateTimes).discountToNumeraire(state, 2), price / bond(2), 1e-15)
            << time;
}

TEST(AccountingEngine, RefusesAnEvolverThatDoesNotFitTheProduct) {
    // Starting at step 1 leaves three steps, while the floating leg needs four.
    const auto lateStart = boost::make_shared<NormalFwdRatePc>(flatModel(0.01), factory, std::vector<Size>(n, n), 1);
    EXPECT_FAILS(AccountingEngine(lateStart, OneStepForwards({1, 2}, {1}, {2}, {0}), 1.0), "different rate times");
    Reals values;
    // The rate times agree, so construction succeeds; the shortfall shows once a path has run out.
    EXPECT_FAILS(AccountingEngine(lateStart, floatingLeg(), 1.0).singlePathValues(values), "has not finished");
}
