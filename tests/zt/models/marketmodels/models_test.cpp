/*
 * Checks forward-rate correlations, the volatility models built from them, the mappings to longer
 * periods and the adapters that turn one market model into another. The tests share one set of
 * five rates with uneven periods; small builders combine it into a correlation, a flat-volatility
 * model or a curve state. Results are compared with hand-worked covariances, finite differences,
 * or a second route to the same quantity. Refusal cases pass input that breaks one rule and match
 * part of the error message.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "zt/models/marketmodels/correlations/cotswapfromfwdcorrelation.hpp"
#include "zt/models/marketmodels/correlations/forwardcorrelations.hpp"
#include "zt/models/marketmodels/forwardforwardmappings.hpp"
#include "zt/models/marketmodels/marketmodeldifferences.hpp"
#include "zt/models/marketmodels/models/adapters.hpp"
#include "zt/models/marketmodels/models/flatvolfactory.hpp"
#include "zt/models/marketmodels/models/volatilitymodels.hpp"
#include "zt/termstructures/yield/flatforward.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include <cmath>
#include <numeric>

using namespace Zantor;
using namespace Zantor::ForwardForwardMappings;
using testing::DoubleNear;
using testing::Each;
using testing::ElementsAre;
using testing::Pointwise;

namespace {

using Reals = std::vector<Real>;

// Five rates need six rate times: rate i fixes at rateTimes[i] and ends at rateTimes[i + 1]. The
// periods differ in length, so a mix-up of indices changes the results.
constexpr Size n = 5;
const Reals rateTimes = {0.5, 1.0, 2.0, 2.5, 4.0, 5.0};
const Reals forwards = {0.03, 0.05, 0.04, 0.06, 0.07};
const Reals vols = {0.20, 0.25, 0.18, 0.22, 0.15};
const Reals shifts = {0.00, 0.01, 0.02, 0.04, 0.08};

// Correlation falls from 1 towards the floor 0.4 at decay 0.3. With gamma 1 the correlation times
// must be the rate times without the last, which is what empty times stand for; other times need a
// gamma below 1.
ExponentialForwardCorrelation correlation(Real gamma = 1.0, const Reals& times = {}) {
    return {rateTimes, 0.4, 0.3, gamma, times};
}

// Empty steps give one step per rate, ending at its fixing. Factors times steps must reach the
// number of rates, so tests that pass few steps need enough factors.
FlatVol flatVol(Size factors, const Reals& displacements = Reals(n, 0.01), const Reals& steps = {}) {
    return {vols, correlation(), EvolutionDescription(rateTimes, steps), factors, forwards, displacements};
}

LMMCurveState stateOf(const Reals& rates) {
    LMMCurveState state(rateTimes);
    state.setOnForwardRates(rates);
    return state;
}

TEST(ForwardCorrelation, TimeHomogeneousShiftsTheLowerTriangle) {
    const Matrix full{{1, 0.9, 0.5}, {0.9, 1, 0.8}, {0.5, 0.8, 1}};
    const TimeHomogeneousForwardCorrelation shifted(Matrix{{1, 0, 0}, {0.9, 1, 0}, {0.5, 0.8, 1}}, {1, 2, 3, 4});
    // The last rate time only ends the last period, so it is no correlation time.
    EXPECT_THAT(shifted.times(), ElementsAre(1, 2, 3));
    EXPECT_EQ(shifted.correlation(0), full);
    // One period later the first rate has fixed and its row and column are zero. The others take
    // the values one place up the diagonal: the 0.9 between rates 0 and 1 now links rates 1 and 2.
    EXPECT_EQ(shifted.correlation(1), (Matrix{{0, 0, 0}, {0, 1, 0.9}, {0, 0.9, 1}}));
    EXPECT_EQ(TimeHomogeneousForwardCorrelation(full, {1, 2, 3, 4}).correlation(1), shifted.correlation(1));
    EXPECT_FAILS(TimeHomogeneousForwardCorrelation(Matrix(2, 3), {1, 2, 3}), "(2) and fwdCorrelation columns (3)");
}

TEST(ForwardCorrelation, TimeHomogeneousWantsACorrelationMatrixUpToRounding) {
    // The largest double below one, as rounding might leave on a diagonal.
    const Real belowOne = 1.0 - std::ldexp(1.0, -53), nan = std::nan("");
    const Matrix rounded{{belowOne, 0.6 + 1e-16}, {0.6, 1}};
    // The comparison is exact: the diagonal is restored to 1, and the lower entry 0.6 replaces the
    // upper one, which is a rounding step larger.
    EXPECT_EQ(TimeHomogeneousForwardCorrelation(rounded, {1, 2, 3}).correlation(0), (Matrix{{1, 0.6}, {0.6, 1}}));

    // Messages count rows and columns from one. An upper triangle of zeros is accepted as a
    // lower-triangular input, so the third and fourth matrices get past the symmetry check and
    // fail on their entries.
    const std::pair<Matrix, const char*> refused[] = {
        {{{1, 0.5}, {0.6, 1}}, "not symmetric: row 2, column 1 holds 0.6, row 1, column 2 holds 0.5"},
        {{{1, 7, 7}, {0.9, 1, 7}, {0.5, 0.8, 1}}, "not symmetric: row 2, column 1 holds 0.9, row 1, column 2 holds 7"},
        {{{1, 0}, {0.6, 1 - 1e-9}}, "correlation (0.999999999) in row 2, column 2 must be 1"},
        {{{1, 0}, {nan, 1}}, "correlation (nan) in row 2, column 1 must lie in [-1, 1]"},
        {{{1, nan}, {0.6, 1}}, "not symmetric: row 2, column 1 holds 0.6, row 1, column 2 holds nan"},
        // Each pair is a correlation, but no three rates can have them: the eigenvalues are 1.9, 1.9 and -0.8.
        {{{1, -0.9, -0.9}, {-0.9, 1, -0.9}, {-0.9, -0.9, 1}}, "correlation matrix is not positive semidefinite"},
    };
    for (const auto& [matrix, message] : refused) {
        // One more time than there are rates, so the size check passes and the matrix's content is
        // what gets refused.
        std::vector<Time> times(matrix.rows() + 1);
        std::iota(times.begin(), times.end(), 1.0);
        EXPECT_FAILS(TimeHomogeneousForwardCorrelation(matrix, times), message);
    }
}

TEST(ForwardCorrelation, ExponentialIsTakenAtTheMidpoints) {
    // Period 1 runs from 0.4 to 1.6, so its midpoint is 1.0.
    const ExponentialForwardCorrelation bent = correlation(0.5, {0.4, 1.6, 3.0});
    const Matrix& atOneYear = bent.correlation(1);
    EXPECT_EQ(atOneYear[0][0], 0.0);
    // This rate fixes exactly at the midpoint and still counts as alive; the one fixing at 0.5 has
    // gone to zero.
    EXPECT_EQ(atOneYear[1][1], 1.0);
    // With gamma 0.5 the distance is between the square roots of the times left to fixing: 4 - 1 =
    // 3 and 2 - 1 = 1.
    EXPECT_NEAR(atOneYear[2][4], 0.4 + 0.6 * std::exp(-0.3 * (std::sqrt(3.0) - 1.0)), 1e-15);

    EXPECT_FAILS(correlation(0.5, {1.0, 4.5}), "last corr time 4.5is after next-to-last rate time 4");
    EXPECT_FAILS(correlation(1.0, {0.5, 1.5}),
                 "corr times ( 0.5 1.5 ) must be equal to (all) rate times (but the last) ( 0.5 1 2 2.5 4 )");
    EXPECT_FAILS(correlation(-0.5), "gamma (-0.5) outside [0;1] interval");
    EXPECT_FAILS(exponentialCorrelations(rateTimes, 1.2, 0.1, 1, 0), "Long term correlation (1.2) outside");
    EXPECT_FAILS(exponentialCorrelations(rateTimes, 0.5, 0.0, 1, 0), "beta (0) must be greater than zero");
    EXPECT_FAILS(exponentialCorrelations(rateTimes, 0.5, 0.1, 1, std::nan("")), "time (nan) must be finite");
    EXPECT_FAILS(exponentialCorrelations(rateTimes, 0.5, 0.1, 1, HUGE_VAL), "time (inf) must be finite");
}

TEST(ForwardCorrelation, SwapCorrelationIsThatOfTheSwapModelOfEquallyVolatileForwards) {
    const CotSwapFromFwdCorrelation swaps(correlation(), stateOf(forwards), 0.01);
    const FwdToCotSwapAdapter model(
        FlatVol(Reals(n, 0.2), correlation(), EvolutionDescription(rateTimes), n, forwards, Reals(n, 0.01)));
    for (Size step = 0; step < n; ++step) {
        const Matrix& c = model.covariance(step);
        for (Size i = 0; i < n; ++i)
            for (Size j = 0; j <= i; ++j)
                EXPECT_NEAR(swaps.correlation(step)[i][j], j < step ? 0 : c[i][j] / std::sqrt(c[i][i] * c[j][j]),
                            1e-13);
    }
}

TEST(VolatilityModels, EveryRateKeepsItsVarianceWithAnyNumberOfFactors) {
    for (const Size factors : {1, 3, 5}) {
        const FlatVol model = flatVol(factors);
        EXPECT_EQ(model.numberOfFactors(), factors);
        // Dropping factors may change the correlations but not the diagonal. For the first rate
        // the sum over all steps is 0.2 * 0.2 * 0.5 = 0.02, even with a single factor.
        for (Size i = 0; i < n; ++i)
            EXPECT_NEAR(model.totalCovariance(n - 1)[i][i], vols[i] * vols[i] * rateTimes[i], 1e-14);
    }
}

TEST(VolatilityModels, AStepSumsOverTheCorrelationPeriodsThatItCuts) {
    const ExponentialForwardCorrelation rho = correlation();
    const auto between = [&](Size period) { return rho.correlation(period)[3][4]; };
    // As many factors as rates, so that no covariance is altered by a reduction of rank.
    const FlatVol model = flatVol(n, shifts, {0.75, 3.0});
    EXPECT_NEAR(model.covariance(0)[3][4], 0.22 * 0.15 * (0.5 * between(0) + 0.25 * between(1)), 1e-14);
    // The step from 0.75 to 3.0 takes the last 0.25 of the period ending at 1.0, all of the one to
    // 2.0 and the 0.5 up to 2.5. Rate 3 fixes there, so the rest of the step adds nothing.
    EXPECT_NEAR(model.covariance(1)[3][4], 0.22 * 0.15 * (0.25 * between(1) + between(2) + 0.5 * between(3)), 1e-14);
}

TEST(VolatilityModels, InputsMustFitTheEvolution) {
    const EvolutionDescription steps(rateTimes);
    const auto build = [&](const PiecewiseConstantCorrelation& rho, const Reals& sigmas, const Reals& rates) {
        return FlatVol(sigmas, rho, steps, 2, rates, shifts);
    };
    EXPECT_FAILS(build(correlation(), vols, {0.1}), "number of rates (1) and rate times");
    EXPECT_FAILS(build(correlation(), {0.1}, forwards), "number of rates (5) and vols (1)");
    EXPECT_FAILS(build(correlation(0.5, {1, 3}), vols, forwards), "last correlation time (3) is before");
    // The only correlation time is 9, past the last evolution time, so the time check passes and
    // the count of rates is what fails.
    EXPECT_FAILS(build(ExponentialForwardCorrelation({9, 10}, 0, 1, 1), vols, forwards), "correlated rates (1)");
    // Rates that do not move are a model of as many factors as asked, each of them zero.
    const FlatVol still = build(correlation(), Reals(n), forwards);
    EXPECT_EQ(still.numberOfFactors(), 2u);
    for (Size step = 0; step < still.numberOfSteps(); ++step)
        EXPECT_EQ(still.pseudoRoot(step), Matrix(n, 2, 0.0)) << step;
    EXPECT_FAILS(flatVol(2, {0.1}), "number of rates (5) and displacements (1)");
    // Two factors over two steps give 4, fewer than the five rates.
    EXPECT_FAILS(flatVol(2, shifts, {1, 2}), "(5) greater than number of factors (2) times number of steps (2)");
    EXPECT_FAILS(flatVol(6), "number of factors (6) cannot be greater than numberOfRates (5)");
}

TEST(VolatilityModels, TheFactoryFollowsItsCurve) {
    const auto flat = [](Rate rate) {
        return boost::make_shared<FlatForward>(Date(13, March, 2014), rate, Actual365Fixed());
    };
    RelinkableHandle<YieldTermStructure> curve(flat(0.01));
    const auto factory = boost::make_shared<FlatVolFactory>(0.4, 0.3, Reals{0, 4}, Reals{0.3, 0.1}, curve, 0.02);
    Testing::Listener listener(factory);
    // Relinking must reach the factory's observers once, and a model created afterwards must use 5
    // %, not the 1 % that the factory was built with.
    curve.linkTo(flat(0.05));
    EXPECT_EQ(listener.heard(), 1);

    const auto model = factory->create(EvolutionDescription({1, 3, 4}), 2);
    // The rates span 1 to 3 and 3 to 4, so continuous growth at 5 % gives exponents 0.1 and 0.05.
    const Rate first = std::expm1(0.1) / 2, second = std::expm1(0.05);
    EXPECT_THAT(model->initialRates(), Pointwise(DoubleNear(1e-15), {first, second}));
    // Volatilities are interpolated at the fixings: 0.3 - 0.05 * 1 = 0.25 and 0.3 - 0.05 * 3 =
    // 0.15. The factor f / (f + 0.02) turns each into the volatility of the displaced rate,
    // keeping its absolute size at the initial rate. The fixings lie two years apart, hence the
    // exponent -0.3 * 2, and the step lasts one year.
    EXPECT_NEAR(model->covariance(0)[0][1],
                0.25 * first / (first + 0.02) * 0.15 * second / (second + 0.02) * (0.4 + 0.6 * std::exp(-0.6)), 1e-14);
    // The second rate fixes at 5, beyond the last volatility time, 4.
    EXPECT_FAILS(factory->create(EvolutionDescription({1, 5, 6}), 2), "extrapolation");
}

TEST(ForwardForwardMappings, AreTheDerivativesOfTheCoarseRates) {
    const Reals longShifts = {0.03, 0.05};
    const LMMCurveState coarse = RestrictCurveState(stateOf(forwards), 2, 1);
    EXPECT_THAT(coarse.rateTimes(), ElementsAre(1.0, 2.5, 5.0));
    // Fine rates 1 and 2 compound over 1.0 and 0.5 years: 1 + 0.05 * 1.0 and 1 + 0.04 * 0.5. The
    // offset leaves rate 0 out, so its derivatives are zero.
    EXPECT_NEAR(coarse.forwardRate(0), (1.05 * 1.02 - 1) / 1.5, 1e-15);

    const Matrix jacobian = ForwardForwardJacobian(stateOf(forwards), 2, 1);
    const Matrix y = YMatrix(stateOf(forwards), shifts, longShifts, 2, 1);
    for (Size l = 0; l < 2; ++l) {
        for (Size i = 0; i < n; ++i) {
            const auto bumped = [&](Real h) {
                Reals rates = forwards;
                rates[i] += h;
                return RestrictCurveState(stateOf(rates), 2, 1).forwardRate(l);
            };
            const Real slope = (bumped(1e-5) - bumped(-1e-5)) / 2e-5;
            EXPECT_NEAR(jacobian[l][i], slope, 1e-9);
            // This matrix holds derivatives of log(coarse + long shift) by log(fine + shift),
            // hence the slope times the ratio of shifted rates; bumped(0) is the coarse rate
            // itself.
            EXPECT_NEAR(y[l][i], slope * (forwards[i] + shifts[i]) / (bumped(0) + longShifts[l]), 1e-9);
        }
    }
    EXPECT_FAILS(ForwardForwardJacobian(coarse, 2, 2), "offset  must be less than period");
    // The coarse state has two rates, and skipping one leaves too few for a period of two.
    EXPECT_FAILS(ForwardForwardJacobian(coarse, 2, 1), "leave no rate");
}

TEST(Adapters, ThereAndBackAndAPeriodOfOneChangeNothing) {
    const FlatVol model = flatVol(3);
    const FwdToCotSwapAdapter swaps(model);
    EXPECT_EQ(swaps.initialRates(), stateOf(forwards).coterminalSwapRates());
    const CotSwapToFwdAdapter back(swaps);
    const FwdPeriodAdapter same(model, 1, 0, {});
    // The element type is spelled out because the two pointers have different classes, from which
    // a braced list cannot deduce one.
    for (const MarketModel* adapted : std::initializer_list<const MarketModel*>{&back, &same}) {
        EXPECT_THAT(adapted->initialRates(), Pointwise(DoubleNear(1e-14), forwards));
        for (Size step = 0; step < n; ++step)
            EXPECT_THAT(adapted->pseudoRoot(step) - model.pseudoRoot(step), Each(DoubleNear(0, 1e-13)));
        EXPECT_FAILS(adapted->pseudoRoot(n), "the index 5 is invalid");
    }

    EXPECT_FAILS(FwdToCotSwapAdapter(flatVol(3, {0, 0, 0.01, 0, 0})),
                 "3rd displacement (0.01) not equal to the previous ones (0)");
    // Stepping from 0.5 to 2 jumps over the fixing at 1.0 and is refused, whereas stopping early
    // at 1 is allowed. Three factors over two steps still cover the five rates.
    EXPECT_FAILS(CotSwapToFwdAdapter(flatVol(3, Reals(n), {0.5, 2})), "skipping 2nd rate time");
    EXPECT_EQ(CotSwapToFwdAdapter(flatVol(3, Reals(n), {0.5, 1})).numberOfSteps(), 2u);
}

TEST(Adapters, LongerPeriodsStartAtTheOffset) {
    const FlatVol model = flatVol(3, shifts);
    const FwdPeriodAdapter coarse(model, 2, 1, {});
    // Without new displacements each coarse rate takes the mean of its fine ones: (0.01 + 0.02) /
    // 2 and (0.04 + 0.08) / 2.
    EXPECT_THAT(coarse.displacements(), Pointwise(DoubleNear(1e-17), {0.015, 0.06}));
    // The last coarse rate fixes at 2.5, so the fine model's step to 4.0 is dropped.
    EXPECT_THAT(coarse.evolution().evolutionTimes(), ElementsAre(0.5, 1.0, 2.0, 2.5));
    EXPECT_GT(coarse.covariance(1)[0][0], 0.0);
    EXPECT_EQ(coarse.covariance(2)[0][0], 0.0); // It has fixed, although the second fine rate in it still moves.
    EXPECT_THAT(FwdPeriodAdapter(model, 2, 0, {0.03}).displacements(), ElementsAre(0.03, 0.03));

    EXPECT_FAILS(FwdPeriodAdapter(model, 0, 0, {}), "period must  be greater than zero");
    EXPECT_FAILS(FwdPeriodAdapter(model, 2, 2, {}), "period must be greater than offset");
    EXPECT_FAILS(FwdPeriodAdapter(model, 9, 7, {}), "leave no rate");
    EXPECT_FAILS(FwdPeriodAdapter(model, 2, 0, shifts), "newDisplacements should be empty,1, or");
    // The coarse rates would fix at 0.5 and 2.0, but the model's single step goes straight to 4.0.
    EXPECT_FAILS(FwdPeriodAdapter(flatVol(n, shifts, {4.0}), 2, 0, {}), "every new rate time except last must be");
}

TEST(ModelDifferences, NeedComparableModelsAndIndicesInRange) {
    const FlatVol few = flatVol(n, shifts, {1, 2});
    const FlatVol many = flatVol(n, shifts, {0.1, 0.2, 0.5, 1, 2, 4});
    EXPECT_FAILS(rateVolDifferences(few, FwdToCotSwapAdapter(flatVol(n))), "initialRates do not match");
    EXPECT_FAILS(rateVolDifferences(few, many), "Evolution times do not match");
    // A model matches itself, so this call gets as far as the comparison of step and rate counts.
    EXPECT_FAILS(rateVolDifferences(few, few), "fewer evolution times (2) than rates (5)");
    EXPECT_FAILS(rateInstVolDifferences(few, few, 2), "the index given is greater than the number of steps");
    // Six evolution times make 5 a valid step, so it is the check against the five rates that
    // refuses it.
    EXPECT_FAILS(rateInstVolDifferences(many, many, 5), "must be less than number of rates (5)");
}

} // namespace
