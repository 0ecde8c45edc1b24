/*
 * Checks curve states, the mappings between swap and forward rates, evolution descriptions and
 * drift calculators against independent reference formulas. Small recursive functions compute
 * bonds, annuities and swap rates from one fixed set of forwards, and the curve states must
 * reproduce them whichever kind of rate they were set on. Derivatives and swap-rate drifts are
 * compared with central differences, forward-rate drifts with sums written out by hand. Further
 * tests pin down which inputs are refused, with what message, and that a refused setter leaves the
 * earlier curve in place.
 */
#include "tests/support/expectations.hpp"
#include "zt/models/marketmodels/curvestates.hpp"
#include "zt/models/marketmodels/driftcomputation/forwardratedrifts.hpp"
#include "zt/models/marketmodels/driftcomputation/swapratedrifts.hpp"
#include "zt/models/marketmodels/evolutiondescription.hpp"
#include "zt/models/marketmodels/swapforwardmappings.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Zantor;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

namespace {

using Reals = std::vector<Real>;

constexpr Size n = 5;
const Reals rateTimes = {0.5, 1.0, 1.75, 2.0, 3.0, 3.5};
// The differences of rateTimes, for example 1.75 - 1.0 = 0.75. The reference functions use these
// while the curve states work from the times, so both have to be changed together.
const Reals taus = {0.5, 0.75, 0.25, 1.0, 0.5};
const Reals forwards = {0.03, 0.045, 0.04, 0.06, 0.05};
const Reals displacements = {0.01, 0.02, 0.0, 0.015, 0.005};
// One row per rate and one column per factor: five rates driven by two factors.
const Matrix pseudoRoot{{0.20, 0.05}, {0.18, -0.02}, {0.15, 0.07}, {0.12, -0.09}, {0.10, 0.11}};

Real bond(const Reals& rates, Size i) {
    return i == 0 ? 1.0 : bond(rates, i - 1) / (1.0 + taus[i - 1] * rates[i - 1]);
}

// Each period is paid at its end, hence the bond at start + 1. An end beyond the last rate is cut
// back to n, and an empty range gives 0.
Real annuityOf(const Reals& rates, Size start, Size end) {
    return start >= std::min(end, n) ? 0.0 : taus[start] * bond(rates, start + 1) + annuityOf(rates, start + 1, end);
}

// Over a single period this reduces to the forward rate itself. The range must hold at least one
// period, or the annuity divided by is 0.
Rate swapRateOf(const Reals& rates, Size start, Size end) {
    return (bond(rates, start) - bond(rates, std::min(end, n))) / annuityOf(rates, start, end);
}

// Swaps near the end are shortened: with a span of 2 the last one covers just one period. A span
// of n gives the coterminal swap rates.
Reals swapRates(Size span) {
    Reals rates;
    for (Size i = 0; i < n; ++i)
        rates.push_back(swapRateOf(forwards, i, i + span));
    return rates;
}

LMMCurveState forwardState() {
    LMMCurveState state(rateTimes);
    state.setOnForwardRates(forwards);
    return state;
}

// Compares everything from the first valid index on with the reference functions. Bonds are
// compared as ratios, since a curve state fixes them only up to a common factor.
void expectTheCurve(const CurveState& state, Size first) {
    for (Size i = first; i < n; ++i) {
        EXPECT_NEAR(state.forwardRate(i), forwards[i], 1e-14);
        EXPECT_NEAR(state.discountRatio(i, n), bond(forwards, i) / bond(forwards, n), 1e-14);
        EXPECT_NEAR(state.coterminalSwapRate(i), swapRateOf(forwards, i, n), 1e-14);
        // Numeraire 3 can be used because no caller starts its window later than index 2.
        EXPECT_NEAR(state.coterminalSwapAnnuity(3, i), annuityOf(forwards, i, n) / bond(forwards, 3), 1e-14);
        // A span of 1 gives the forwards, and 9 runs past the last rate from every start, so it
        // checks that swaps are cut at the end.
        for (const Size span : {1, 2, 3, 9}) {
            EXPECT_NEAR(state.cmSwapRates(span)[i], swapRateOf(forwards, i, i + span), 1e-14);
            EXPECT_NEAR(state.cmSwapAnnuity(n, i, span), annuityOf(forwards, i, i + span) / bond(forwards, n), 1e-14);
        }
    }
}

// A template, so that one helper serves calculators and curve states of different types. Drifts
// start at zero, which is what the comparisons expect for rates that are no longer alive.
template <class Calculator, class State>
Reals driftsOf(const Calculator& calculator, const State& state) {
    Reals drifts(n);
    calculator.compute(state, drifts);
    return drifts;
}

} // namespace

TEST(CurveState, OneCurveAnswersAlikeHoweverItIsSet) {
    Reals bonds;
    for (Size i = 0; i <= n; ++i)
        bonds.push_back(7.0 * bond(forwards, i));
    LMMCurveState fromForwards(rateTimes), fromBonds(rateTimes);
    CoterminalSwapCurveState fromCoterminals(rateTimes);
    CMSwapCurveState fromConstantMaturities(rateTimes, 2);

    // The narrow window comes first and the full one second, so values worked out for indices 2
    // and up cannot stand in for those at 0 and 1.
    for (const Size first : {2, 0}) {
        // Another curve first, so that anything remembered from it shows.
        fromForwards.setOnDiscountRatios(Reals(n + 1, 0.5));
        fromCoterminals.setOnCoterminalSwapRates(displacements);
        // These reads make the states derive further rates from the other curve, which the setters
        // below then have to invalidate.
        fromForwards.coterminalSwapRates();
        fromCoterminals.forwardRates();
        fromCoterminals.cmSwapRates(1);

        fromForwards.setOnForwardRates(forwards, first);
        fromBonds.setOnDiscountRatios(bonds, first);
        fromCoterminals.setOnCoterminalSwapRates(swapRates(n), first);
        fromConstantMaturities.setOnCMSwapRates(swapRates(2), first);
        expectTheCurve(fromForwards, first);
        // Reading through a clone checks that the copy carries the whole curve.
        expectTheCurve(*fromBonds.clone(), first);
        expectTheCurve(fromCoterminals, first);
        expectTheCurve(fromConstantMaturities, first);
    }
    // Exact equality: the rates a state was set on must come back unchanged, not recomputed from
    // bonds.
    EXPECT_EQ(fromConstantMaturities.cmSwapRates(2), swapRates(2));
}

TEST(CurveState, BondsManyOrdersOfMagnitudeApartKeepTheirSwapRates) {
    // The last forward is 1e308, so a bond is 5e307 times the next, and sliding sums of τD lose every digit.
    const Reals halves{0.5, 1, 1.5, 2};
    CoterminalSwapCurveState state(halves);
    state.setOnCoterminalSwapRates({0.03, 0.03, 1e308});
    // Adds up each annuity from its own terms, never subtracting a large sum from another, so it
    // keeps its precision and can serve as the reference.
    const auto swapRate = [&](Size start, Size end) {
        Real annuity = 0.0;
        for (Size j = start; j < end; ++j)
            annuity += 0.5 * state.discountRatio(j + 1, 3);
        return (state.discountRatio(start, 3) - state.discountRatio(end, 3)) / annuity;
    };
    const Reals& twoPeriods = state.cmSwapRates(2);
    for (Size i = 0; i < 3; ++i)
        EXPECT_NEAR(twoPeriods[i] / swapRate(i, std::min<Size>(i + 2, 3)), 1.0, 1e-14) << i;
    // The two-period swap from the second time runs to the end, so it is the coterminal rate of
    // 0.03 given above.
    EXPECT_NEAR(twoPeriods[1], 0.03, 1e-14);

    // One-period swaps are the forwards; the second makes the bond at 1 year 5e-9 times that at 1.5 years.
    CMSwapCurveState forwards(halves, 1);
    forwards.setOnCMSwapRates({0.03, -1.99999999, 0.03});
    EXPECT_NEAR(forwards.forwardRate(0), 0.03, 1e-14);
    EXPECT_NEAR(forwards.forwardRate(2), 0.03, 1e-14);
}

TEST(CurveState, AnswersOnlyInsideItsWindow) {
    LMMCurveState state(rateTimes);
    EXPECT_FAILS(state.forwardRates(), "curve state not initialized yet");
    // The window now starts at index 2. The refused setters below must not disturb it, which the
    // last line of the test confirms.
    state.setOnForwardRates(forwards, 2);
    EXPECT_FAILS(state.setOnForwardRates({0.1}), "rates mismatch: 5 required, 1 provided");
    EXPECT_FAILS(state.setOnDiscountRatios(forwards), "too many discount ratios: 6 required, 5 provided");
    EXPECT_FAILS(state.setOnForwardRates(forwards, n), "first valid index must be less than 5: 5 not allowed");
    EXPECT_FAILS(state.forwardRate(1), "invalid index");
    EXPECT_FAILS(state.forwardRate(n), "invalid index");
    // Bonds have one more index than rates: n is valid for a discount ratio but not for a forward
    // rate, and n + 1 for neither.
    EXPECT_FAILS(state.discountRatio(2, n + 1), "invalid index");
    EXPECT_FAILS(state.coterminalSwapAnnuity(n + 1, 2), "invalid numeraire");
    EXPECT_FAILS(state.cmSwapRates(0), "at least one forward");
    EXPECT_FAILS(CMSwapCurveState(rateTimes, 0), "at least one forward");
    // The Jacobian covers the rates from index 0 on, which this window does not hold.
    EXPECT_FAILS(SwapForwardMappings::coterminalSwapForwardJacobian(state), "invalid index");
    // Both indices are out of range here, and the message shows that the forward index is checked
    // first. The next line makes it valid so that the end index is reported.
    EXPECT_FAILS(SwapForwardMappings::swapDerivative(state, 2, 99, 50), "forward rate index (50) must be less than");
    EXPECT_FAILS(SwapForwardMappings::swapDerivative(state, 2, 99, 4), "end index (99) must not exceed");
    expectTheCurve(state, 2);
}

// Infinity passes every comparison that a rate or a ratio must meet but finiteness, so only that check refuses it.
TEST(CurveState, SettersRefuseARateOrRatioThatIsNotFiniteAndKeepTheirState) {
    const Real infinity = std::numeric_limits<Real>::infinity();
    const Reals bonds = [] {
        Reals ratios;
        for (Size i = 0; i <= n; ++i)
            ratios.push_back(bond(forwards, i));
        return ratios;
    }();
    // Takes the vector by value, so the shared constants stay as they are.
    const auto with = [](Reals values, Size i, Real value) {
        values[i] = value;
        return values;
    };
    const struct {
        Size index;
        Real value;
        const char* message;
    } rates[] = {{0, infinity, "forward rate 0 (inf) must be finite"},
                 {4, infinity, "forward rate 4 (inf) must be finite"},
                 {2, std::nan(""), "forward rate 2 (nan) must be finite"}},
      ratios[] = {{0, infinity, "discount ratio 0 (inf) must be finite and positive"},
                  {5, infinity, "discount ratio 5 (inf) must be finite and positive"},
                  {3, std::nan(""), "discount ratio 3 (nan) must be finite and positive"}};

    LMMCurveState state = forwardState();
    // Bad values at the first, last and a middle position. The curve is checked after each
    // refusal, since a setter that stored values before validating them would leave it half
    // changed.
    for (const auto& c : rates) {
        EXPECT_FAILS(state.setOnForwardRates(with(forwards, c.index, c.value)), c.message);
        expectTheCurve(state, 0);
    }
    for (const auto& c : ratios) {
        EXPECT_FAILS(state.setOnDiscountRatios(with(bonds, c.index, c.value)), c.message);
        expectTheCurve(state, 0);
    }
    // What stands before the first valid index is not read.
    state.setOnForwardRates(with(forwards, 0, infinity), 1);
    state.setOnDiscountRatios(with(bonds, 0, infinity), 1);
    expectTheCurve(state, 1);
}

TEST(SwapForwardMappings, MatchCentralDifferences) {
    using namespace SwapForwardMappings;
    const LMMCurveState state = forwardState();
    const Spread d = 0.02;
    const struct {
        Matrix jacobian, zed;
        std::function<Rate(const Reals&, Size)> swapRate;
    } cases[] = {
        {cmSwapForwardJacobian(state, 2), cmSwapZedMatrix(state, 2, d),
         [](const Reals& f, Size i) { return swapRateOf(f, i, i + 2); }},
        {coinitialSwapForwardJacobian(state), coinitialSwapZedMatrix(state, d),
         [](const Reals& f, Size i) { return swapRateOf(f, 0, i + 1); }},
        {coterminalSwapForwardJacobian(state), coterminalSwapZedMatrix(state, d),
         [](const Reals& f, Size i) { return swapRateOf(f, i, n); }},
    };
    // Row i belongs to a swap rate and column j to the forward that is moved, so one bump of
    // forward j checks a whole column.
    for (const auto& [jacobian, zed, swapRate] : cases) {
        for (Size j = 0; j < n; ++j) {
            Reals up = forwards, down = forwards;
            up[j] += 1e-6;
            down[j] -= 1e-6;
            for (Size i = 0; i < n; ++i) {
                const Rate high = swapRate(up, i), low = swapRate(down, i);
                // A step of 1e-6 leaves rounding noise of roughly 1e-16 / 1e-6 = 1e-10, well
                // inside the tolerance.
                EXPECT_NEAR(jacobian[i][j], (high - low) / 2e-6, 1e-8);
                // The Z matrix holds derivatives between logarithms of displaced rates, so the
                // difference of logs on top is divided by that of the forward, not by 2e-6.
                EXPECT_NEAR(zed[i][j], std::log((high + d) / (low + d)) / std::log((up[j] + d) / (down[j] + d)), 1e-8);
            }
        }
    }
}

TEST(EvolutionDescription, FindsAliveRatesAndMeasures) {
    const EvolutionDescription atFixings({1, 2, 3, 4});
    // Without evolution times given, each step ends at a fixing; the last rate time is just a
    // payment and gets no step.
    EXPECT_THAT(atFixings.evolutionTimes(), ElementsAre(1, 2, 3));
    EXPECT_THAT(atFixings.firstAliveRate(), ElementsAre(0, 1, 2));
    // The offset 2 is added to the numeraires 0, 1 and 2, and the result is capped at the last
    // bond, so 4 becomes 3.
    EXPECT_THAT(moneyMarketPlusMeasure(atFixings, 2), ElementsAre(2, 3, 3));
    // There are three steps, so the fourth entry, 99, is not looked at.
    EXPECT_TRUE(isInMoneyMarketMeasure(atFixings, {0, 1, 2, 99}));
    EXPECT_NO_THROW(checkCompatibility(atFixings, {0, 1, 1}));

    const EvolutionDescription betweenFixings({1, 2, 3}, {0.5, 1.5});
    // The first rate fixes at 1, after the second step has begun at 0.5, so it is still alive in
    // that step.
    EXPECT_THAT(betweenFixings.firstAliveRate(), ElementsAre(0, 0));
    // The second step ends at 1.5, when the bond maturing at 1 is gone, so the numeraire moves on
    // to the one maturing at 2.
    EXPECT_THAT(moneyMarketMeasure(betweenFixings), ElementsAre(0, 1));
}

TEST(EvolutionDescription, RefusesBadTimesAndNumeraires) {
    EXPECT_FAILS(checkIncreasingTimes({}), "at least one time is required");
    EXPECT_FAILS(EvolutionDescription({1.0}), "at least two times are required, 1 provided");
    EXPECT_FAILS(EvolutionDescription({0, 1}), "first time (0) must be greater than zero");
    EXPECT_FAILS(EvolutionDescription({1, 2, 2}), "non increasing rate times: times[1]=2, times[2]=2");
    EXPECT_FAILS(EvolutionDescription({1, 2, HUGE_VAL}), "last time (inf) must be finite");
    EXPECT_FAILS(LMMCurveState({1, 2, HUGE_VAL}), "last time (inf) must be finite");
    // The last rate fixes at 2 and pays at 3, so a step that ends at 2.5 has no rate left to
    // evolve.
    EXPECT_FAILS(EvolutionDescription({1, 2, 3}, {1, 2.5}),
                 "The last evolution time (2.5) is past the last fixing time (2)");
    // Two evolution steps need two relevance ranges, and one is given.
    EXPECT_FAILS(EvolutionDescription({1, 2, 3}, {}, {{0, 1}}), "relevanceRates / evolutionTimes mismatch");

    const EvolutionDescription evolution({1, 2, 3, 4});
    EXPECT_FAILS(checkCompatibility(evolution, {0, 0, 0}),
                 "2nd step, evolution time 2: the numeraire (0), corresponding to rate time 1, is expired");
    EXPECT_FAILS(checkCompatibility(evolution, {3, 3, 4}), "3rd step: the numeraire must lie between 0 and 3");
    EXPECT_FAILS(isInMoneyMarketMeasure(evolution, {0}),
                 "Size mismatch between numeraires (1) and evolution times (3)");
    EXPECT_FAILS(isInTerminalMeasure(evolution, {}), "Size mismatch");
    EXPECT_FAILS(moneyMarketPlusMeasure(evolution, 4),
                 "offset (4) is greater than the max allowed value for numeraire (3)");
}

TEST(Drifts, OfForwardsMatchSumsByHand) {
    const Matrix root{{0.2}, {0.1}};
    const Reals rates = {0.04, 0.05};
    Reals drifts(2);
    // Under the last bond the last rate has no drift. The first has minus the covariance 0.2 * 0.1
    // = 0.02 times 2 * (0.05 + 0.02) / (1 + 2 * 0.05) = 0.14 / 1.1.
    LMMDriftCalculator(root, {0.01, 0.02}, {0.5, 2.0}, 2, 0).compute(rates, drifts);
    EXPECT_THAT(drifts, Pointwise(DoubleNear(1e-17), {-0.02 * 0.14 / 1.1, 0.0}));
    // With the first bond as numeraire the sums run upwards from period 0 and are positive. Normal
    // rates take no displacement, so each term is covariance * tau / (1 + tau * rate), such as
    // 0.04 * 0.5 / 1.02.
    LMMNormalDriftCalculator(root, {0.5, 2.0}, 0, 0).compute(rates, drifts);
    EXPECT_THAT(drifts, Pointwise(DoubleNear(1e-16), {0.04 * 0.5 / 1.02, 0.02 * 0.5 / 1.02 + 0.01 * 2.0 / 1.1}));
}

TEST(Drifts, AllFormsAgreeForOnePeriodSwaps) {
    const LMMCurveState state = forwardState();
    for (Size alive = 0; alive < n; ++alive) {
        // Starts at alive because the calculators refuse a numeraire that has already expired.
        for (Size numeraire = alive; numeraire <= n; ++numeraire) {
            const LMMDriftCalculator calculator(pseudoRoot, displacements, taus, numeraire, alive);
            Reals plain(n);
            // The plain sum serves as the reference for compute and for the constant-maturity
            // calculator, whose one-period swaps are the forwards themselves.
            calculator.computePlain(state, plain);
            EXPECT_THAT(driftsOf(calculator, state), Pointwise(DoubleNear(1e-16), plain));
            EXPECT_THAT(driftsOf(CMSMMDriftCalculator(pseudoRoot, displacements, taus, numeraire, alive, 1), state),
                        Pointwise(DoubleNear(1e-15), plain));
        }
    }
}

TEST(Drifts, OfSwapRatesAreMinusTheCovariationWithAnnuityOverNumeraire) {
    const Real h = 1e-4;
    for (const Size span : {Size{2}, n}) {
        // Moves each rate along one factor by its displaced value times its loading, as a shock of
        // that size would, and rebuilds the curve from the moved rates.
        const auto moved = [&](Size factor, Real distance) {
            Reals rates = swapRates(span);
            for (Size i = 0; i < n; ++i)
                rates[i] += (rates[i] + displacements[i]) * pseudoRoot[i][factor] * distance;
            CMSwapCurveState state(rateTimes, span);
            state.setOnCMSwapRates(rates);
            return state;
        };
        // Rate 0 has expired, as the calculators are built with first alive rate 1, so the
        // numeraires start at 1 and expected[0] stays 0.
        for (const Size numeraire : {1, 3, 5}) {
            Reals expected(n);
            for (Size factor = 0; factor < 2; ++factor) {
                const CMSwapCurveState up = moved(factor, h), down = moved(factor, -h);
                // The central difference of log(annuity / numeraire) over 2h is its loading on
                // this factor. Multiplying by the rate's own loading and summing over both factors
                // gives the covariation.
                for (Size j = 1; j < n; ++j)
                    expected[j] -=
                        pseudoRoot[j][factor] *
                        std::log(up.cmSwapAnnuity(numeraire, j, span) / down.cmSwapAnnuity(numeraire, j, span)) /
                        (2 * h);
            }
            // For a span of n the swaps are coterminal and have a calculator of their own. A move
            // by 0.0 yields the unshifted curve.
            const Reals drifts =
                span == n ? driftsOf(SMMDriftCalculator(pseudoRoot, displacements, taus, numeraire, 1), moved(0, 0.0))
                          : driftsOf(CMSMMDriftCalculator(pseudoRoot, displacements, taus, numeraire, 1, span),
                                     moved(0, 0.0));
            EXPECT_THAT(drifts, Pointwise(DoubleNear(1e-11), expected));
        }
    }
}

TEST(Drifts, RefuseTermsAndStatesThatDoNotFit) {
    EXPECT_FAILS(SMMDriftCalculator(pseudoRoot, {}, {}, 0, 0), "Dim out of range");
    EXPECT_FAILS(LMMDriftCalculator(pseudoRoot, {}, taus, n, 0), "Displacements out of range");
    // The number of taus sets the dimension: five here, against four rows. The next line has the
    // right number of rows but six factors for five rates.
    EXPECT_FAILS(LMMNormalDriftCalculator(Matrix(4, 2), taus, n, 0), "pseudo.rows() not consistent with dim");
    EXPECT_FAILS(LMMNormalDriftCalculator(Matrix(n, 6), taus, n, 0), "not consistent with pseudo.columns()");
    EXPECT_FAILS(LMMNormalDriftCalculator(pseudoRoot, taus, n, n), "Alive out of bounds");
    EXPECT_FAILS(LMMNormalDriftCalculator(pseudoRoot, taus, n + 1, 0), "Numeraire larger than dim");
    // Bond 1 would have matured before the first alive rate, 2.
    EXPECT_FAILS(LMMNormalDriftCalculator(pseudoRoot, taus, 1, 2), "Numeraire smaller than alive");
    EXPECT_FAILS(CMSMMDriftCalculator(pseudoRoot, displacements, taus, n, 0, 0), "at least one forward");

    // A state with one rate can be noticed no earlier than compute, since the calculators are
    // built without seeing a curve.
    LMMCurveState shorter({1, 2});
    shorter.setOnForwardRates({0.05});
    EXPECT_FAILS(driftsOf(LMMNormalDriftCalculator(pseudoRoot, taus, n, 0), shorter), "5 required, 1 provided");
    EXPECT_FAILS(driftsOf(SMMDriftCalculator(pseudoRoot, displacements, taus, n, 0), shorter),
                 "5 required, 1 provided");
}
