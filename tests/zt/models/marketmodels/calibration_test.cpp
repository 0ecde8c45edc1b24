/*
 * Checks the caplet calibrations of coterminal swap-rate models against a shared six-rate market,
 * and the alpha search beneath one of them against figures that can be worked out on paper. The
 * tests build a market, often spoil one part of it, calibrate, and then examine the return value,
 * the failure count, the error figures or the message thrown. Successful calibrations are also
 * turned into swap-rate and forward-rate models, whose covariances are compared with the quotes.
 * The alpha search tests use a two-step caplet small enough for its reachable range to be known
 * exactly.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/array.hpp"
#include "zt/models/marketmodels/calibration/alphafinder.hpp"
#include "zt/models/marketmodels/calibration/alphaform.hpp"
#include "zt/models/marketmodels/calibration/alphaformcalibration.hpp"
#include "zt/models/marketmodels/calibration/maxhomogeneitycalibration.hpp"
#include "zt/models/marketmodels/calibration/originalcalibration.hpp"
#include "zt/models/marketmodels/correlations/cotswapfromfwdcorrelation.hpp"
#include "zt/models/marketmodels/correlations/forwardcorrelations.hpp"
#include "zt/models/marketmodels/curvestates.hpp"
#include "zt/models/marketmodels/models/adapters.hpp"
#include "zt/models/marketmodels/models/piecewiseconstantvariance.hpp"
#include "zt/models/marketmodels/models/pseudorootfacade.hpp"

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include <cmath>

using namespace Zantor;
using testing::DoubleNear;
using testing::Pointwise;

namespace {

using Reals = std::vector<Real>;
using Market = CTSMMCapletCalibration::Market;

constexpr Size n = 6;
// Seven times bound six rates: rate i fixes at entry i and pays at entry i + 1, so the 7.0 is a
// payment time alone.
const Reals rateTimes = {1.0, 2.0, 2.5, 3.5, 4.5, 6.0, 7.0};

// Takes five caplet volatilities, not six, because the sixth is derived below. The correlation is
// computed from the curve state, so the forwards have to be set on it first, and the displacement
// 0.01 is given to both the correlation and the market and must agree.
Market market(Reals capletVols = {0.205, 0.215, 0.21, 0.205, 0.198}) {
    const auto state = boost::make_shared<LMMCurveState>(rateTimes);
    state->setOnForwardRates({0.03, 0.034, 0.037, 0.04, 0.042, 0.043});
    const ExponentialForwardCorrelation forwards(rateTimes, 0.5, 0.2, 1.0);
    Market result{EvolutionDescription(rateTimes),
                  boost::make_shared<CotSwapFromFwdCorrelation>(forwards, *state, 0.01),
                  {},
                  std::move(capletVols),
                  state,
                  0.01};
    for (Size i = 0; i < n; ++i)
        result.displacedSwapVariances.push_back(
            boost::make_shared<PiecewiseConstantAbcdVariance>(0.0, 0.12, 1.0, 0.16, i, rateTimes));
    // The last coterminal swap spans a single period, so its swaption and the last caplet are the
    // same option. Calibrations refuse a market in which the two volatilities differ.
    result.capletVols.push_back(result.displacedSwapVariances.back()->totalVolatility(n - 1));
    return result;
}

// Each rate gets its own starting alpha of 0 and bounds of 1 and -1, hence the vectors of n
// entries. Leaving out the form passes a null pointer.
CTSMMCapletAlphaFormCalibration alphaForm(const Market& quotes, bool maximizeHomogeneity,
                                          const boost::shared_ptr<AlphaForm>& form = {}) {
    return {quotes, Reals(n, 0.0), Reals(n, 1.0), Reals(n, -1.0), maximizeHomogeneity, form};
}

/// Reprices both kinds of option through the models, not through the calibration's own figures.
void expectCalibrates(CTSMMCapletCalibration&& calibration, Natural factors, Natural innerMaxIter = 100) {
    // ASSERT leaves this function on failure, so no results are read from a calibration that did
    // not succeed.
    ASSERT_TRUE(calibration.calibrate(factors, 40, 1e-7, innerMaxIter));
    EXPECT_LE(calibration.capletRmsError(), 1e-7);
    EXPECT_LE(calibration.swaptionMaxError(), 1e-14);

    // Built afresh with default quotes, so the calibration passed in must have been made from an
    // unchanged market() too.
    const Market quotes = market();
    const PseudoRootFacade swaps(calibration);
    const CotSwapToFwdAdapter forwards(swaps);
    for (Size i = 0; i < n; ++i) {
        // Swap rate i has fixed by the end of step i and gathers no variance later, so the sum
        // over the whole evolution can be compared with the quoted variance through step i.
        EXPECT_NEAR(swaps.totalCovariance(n - 1)[i][i], quotes.displacedSwapVariances[i]->totalVariance(i), 1e-14);
        // Dividing by the fixing time turns total variance into a squared volatility. The
        // tolerance follows from the rms bound: if one of six caplets carried the whole error, it
        // could be off by sqrt(6) * 1e-7, about 2.45e-7, which is below 3e-7.
        EXPECT_NEAR(std::sqrt(forwards.totalCovariance(n - 1)[i][i] / rateTimes[i]), quotes.capletVols[i], 3e-7);
    }
}

TEST(CapletCalibration, EveryKindMeetsTheCapletsAndKeepsTheSwaptions) {
    for (const Natural factors : {3, 6}) {
        // The flag means something different for each kind: the last constructor switch of the
        // original calibration, homogeneity maximization for the alpha form, and 100 or 0 inner
        // iterations for the third.
        for (const bool flag : {false, true}) {
            SCOPED_TRACE(testing::Message() << factors << " factors, flag " << flag);
            expectCalibrates(CTSMMCapletOriginalCalibration(market(), Reals(n, 0.02), true, flag), factors);
            expectCalibrates(alphaForm(market(), flag), factors);
            expectCalibrates(CTSMMCapletMaxHomogeneityCalibration(market(), 1.0), factors, flag ? 100 : 0);
        }
    }
}

TEST(CapletCalibration, CapletsThatTheGivenModelAlreadyPricesLeaveItAlone) {
    // With two rates a pass is exact, so the solution nearest to the given volatilities is those themselves.
    const Reals times = {1.0, 2.0, 3.0};
    const auto state = boost::make_shared<LMMCurveState>(times);
    state->setOnForwardRates({0.03, 0.05});
    const auto flat = [&](Volatility sigma, Size rate) {
        return boost::make_shared<PiecewiseConstantAbcdVariance>(0.0, 0.0, 1.0, sigma, rate, times);
    };
    const auto correlation = boost::make_shared<TimeHomogeneousForwardCorrelation>(Matrix{{1, 0}, {0.6, 1}}, times);
    // In the first step the second row has length sqrt(0.18² + 0.24²) = 0.3 and correlation 0.2 *
    // 0.18 / (0.2 * 0.3) = 0.6 with the first. In the second step just that rate is left, again at
    // 0.3. The flat variances and the correlation above therefore describe this same model, and
    // its own first caplet volatility becomes the quote.
    const CotSwapToFwdAdapter given(PseudoRootFacade({Matrix{{0.2, 0}, {0.18, 0.24}}, Matrix{{0, 0}, {0.3, 0}}}, times,
                                                     state->coterminalSwapRates(), {0, 0}));
    const Market quotes{EvolutionDescription(times),
                        correlation,
                        {flat(0.2, 0), flat(0.3, 1)},
                        {given.timeDependentVolatility(0)[0], 0.3},
                        state};

    // The first caplet's variance is quadratic in the second swap rate's volatility over the first
    // step, so two volatilities can match it. The third argument selects the lower one instead of
    // the one nearest to the given volatility.
    CTSMMCapletOriginalCalibration nearestRoot(quotes, {0, 0}, false, false), lowestRoot(quotes, {0, 0}, true, false);
    EXPECT_TRUE(nearestRoot.calibrate(2, 0, 0.0));
    EXPECT_THAT(nearestRoot.timeDependentCalibratedSwaptionVols(1), Pointwise(DoubleNear(1e-13), {0.3, 0.3}));
    EXPECT_TRUE(lowestRoot.calibrate(2, 0, 0.0));
    // The given 0.3 is the upper root here. The lower root prices the caplet just as exactly, so
    // the caplet error alone cannot tell the two apart.
    EXPECT_LT(lowestRoot.timeDependentCalibratedSwaptionVols(1)[0], 0.2);
    EXPECT_NEAR(lowestRoot.capletMaxError(), 0.0, 1e-14);
}

TEST(CapletCalibration, ACapletOutOfReachIsNeverASuccess) {
    // Covers the first caplet, which sees a single step, and one in the middle whose variance
    // builds up over three.
    for (const Size caplet : {0, 2}) {
        Market quotes = market();
        quotes.capletVols[caplet] = 0.01;
        CTSMMCapletOriginalCalibration original(quotes, Reals(n), true, true);
        CTSMMCapletMaxHomogeneityCalibration homogeneous(quotes, 1.0);
        EXPECT_FALSE(original.calibrate(3, 1, 1e-4));
        EXPECT_FALSE(homogeneous.calibrate(3, 1, 1e-4));
        // One unreachable caplet counts as one failure, and this calibration still returns with
        // its swaptions intact.
        EXPECT_EQ(homogeneous.failures(), 1u);
        EXPECT_LE(homogeneous.swaptionMaxError(), 1e-14);

        // The alpha form throws instead of returning false, and afterwards has no alphas to hand
        // out.
        for (const bool maximize : {false, true}) {
            auto calibration = alphaForm(quotes, maximize);
            EXPECT_FAILS(calibration.calibrate(3, 1, 1e-4), "alpha form failure");
            EXPECT_FAILS(calibration.alpha(), "not successfully calibrated yet");
        }
    }
}

TEST(CapletCalibration, ACalibrationThatThrowsChangesNothing) {
    // A caplet out of reach leaves the form where it was.
    Market unreachable = market();
    unreachable.capletVols[0] = 0.01;
    // The form is shared with the calibration, so a search that moved its alpha and then threw
    // would be visible through this pointer. Starting at 0.3 rather than at the search's own 0
    // makes such a leftover show.
    const auto form = boost::make_shared<AlphaFormLinearHyperbolic>(rateTimes, 0.3);
    auto failing = alphaForm(unreachable, false, form);
    EXPECT_FAILS(failing.calibrate(3, 1, 1e-4), "alpha form failure");
    EXPECT_EQ(form->alpha(), 0.3);

    // A calibration that is refused keeps the results of the last one.
    auto calibration = alphaForm(market(), false);
    calibration.calibrate(3, 1, 1e-4);
    // Copies, not references, so that the comparisons after the refused call are against the old
    // values.
    const Reals alpha = calibration.alpha(), marketVols = calibration.mktSwaptionVols();
    const Real error = calibration.capletRmsError();
    // Seven factors cannot be had from six rates.
    EXPECT_FAILS(calibration.calibrate(n + 1, 1, 1e-4), "");
    EXPECT_EQ(calibration.alpha(), alpha);
    EXPECT_EQ(calibration.mktSwaptionVols(), marketVols);
    EXPECT_EQ(calibration.capletRmsError(), error);
}

TEST(CapletCalibration, TheSearchForAnAlphaEndsHoweverFineAGridIsAskedFor) {
    Market quotes = market();
    quotes.capletVols[0] = 0.01;
    // Four billion steps still fit an unsigned 32-bit number, whose maximum is 4,294,967,295.
    // Visiting each grid point would keep this test from ending in reasonable time.
    EXPECT_FAILS(alphaForm(quotes, true).calibrate(3, 1, 1e-4, 4'000'000'000), "alpha form failure");
}

TEST(CapletCalibration, ASwaptionThatTheCapletOverdrawsIsAFailure) {
    // The last swap rate has hardly any variance, and the caplet before it needs much of it to offset its own.
    Market quotes = market();
    quotes.displacedSwapVariances.back() =
        boost::make_shared<PiecewiseConstantAbcdVariance>(0.0, 0.0, 1.0, 0.05, n - 1, rateTimes);
    // The last swaption has changed, so the last caplet has to follow it or the constructors would
    // reject the market.
    quotes.capletVols.back() = quotes.displacedSwapVariances.back()->totalVolatility(n - 1);

    auto bent = alphaForm(quotes, false);
    CTSMMCapletOriginalCalibration original(quotes, Reals(n), true, true);
    CTSMMCapletMaxHomogeneityCalibration capletFirst(quotes, 0.0), swaptionFirst(quotes, 1.0);
    // The element type is spelled out because pointers to three different classes have no common
    // type that a braced list could deduce.
    for (CTSMMCapletCalibration* calibration :
         std::initializer_list<CTSMMCapletCalibration*>{&bent, &original, &capletFirst}) {
        EXPECT_FALSE(calibration->calibrate(3, 1, 1e-4));
        EXPECT_EQ(calibration->failures(), 1u);
        // These three meet the caplet and let the swaption miss; the homogeneity calibration built
        // with 1.0 does the reverse below. Either way calibrate returns false.
        EXPECT_NEAR(calibration->mdlCapletVols()[n - 2], quotes.capletVols[n - 2], 1e-13);
        EXPECT_GT(calibration->swaptionMaxError(), 0.01);
    }
    EXPECT_FALSE(swaptionFirst.calibrate(3, 1, 1e-4));
    EXPECT_LE(swaptionFirst.swaptionMaxError(), 1e-14);
}

TEST(CapletCalibration, ThePartsOfTheMarketMustFit) {
    // Applies one change to an otherwise valid market, so that each message can be traced to that
    // change.
    const auto buildAfter = [](const auto& change) {
        Market quotes = market();
        change(quotes);
        return CTSMMCapletMaxHomogeneityCalibration(quotes, 1.0);
    };
    EXPECT_FAILS(buildAfter([](Market& m) { m.evolution = EvolutionDescription(rateTimes, {1.5}); }),
                 "evolutionTimes ( 1.5 ) not equal to correlation times ( 1 2 2.5 3.5 4.5 6 )");
    EXPECT_FAILS(buildAfter([](Market& m) {
                     m.curveState = boost::make_shared<LMMCurveState>(Reals{1, 2});
                 }),
                 "mismatch between EvolutionDescription and CurveState rate times");
    EXPECT_FAILS(buildAfter([](Market& m) { m.displacedSwapVariances.clear(); }), "displacedSwapVariances size (0)");
    EXPECT_FAILS(buildAfter([](Market& m) { m.capletVols.pop_back(); }), "(6) and mktCapletVols size (5)");
    EXPECT_FAILS(buildAfter([](Market& m) { m.capletVols.back() = 0.2; }), "last caplet vol (0.2) must be equal");
    // Five is n - 1: the sixth caplet is settled by the last swaption and needs no alpha.
    EXPECT_FAILS(alphaForm(market(), true, boost::make_shared<AlphaFormInverseLinear>(Reals{1, 2}, 0.0)),
                 "the alpha form has 2 times, at least 5 required");

    // Construction accepts a variance with too few steps. Rate 3 lives through four steps but this
    // variance has one, which comes to light when calibrate asks for a later step.
    auto tooShort = buildAfter([](Market& m) {
        m.displacedSwapVariances[3] = boost::make_shared<PiecewiseConstantAbcdVariance>(0, 0, 1, 0.2, 0, Reals{1, 2});
    });
    EXPECT_FAILS(tooShort.calibrate(3, 1, 1e-4), "invalid step index");
}

/// Two steps at times 1 and 2, perfectly correlated rates and weights of ±1: the caplet's variance is |p − vols|², and
/// the form (1/(1 + α), 1/(1 + 2α)) can follow p = (0.3, 0.2) exactly at α = 1.
class AlphaFinderTest : public testing::Test {
protected:
    // Runs either search and checks what must hold for any solution before handing it back. An
    // empty result passes through unchecked, for tests that expect none.
    std::optional<AlphaFinder::Solution> solve(bool maximize, Real target, const AlphaFinder::Search& search) {
        const CapletFit fit{first, homogeneous, correlations, 1.0, -1.0, target};
        AlphaFinder finder(form, fit);
        auto solution = maximize ? finder.solveMaximizingHomogeneity(search) : finder.solve(search);
        if (solution) {
            const Reals& v = solution->vols;
            EXPECT_NEAR(std::pow(0.3 - v[0], 2) + std::pow(0.2 - v[1], 2), target, 1e-8);
            // The swaption's total variance over three steps, 3 * 0.0625 = 0.1875, has to survive
            // the reshaping.
            EXPECT_NEAR(DotProduct(v, v), 3 * 0.25 * 0.25, 1e-15);
            // The steps up to the caplet's expiry are scaled by a and the one after it by b, which
            // reuses the form's last value. The form is read after the search, so this also
            // requires it to be left at the returned alpha.
            EXPECT_NEAR(v[0], solution->a * form(0) * 0.25, 1e-15);
            EXPECT_NEAR(v[2], solution->b * form(1) * 0.25, 1e-15);
        }
        return solution;
    }

    const Reals first = {0.3, 0.2}, homogeneous = Reals(3, 0.25), correlations = {1, 1};
    AlphaFormInverseLinear form{{1.0, 2.0}, 0.0};
    /// The least variance at α = 1/2, where the form points along (4, 3): p lies 0.02 off that line.
    static constexpr Real reachedAtOneHalf = 0.02 * 0.02;
};

TEST_F(AlphaFinderTest, StopsWhereTheCapletComesWithinReach) {
    // At alpha 0 the form points along (1, 1) and the least variance is 0.1² / 2 = 0.005, already
    // below 0.01, so the start itself is returned.
    EXPECT_EQ(solve(false, 0.01, {0.0, -0.2, 1.0, 1e-9, 0})->alpha, 0.0);
    // For this target the reachable alphas run from 0.5 to 2.3. The start at 0 lies outside and
    // the end at 1 inside, so the edge is found between them without a grid.
    EXPECT_NEAR(solve(false, reachedAtOneHalf, {0.0, -0.2, 1.0, 0.0, 0})->alpha, 0.5, 1e-12);
    // The end at 50 is out of reach, so the grid has to find the range: 50 / 60 is about 0.83,
    // inside it. The negative tolerance can never be met, yet the search must end.
    EXPECT_NEAR(solve(false, reachedAtOneHalf, {0.0, -0.2, 50.0, -1.0, 60})->alpha, 0.5, 1e-12);
    EXPECT_GT(solve(false, reachedAtOneHalf, {50.0, 1.0, 60.0, 1e-9, 0})->alpha, 1.0);
    // A single step lands on 50, where p is about 0.043 off the form's line, more than the 0.02
    // allowed.
    EXPECT_FALSE(solve(false, reachedAtOneHalf, {0.0, -0.2, 50.0, 1e-9, 1}));
}

TEST_F(AlphaFinderTest, FindsTheMostHomogeneousOfTheFeasibleAlphas) {
    const auto deformation = [&](const AlphaFinder::Solution& solution) {
        const Array change = Array(solution.vols) - Array(homogeneous);
        return DotProduct(change, change);
    };
    const Real best = deformation(*solve(true, reachedAtOneHalf, {0.8, -0.2, 1.0, 0.0, 0}));
    // Equal start and bounds pin the search to one alpha. The values tried, 0.51 up to about 2,
    // lie inside the reachable range, so each has a solution to dereference.
    for (Real alpha = 0.51; alpha < 2.0; alpha += 0.01)
        EXPECT_LE(best, deformation(*solve(false, reachedAtOneHalf, {alpha, alpha, alpha, 1e-9, 0})) + 1e-15);

    // Neither the start nor an end is feasible, so the search goes on outwards from the first grid point that is.
    EXPECT_NEAR(solve(true, reachedAtOneHalf, {0.0, -0.2, 50.0, 1e-10, 80})->alpha, 50.0 / 80, 1e-9);
    // Stepping evenly from 20 down to -0.2 moves by 0.202, so the first reachable point is the
    // 88th, at 2.224. Going on downwards from there arrives at the same optimum as before.
    EXPECT_NEAR(deformation(*solve(true, reachedAtOneHalf, {20.0, -0.2, 50.0, 1e-10, 100})), best, 1e-10);
    // Without grid steps just the start and the two ends are tried, and none of them is reachable.
    EXPECT_FALSE(solve(true, reachedAtOneHalf, {0.0, -0.2, 50.0, 1e-9, 0}));
}

} // namespace
