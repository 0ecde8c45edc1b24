/*
 * Checks the SABR volatility formula, the fit of its parameters to quoted smiles, and the smile
 * sections that turn volatilities into variances and prices. Most expected figures are worked out
 * apart from the code under test: a direct transcription of the expansion, Black's formulas, or a
 * smile made from known parameters and then recovered. The fit tests build an interpolation, call
 * update() to run the search and then read its results. The section tests move the date between
 * queries, to show what follows the time left and what stays put.
 */
#include "tests/support/expectations.hpp"
#include "tests/support/market.hpp"
#include "tests/support/sabr.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/math/optimization/problem.hpp"
#include "zt/math/optimization/simplex.hpp"
#include "zt/quotes/simplequote.hpp"
#include "zt/termstructures/volatility/sabrinterpolatedsmilesection.hpp"
#include "zt/termstructures/volatility/sabrsmilesection.hpp"
#include "zt/termstructures/volatility/spreadedsmilesection.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <cmath>

using namespace Zantor;

namespace {

constexpr Rate forward = 0.04;
// Increasing, with the fifth strike at the forward, so a smile made from these has points on both
// sides of the money and one exactly on it.
const std::vector<Rate> strikes = {0.02, 0.03, 0.035, 0.0375, 0.04, 0.0425, 0.045, 0.05, 0.06};

std::vector<Volatility> smileOf(const SabrParameters& parameters, Time expiry = 2.0) {
    std::vector<Volatility> vols;
    for (const Rate strike : strikes)
        vols.push_back(sabrVolatility(strike, forward, expiry, parameters));
    return vols;
}

Real haganAsPrinted(Real K, Real f, Real t, const SabrParameters& p) {
    return Testing::haganAsPrinted(K, f, t, p.alpha, p.beta, p.nu, p.rho);
}

TEST(Sabr, FollowsHagansExpansionSmoothlyThroughTheMoney) {
    const SabrParameters parameters{0.05, 0.6, 0.45, -0.3};
    for (const Rate strike : {0.001, 0.03, 0.05, 0.5}) {
        EXPECT_NEAR(sabrVolatility(strike, forward, 3.0, parameters), haganAsPrinted(strike, forward, 3.0, parameters),
                    1e-13);
        // With beta 1 and nu 0 the model is plain lognormal, so the volatility is alpha at each
        // strike, whatever rho is.
        EXPECT_DOUBLE_EQ(sabrVolatility(strike, forward, 3.0, {0.2, 1.0, 0.0, 0.5}), 0.2);
    }
    const Volatility atTheMoney = sabrVolatility(forward, forward, 3.0, parameters);
    // At the money the expansion has a ratio that tends to 0/0. The steps grow threefold from
    // 1e-16, where 1 + step still rounds to 1, to just under 1e-4, so they cross the point where a
    // special case would hand over to the general formula. A jump there would exceed the bound,
    // which grows with the step.
    for (Real step = 1e-16; step < 1e-4; step *= 3.0)
        EXPECT_NEAR(sabrVolatility(forward * (1.0 + step), forward, 3.0, parameters), atTheMoney, 0.2 * step + 1e-15);
}

TEST(Sabr, RefusesBadArgumentsInOrder) {
    // All four parameters are wrong, and each call below mends what the one before it tripped on,
    // so the message shows which check comes first.
    const SabrParameters bad{0.0, 2.0, -1.0, 1.0};
    EXPECT_FAILS(sabrVolatility(0.0, 0.0, -1.0, bad), "strike must be positive: 0.000000 % not allowed");
    EXPECT_FAILS(sabrVolatility(0.1, 0.0, -1.0, bad), "at the money forward rate must be positive");
    EXPECT_FAILS(sabrVolatility(0.1, 0.1, -1.0, bad), "expiry time must be non-negative: -1 not allowed");
    EXPECT_FAILS(sabrVolatility(0.1, 0.1, 0.0, bad), "alpha must be positive");
    EXPECT_FAILS(validateSabrParameters({0.1, 2.0, -1.0, 1.0}), "beta must be in (0.0, 1.0): 2 not allowed");
    EXPECT_FAILS(validateSabrParameters({0.1, 1.0, -1.0, 1.0}), "nu must be non negative");
    // Beta is 0.0 here and 1.0 in the line above; both get past the beta check, so a later message
    // comes through.
    EXPECT_FAILS(validateSabrParameters({0.1, 0.0, 0.0, 1.0}), "rho square must be less than one");
}

TEST(SabrFit, RecoversASmileAndKeepsFixedParametersExactly) {
    // Each pair is a true smile and the settings to fit it with: all free, some fixed at the
    // truth, or, in the third, started far from the answer with beta, nu and rho at or near the
    // ends of their ranges.
    const std::pair<SabrParameters, SabrFit> cases[] = {
        {{0.05, 0.6, 0.45, -0.3}, {}},
        {{0.05, 0.6, 0.45, -0.3}, {.alpha = {nullReal, true}, .beta = {0.6, true}, .vegaWeighted = true}},
        {{0.05, 0.6, 0.45, -0.3}, {.alpha = {40.0}, .beta = {0.0}, .nu = {0.0}, .rho = {0.99999}}},
        {{0.05, 0.6, 0.0, 0.0}, {.nu = {0.0, true}, .rho = {0.0, true}}},
        {{0.008, 0.0, 0.3, 0.2}, {.beta = {0.0, true}}},
        {{0.2, 1.0, 0.1, 0.99999}, {.beta = {1.0, true}, .rho = {0.99999, true}}},
    };
    // Bound by value: errorAccept is set on the copy, while the cases themselves are const.
    for (auto [truth, fit] : cases) {
        SCOPED_TRACE(testing::Message() << truth.nu << ' ' << fit.alpha.value << ' ' << fit.beta.value);
        const std::vector<Volatility> vols = smileOf(truth);
        fit.errorAccept = 1e-8;
        SABRInterpolation smile(strikes, vols, 2.0, forward, fit);
        // Building the interpolation fits nothing; the error stays null until update().
        EXPECT_EQ(smile.rmsError(), nullReal);
        smile.update();
        EXPECT_LT(smile.maxError(), 1e-7);
        EXPECT_NEAR(smile(0.055), sabrVolatility(0.055, forward, 2.0, truth), 1e-6);
        // A tolerance of zero makes this an exact comparison, since a fixed parameter must come
        // back untouched by the search.
        EXPECT_NEAR(smile.beta(), truth.beta, fit.beta.isFixed ? 0.0 : 1e-4);
        EXPECT_NEAR(smile.nu(), truth.nu, fit.nu.isFixed ? 0.0 : 1e-4);
        EXPECT_NEAR(smile.rho(), truth.rho, fit.rho.isFixed ? 0.0 : 1e-4);
    }
}

TEST(SabrFit, RecoversFromAMistypedVolatility) {
    const std::vector<Rate> levels = {0.02, 0.025, 0.03, 0.035, 0.04, 0.05};
    std::vector<Volatility> vols = {0.325, 0.293, 0.271, 0.256, 0.247, 0.238};
    SABRInterpolation smile(levels, vols, 4.0, 0.03, {.method = boost::make_shared<Simplex>(0.01)});
    // Changes one volatility in place and fits again, so the test counts on update() reading the
    // vector anew. The strike 0.08 lies beyond the last level, 0.05, hence the flag that allows
    // extrapolation.
    const auto wingWith = [&](Volatility atTheMoney) {
        vols[2] = atTheMoney;
        smile.update();
        return smile(0.08, true);
    };
    const Volatility before = wingWith(0.271);
    // A hundred times the right figure. A search that started from the parameters this fit leaves
    // behind could stay stuck near them once the figure is put right.
    wingWith(27.1);
    EXPECT_NEAR(wingWith(0.271), before, 1e-5);
}

TEST(SabrFit, RefitsAsAFreshOneWould) {
    const std::vector<Rate> levels = {0.02, 0.025, 0.03, 0.035, 0.04, 0.05};
    for (const std::vector<Volatility>& vols :
         {std::vector{0.325, 0.293, 0.271, 0.256, 0.247, 0.238}, std::vector{0.2, 0.21, 0.19, 0.2, 0.22, 0.35}}) {
        SABRInterpolation fresh(levels, vols, 4.0, 0.03);
        fresh.update();
        SABRInterpolation smile(levels, vols, 4.0, 0.03);
        for (int refit = 1; refit <= 3; ++refit) {
            smile.update();
            // Exact equality: each refit must start where a fresh fit does, not from the last
            // result, or the figures would drift in their last digits.
            EXPECT_EQ(smile(0.08, true), fresh(0.08, true)) << vols.back() << " refit " << refit;
            EXPECT_EQ(smile.alpha(), fresh.alpha()) << vols.back() << " refit " << refit;
        }
    }
}

/// Ends each pass at the next of the given points, after a last trial that is always a perfect fit.
struct ScriptedMethod : OptimizationMethod {
    EndCriteria::Type minimize(Problem& problem, const EndCriteria&) override {
        // Only alpha is free in the test that uses this, and the fit takes it as the square of its
        // variable, hence the root. Calling at() makes a pass beyond the script throw.
        problem.setCurrentValue({std::sqrt(alphas.at(passes++))});
        // A fit that kept the last point tried, and not the one the method settled on, would
        // report alpha 0.2 and no error.
        problem.value({std::sqrt(0.2)});
        // Only the second pass ends this way, so the criteria reported tell which pass was kept.
        return passes == 2 ? EndCriteria::StationaryPoint : EndCriteria::Unknown;
    }

    std::vector<Real> alphas = {0.3, 0.21, 0.25, 0.2, 0.2};
    Size passes = 0;
};

TEST(SabrFit, KeepsTheBestOfItsPasses) {
    // With beta 1 and nu 0 the volatility is alpha at each strike, so the first three passes miss
    // by 0.1, 0.01 and 0.05. The second is best, though neither first nor last.
    const std::vector<Volatility> vols(strikes.size(), 0.2);
    const auto method = boost::make_shared<ScriptedMethod>();
    SABRInterpolation smile(
        strikes, vols, 2.0, forward,
        {.beta = {1.0, true}, .nu = {0.0, true}, .rho = {0.0, true}, .method = method, .maxGuesses = 3});
    smile.update();
    EXPECT_EQ(method->passes, 3u);
    EXPECT_NEAR(smile.alpha(), 0.21, 1e-6);
    // Nine errors of 0.01, with their squares summed and divided by 9 - 1.
    EXPECT_NEAR(smile.rmsError(), 0.01 * std::sqrt(9.0 / 8.0), 1e-6);
    EXPECT_EQ(smile.endCriteria(), EndCriteria::StationaryPoint);
    smile.update(); // One search from the start, which its first pass ends: 0.2 fits exactly.
    EXPECT_EQ(method->passes, 4u);

    const std::vector<Volatility> undefined(strikes.size(), std::nan(""));
    // Rewinds the script: after four passes only one of its five points is left, and running past
    // the end would throw another message than the one expected.
    method->passes = 0;
    EXPECT_FAILS(SABRInterpolation(strikes, undefined, 2.0, forward,
                                   {.beta = {1.0, true}, .nu = {0.0, true}, .rho = {0.0, true}, .method = method})
                     .update(),
                 "SABR fit failed");
}

using SmileSections = Testing::MarketTest;

TEST_F(SmileSections, ASpreadOverAFlatSmileGivesBlacksFigures) {
    const auto flat = boost::make_shared<FlatSmileSection>(today + 730, 0.15, Actual365Fixed(), Date(), forward);
    const SpreadedSmileSection section(flat, makeQuoteHandle(0.05));
    const Real stdDev = 0.2 * std::sqrt(2.0), strike = 0.05;
    // The volatility is 0.15 + 0.05 = 0.2 over 730/365 = 2 years. As the smile is flat, the
    // digitals and the density have closed forms with no slope term.
    const Real d2 = std::log(forward / strike) / stdDev - stdDev / 2;

    EXPECT_NEAR(section.optionPrice(strike, Option::Call, 0.9),
                0.9 * (forward * normalCdf(d2 + stdDev) - strike * normalCdf(d2)), 1e-15);
    // The last argument is the strike gap of a finite difference, so the tolerance is looser than
    // for the option price.
    EXPECT_NEAR(section.digitalOptionPrice(strike, Option::Call, 0.9, 1e-5), 0.9 * normalCdf(d2), 1e-7);
    EXPECT_NEAR(section.digitalOptionPrice(strike, Option::Put, 0.9, 1e-5), 0.9 * normalCdf(-d2), 1e-7);
    EXPECT_NEAR(section.digitalOptionPrice(0.0, Option::Call, 0.9, 1e-5), 0.9, 1e-7);
    EXPECT_NEAR(section.density(strike, 1.0, 1e-5), normalPdf(d2) / (strike * stdDev), 1e-5);
    // The factor 0.01 makes this the change in price for one point of volatility.
    EXPECT_NEAR(section.vega(strike, 0.9), 0.01 * 0.9 * strike * normalPdf(d2) * std::sqrt(2.0), 1e-15);

    moveTo(today + 365);
    EXPECT_NEAR(section.variance(strike), 0.04, 1e-15);
    moveTo(today + 730);
    // On the expiry date itself no time is left, but the query still succeeds; it fails from the
    // next day on.
    EXPECT_EQ(section.variance(strike), 0.0);
    EXPECT_FAILS(FlatSmileSection(1.0, 0.2, Actual365Fixed()).vega(strike, 1.0), "must provide atm level");
}

TEST_F(SmileSections, AnExpiredOneLetsTheDateMoveAndFailsItsQueriesUntilItMovesBack) {
    const auto flat = boost::make_shared<FlatSmileSection>(today + 730, 0.15, Actual365Fixed(), Date(), forward);
    const auto interpolated =
        boost::make_shared<InterpolatedSmileSection>(today + 730, std::vector{0.02, 0.06}, makeQuoteHandles({0.3, 0.5}),
                                                     makeQuoteHandle(forward), Actual365Fixed(), Linear());
    const SpreadedSmileSection spreaded(flat, makeQuoteHandle(0.05));
    const std::vector<const SmileSection*> sections{flat.get(), interpolated.get(), &spreaded};
    // σ²·2 for σ = 0.15, the mean of 0.3 and 0.5 over √2, and 0.15 + 0.05.
    const Real variances[] = {0.045, 0.16, 0.08};
    for (Size i = 0; i < sections.size(); ++i)
        EXPECT_NEAR(sections[i]->variance(0.04), variances[i], 1e-15);

    // The move itself must not throw, as the failure is left to the queries that need the time to
    // expiry. The exercise date needs none and is still given.
    EXPECT_NO_THROW(moveTo(today + 731));
    const char* expired = "expiry date (March 12th, 2016) must be greater than reference date (March 13th, 2016)";
    for (const SmileSection* section : sections) {
        EXPECT_FAILS(section->volatility(0.04), expired);
        EXPECT_FAILS(section->variance(0.04), expired);
        EXPECT_FAILS(section->optionPrice(0.04, Option::Call, 1.0), expired);
        EXPECT_FAILS(section->exerciseTime(), expired);
        EXPECT_EQ(section->exerciseDate(), today + 730);
    }

    moveTo(today + 365);
    EXPECT_NEAR(flat->variance(0.04), 0.0225, 1e-15);
    // Still divided by the root of the first two years, though one is left.
    EXPECT_NEAR(interpolated->volatility(0.04), 0.4 / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(spreaded.volatility(0.04), 0.2, 1e-15);
}

TEST_F(SmileSections, AnInterpolatedOneFollowsItsQuotesAndKeepsItsVolatilitiesAsTimePasses) {
    const auto quote = boost::make_shared<SimpleQuote>(0.6);
    const std::vector stdDevs = {makeQuoteHandle(0.4), Handle<Quote>(quote)};
    const InterpolatedSmileSection section(today + 1460, {0.02, 0.04}, stdDevs, makeQuoteHandle(0.03), Actual365Fixed(),
                                           Linear());
    // Over four years the deviations 0.4 and 0.6 give volatilities 0.2 and 0.3; the line through
    // them reaches 0.35 at 0.05.
    EXPECT_NEAR(section.volatility(0.05), 0.35, 1e-15);
    quote->setValue(0.8);
    moveTo(today + 1095);
    // The new quote gives 0.8 / 2 = 0.4, and halfway to 0.2 is 0.3. Dividing by the one year left
    // would give 0.6. The variance does use the time left: 0.3² · 1 = 0.09.
    EXPECT_NEAR(section.volatility(0.03), 0.3, 1e-15);
    EXPECT_NEAR(section.variance(0.03), 0.09, 1e-15);

    const auto numbers = [](Time t, std::vector<Rate> at) {
        return InterpolatedSmileSection(t, std::move(at), std::vector{0.1, 0.2}, 0.03, Linear(), Actual365Fixed())
            .volatility(0.03);
    };
    EXPECT_FAILS(numbers(0.0, {0.02, 0.04}), "not available");
    EXPECT_FAILS(numbers(1.0, {0.04, 0.02}), "non increasing strikes");
    EXPECT_FAILS(numbers(1.0, {0.02, 0.03, 0.04}), "mismatch between number of strikes (3)");
}

TEST_F(SmileSections, ASabrOneHoldsItsVolatilityBelowTheLowestStrike) {
    const SabrParameters parameters{0.05, 0.6, 0.45, -0.3};
    const SabrSmileSection section(2.0, forward, parameters);
    // Strikes below 1e-5 take the volatility at 1e-5, as the formula itself refuses a strike that
    // is not positive.
    EXPECT_EQ(section.volatility(-0.01), sabrVolatility(1e-5, forward, 2.0, parameters));
    EXPECT_FAILS(SabrSmileSection(2.0, 0.0, parameters), "at the money forward rate must be positive");
}

TEST_F(SmileSections, AFittedOneSkipsMissingQuotesAndRefitsAsTimePasses) {
    const SabrParameters truth{0.05, 0.6, 0.45, -0.3};
    std::vector<Spread> strikeSpreads;
    std::vector<Handle<Quote>> volSpreads;
    for (const Rate strike : strikes) {
        strikeSpreads.push_back(strike - forward);
        volSpreads.push_back(makeQuoteHandle(sabrVolatility(strike, forward, 2.0, truth) - 0.18));
    }
    // The quote for strike 0.02 has no value, so the lowest strike becomes 0.03. The other eight
    // still fix the parameters well enough to give back the volatility at 0.02.
    volSpreads.front() = makeQuoteHandle(nullReal);
    const auto build = [&] {
        return boost::make_shared<SabrInterpolatedSmileSection>(today + 730, makeQuoteHandle(forward), strikeSpreads,
                                                                true, makeQuoteHandle(0.18), volSpreads,
                                                                SabrFit{.beta = {0.6, true}}, Actual365Fixed());
    };
    const auto section = build();
    EXPECT_NEAR(section->minStrike(), 0.03, 1e-15);
    EXPECT_NEAR(section->volatility(0.02), sabrVolatility(0.02, forward, 2.0, truth), 1e-7);

    moveTo(today + 365);
    // The same volatilities over one year in place of two: the expansion's time term shrinks, so
    // alpha must rise above 0.05 to make up for it.
    EXPECT_GT(section->alpha(), 0.0501);
    EXPECT_EQ(section->alpha(), build()->alpha());
    // The lambda holds the vectors by reference, so the next build sees eight volatilities. The
    // missing quote is among them: the sizes are compared with it still counted.
    volSpreads.pop_back();
    EXPECT_FAILS(build(), "mismatch between number of strikes (9) and number of volatilities (8)");
}

} // namespace
