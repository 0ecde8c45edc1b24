/*
 * Checks a Black volatility surface built from a small grid, and the local volatility that a
 * Black-Scholes process derives from a volatility term structure. The fixture's surface() builds
 * the surface and processOn() puts a structure under a process, whose diffusion() is the local
 * volatility. Expected values are worked out by hand from total variance, volatility squared times
 * time, or from call prices through Dupire's formula.
 */
#include "tests/support/blackscholes.hpp"
#include "zt/pricingengines/blackformula.hpp"
#include "zt/termstructures/volatility/equityfx/blackvariancesurface.hpp"
#include "zt/termstructures/volatility/equityfx/localvoltermstructure.hpp"

#include <cmath>

namespace {

using namespace Zantor;
using namespace Testing;
using boost::make_shared;

class BlackVolatility : public BlackScholesTest {
protected:
    boost::shared_ptr<BlackVarianceSurface>
    surface(std::vector<Date> dates, std::vector<Real> strikes, const Matrix& volatilities,
            BlackVarianceSurface::Extrapolation lower = BlackVarianceSurface::InterpolatorExtrapolation) const {
        return boost::make_shared<BlackVarianceSurface>(today, NullCalendar(), dates, strikes, volatilities,
                                                        Actual360(), lower);
    }

    // The first flat curve is the dividend yield and the second the interest rate, which gives the
    // forward a growth of 3 % in the Dupire test below.
    Process processOn(const boost::shared_ptr<BlackVolTermStructure>& volatility, const Handle<Quote>& spot) const {
        return make_shared<GeneralizedBlackScholesProcess>(spot, flatCurve(0.02), flatCurve(0.05),
                                                           Handle<BlackVolTermStructure>(volatility));
    }

    // On Actual/360 these dates lie at exactly 1 and 2 years.
    const std::vector<Date> years{today + 360, today + 720};
    // Rows are strikes, columns dates. The total variances are 0.09 and 0.125 at strike 90, 0.04
    // and 0.0968 at strike 110.
    const Matrix grid{{0.3, 0.25}, {0.2, 0.22}};
};

TEST_F(BlackVolatility, TheSurfaceIsBilinearInVariance) {
    const auto vols = surface(years, {90, 110}, grid);
    EXPECT_NEAR(vols->blackVol(today + 720, 90), 0.25, 1e-14);
    EXPECT_NEAR(vols->blackVol(0.0, 110), 0.2, 1e-12);
    // Halfway in both time and strike, bilinear interpolation gives the mean of the four nodal
    // variances.
    EXPECT_NEAR(vols->blackVariance(1.5, 100), (0.09 + 0.125 + 0.04 + 0.0968) / 4, 1e-14);
    EXPECT_NEAR(vols->blackForwardVariance(years[0], years[1], 90), 0.035, 1e-14);
    EXPECT_NEAR(vols->blackForwardVol(1.0, 2.0, 90), std::sqrt(0.035), 1e-14);
    // Over an empty interval the forward volatility comes from the local slope of variance, 0.125
    // - 0.09 a year.
    EXPECT_NEAR(vols->blackForwardVol(1.5, 1.5, 90), std::sqrt(0.035), 1e-10);

    // Past the last date the volatility is held, not the variance.
    EXPECT_NEAR(vols->blackVol(5.0, 110, true), 0.22, 1e-14);
    // Variance falls by 0.05 over the 20 from strike 90 to 110, so 20 below 90 the same line gives
    // 0.09 + 0.05.
    EXPECT_NEAR(vols->blackVariance(1.0, 70, true), 0.14, 1e-14);
    EXPECT_NEAR(surface(years, {90, 110}, grid, BlackVarianceSurface::FlatStrikeExtrapolation)->blackVol(1.0, 70, true),
                0.3, 1e-14);
}

TEST_F(BlackVolatility, SaysFromItsNodesWhetherItIsFlatInTime) {
    // Strikes 90 and 110; dates in days, each with a column of volatilities.
    struct Case {
        const char* what;
        std::vector<int> days;
        Matrix volatilities;
        Time horizon;
        bool flat;
    };
    // A relative difference of 1e-8 still counts as a change, whereas the 1e-14 of a later case
    // counts as rounding.
    const Real nearly = 0.2 * (1.0 + 1.0e-8);
    // In the third case the variance at strike 110 runs from 0.08 at 2 years to 0.1875 at 3, so a
    // horizon of 2.5 already sees the change and one of 2 does not.
    const Case cases[] = {
        {"a smile that stays", {360, 720, 1080}, {{0.3, 0.3, 0.3}, {0.2, 0.2, 0.2}}, 5.0, true},
        {"one date", {360}, {{0.3}, {0.2}}, 5.0, true},
        {"a term structure at one strike", {360, 720, 1080}, {{0.3, 0.3, 0.3}, {0.2, 0.2, 0.25}}, 2.5, false},
        {"the same, up to its last equal date", {360, 720, 1080}, {{0.3, 0.3, 0.3}, {0.2, 0.2, 0.25}}, 2.0, true},
        {"a hundred-millionth apart", {360, 720}, {{0.2, nearly}, {0.2, nearly}}, 2.0, false},
        {"apart by rounding", {360, 720}, {{0.2, 0.2 * (1.0 + 1.0e-14)}, {0.2, 0.2}}, 2.0, true},
        // The volatility is 20 % but for a day without variance and a day with two days' worth, closer together than
        // any regular sampling of three years would see.
        {"a pause of a day",
         {360, 500, 501, 502, 1080},
         {{0.2, 0.2, 0.2 * std::sqrt(500.0 / 501.0), 0.2, 0.2}, {0.2, 0.2, 0.2 * std::sqrt(500.0 / 501.0), 0.2, 0.2}},
         3.0,
         false},
    };
    for (const auto& [what, days, volatilities, horizon, flat] : cases) {
        std::vector<Date> dates;
        for (const int day : days)
            dates.push_back(today + day);
        EXPECT_EQ(surface(dates, {90, 110}, volatilities)->isFlatInTime(horizon), flat) << what;
    }
    EXPECT_TRUE(BlackConstantVol(today, NullCalendar(), 0.2, Actual360()).isFlatInTime(30.0));
}

TEST_F(BlackVolatility, RefusesNonsense) {
    EXPECT_FAILS(surface({}, {90, 110}, Matrix(2, 0)), "no option dates given");
    EXPECT_FAILS(surface(years, {110, 90}, grid), "strikes must be strictly increasing");
    EXPECT_FAILS(surface(years, {90}, grid), "mismatch between money-strike vector and vol matrix rows");
    // Sorted and unique in themselves, but the first is the reference date, which the surface
    // already counts as its start.
    EXPECT_FAILS(surface({today, today + 1}, {90, 110}, grid), "dates must be sorted unique!");

    // At strike 90 the variance falls from 0.09 to 0.02, at 110 from 0.04 to 0.02. Building the
    // surface succeeds; the queries that meet the fall are refused.
    const auto falling = surface(years, {90, 110}, {{0.3, 0.1}, {0.2, 0.1}});
    EXPECT_FAILS(falling->blackVol(1.0, 80), "strike (80) is outside the curve domain [90,110]");
    // Extended in a straight line, the variance at strike 200 is 0.04 - 90 * 0.0025 = -0.185.
    EXPECT_FAILS(falling->blackVol(1.0, 200, true), "negative variance");
    // The spot volatility is the forward one from 0 over an instant, on the same variance.
    EXPECT_FAILS(falling->blackForwardVol(0.0, 0.0, 200, true), "no variance at time 1e-05 and strike 200");
    EXPECT_FAILS(falling->blackForwardVol(2.0, 1.0, 100), "2 later than 1");
    EXPECT_FAILS(falling->blackForwardVol(1.0, 2.0, 100), "variances must be non-decreasing");
    EXPECT_FAILS(processOn(falling, makeQuoteHandle(100))->diffusion(1.5, 100), "decreasing variance at strike 100");
}

TEST_F(BlackVolatility, WithoutASmileLocalVolatilityIsForwardVolatility) {
    struct Quadratic : BlackVarianceCurve {
        explicit Quadratic(Date today) : BlackVarianceCurve(today, NullCalendar(), Following, Actual360()) {}
        Date maxDate() const override { return Date::maxDate(); }
        Real blackVarianceImpl(Time t, Real) const override { return 0.02 * t * t; }
    };
    const auto spot = makeQuoteHandle(100);
    // The slope of 0.02 t² at 1 is 0.04; a forward difference with a step of 1/365 adds 0.02 /
    // 365.
    EXPECT_NEAR(processOn(make_shared<Quadratic>(today), spot)->diffusion(1.0, 50), std::sqrt(0.04 + 0.02 / 365),
                1e-12);
    EXPECT_NEAR(processOn(surface(years, {90, 110}, {{0.3, 0.25}, {0.3, 0.25}}), spot)->diffusion(1.5, 95),
                std::sqrt(0.035), 1e-6);

    const Process flat = process({.q = 0.02});
    // The logarithmic drift of 0.01 is the growth less half the variance, 0.03 - 0.02, and the
    // shock 1.5 is scaled by the root of a quarter, 0.5.
    EXPECT_NEAR(flat->evolve(1.0, 80, 0.25, 1.5), 80 * std::exp(0.01 * 0.25 + 0.2 * 0.5 * 1.5), 1e-9);
    EXPECT_FAILS(flat->expectation(0.0, 100.0, 1.0), "not implemented");
}

TEST_F(BlackVolatility, LocalVolatilityIsDupiresAndFollowsTheSpot) {
    struct Smile : BlackVolatilityTermStructure {
        explicit Smile(Date today) : BlackVolatilityTermStructure(today, NullCalendar(), Following, Actual360()) {}
        Date maxDate() const override { return Date::maxDate(); }
        Real minStrike() const override { return 0.0; }
        Real maxStrike() const override { return maxReal; }
        Volatility blackVolImpl(Time t, Real strike) const override {
            const Real y = std::log(strike / 100);
            return 0.2 + 0.01 * t - 0.1 * y + 0.15 * y * y;
        }
    };
    const auto smile = make_shared<Smile>(today);
    const auto spot = make_shared<SimpleQuote>();
    // Built once, before the spot moves, so the second level passes only if the process follows
    // the quote.
    const Process market = processOn(smile, Handle<Quote>(spot));
    const auto call = [&](Time t, Real strike) {
        return blackFormula(Option::Call, strike, spot->value() * std::exp(0.03 * t),
                            std::sqrt(smile->blackVariance(t, strike)), std::exp(-0.05 * t));
    };
    for (const Real level : {100.0, 120.0}) {
        spot->setValue(level);
        for (const Real k : {80.0, 110.0, 130.0}) {
            const Real inTime = (call(1.001, k) - call(0.999, k)) / 0.002;
            const Real inStrike = (call(1, k + 0.1) - call(1, k - 0.1)) / 0.2;
            const Real convexity = (call(1, k + 0.1) - 2 * call(1, k) + call(1, k - 0.1)) / 0.01;
            const Real dupire = (inTime + 0.03 * k * inStrike + 0.02 * call(1, k)) / (0.5 * k * k * convexity);
            EXPECT_NEAR(market->diffusion(1.0, k), std::sqrt(dupire), 1e-5);
        }
    }
}

} // namespace
