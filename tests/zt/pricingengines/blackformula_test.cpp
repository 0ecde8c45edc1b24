#include "tests/support/closedforms.hpp"
#include "tests/support/expectations.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/pricingengines/blackcalculator.hpp"
#include "zt/pricingengines/blackformula.hpp"

#include <cmath>
#include <numbers>

namespace {

using namespace Zantor;
using boost::make_shared;

constexpr Option::Type Call = Option::Call, Put = Option::Put;

TEST(BlackFormula, GivesKnownValuesAndLimits) {
    EXPECT_NEAR(blackFormula(Call, 100, 100 * std::exp(0.05), 0.2, std::exp(-0.05)), 10.450583572186, 1e-10);
    // Displaced, forward and strike are 0.03 and 0.032.
    const Real d1 = std::log(0.03 / 0.032) / 0.3 + 0.15;
    EXPECT_NEAR(blackFormula(Call, -0.008, -0.01, 0.3, 0.95, 0.04),
                0.95 * (0.03 * Testing::normalCdf(d1) - 0.032 * Testing::normalCdf(d1 - 0.3)), 1e-15);
    EXPECT_NEAR(blackFormulaCashItmProbability(Call, 0.012, 0.01, 0.3, 0.02), Testing::normalCdf(d1 - 0.3), 1e-15);
    EXPECT_NEAR(blackFormulaStdDevDerivative(0.012, 0.01, 0.3, 0.95, 0.02), 0.95 * 0.03 * Testing::normalDensity(d1),
                1e-15);
    EXPECT_NEAR(bachelierBlackFormula(Call, 100, 100, 20), 20 / std::sqrt(2 * std::numbers::pi), 1e-13);
    EXPECT_NEAR(bachelierBlackFormula(Call, -1, 2, 4, 0.9) - bachelierBlackFormula(Put, -1, 2, 4, 0.9), 2.7, 1e-14);
    EXPECT_NEAR(blackFormulaVolatilityDerivative(90, 100, 0.4, 4.0, 0.9),
                (blackFormula(Put, 90, 100, 0.40002, 0.9) - blackFormula(Put, 90, 100, 0.39998, 0.9)) / 2e-5, 1e-6);

    EXPECT_EQ(blackFormula(Put, 110, 100, 0.0, 0.5), 5.0);
    EXPECT_EQ(blackFormula(Call, -2, 100, 0.3, 0.5, 2), 51.0);
    EXPECT_EQ(blackFormulaCashItmProbability(Call, 100, 100, 0.0), 0.0);
    EXPECT_EQ(blackFormulaStdDevDerivative(0, 100, 0.3), 0.0);
}

TEST(BlackFormula, RefusesBadInput) {
    EXPECT_FAILS(blackFormula(Call, 1, 1, 0.2, 1, -0.01), "displacement (-0.01) must be non-negative");
    EXPECT_FAILS(blackFormula(Call, -0.01, 1, 0.2), "strike + displacement (-0.01 + 0) must be non-negative");
    EXPECT_FAILS(blackFormula(Call, 1, 0, 0.2), "forward + displacement (0 + 0) must be positive");
    EXPECT_FAILS(bachelierBlackFormula(Call, 1, 1, 0.2, 0), "discount (0) must be positive");
    EXPECT_FAILS(blackFormulaCashItmProbability(Call, 1, 1, -0.2), "stdDev (-0.2) must be non-negative");
    EXPECT_FAILS(blackFormulaImpliedStdDev(Put, 110, 100, 9), "negative Call price (-1) implied by put-call parity");
    EXPECT_FAILS(blackFormulaImpliedStdDev(Call, 110, 100, 101), "root not bracketed");
}

TEST(BlackFormula, ImpliedStdDevInvertsThePrice) {
    for (const Option::Type type : {Call, Put})
        for (const Real strike : {0.02, 0.04, 0.07})
            for (const Real displacement : {0.0, 0.01}) {
                const Real price = blackFormula(type, strike, 0.04, 0.35, 0.9, displacement);
                EXPECT_NEAR(blackFormulaImpliedStdDev(type, strike, 0.04, price, 0.9, displacement, nullReal, 1e-12),
                            0.35, 1e-10);
            }
    // At the money the approximation is σ√T = √(2π)·c/F.
    EXPECT_NEAR(blackFormulaImpliedStdDevApproximation(Call, 100, 100, 7.965567),
                std::sqrt(2 * std::numbers::pi) * 7.965567 / 100, 1e-15);
    EXPECT_NEAR(blackFormulaImpliedStdDevApproximation(Put, 105, 100, blackFormula(Put, 105, 100, 0.2)), 0.2, 1e-3);
}

TEST(BlackFormula, ForgivesAShortfallThatIsOnlyRounding) {
    EXPECT_EQ(blackFormulaImpliedStdDev(Call, 0.03, 0.05, std::nextafter(0.05 - 0.03, 0.0)), 0.0);
    for (int ulps = 1; ulps < 200; ++ulps)
        EXPECT_GE(blackFormula(Call, 100 * (1 + ulps * machineEpsilon), 100, 5e-15), 0.0);
}

TEST(BlackCalculator, GreeksAreTheDerivativesOfTheValue) {
    struct Inputs {
        Real spot = 100, strike = 105, r = 0.05, q = 0.02, vol = 0.25, t = 1.5;
    };
    for (const Option::Type type : {Call, Put})
        for (Size kind = 0; kind < 4; ++kind) {
            const auto calculator = [&](const Inputs& x) {
                const boost::shared_ptr<StrikedTypePayoff> payoffs[] = {
                    make_shared<PlainVanillaPayoff>(type, x.strike),
                    make_shared<CashOrNothingPayoff>(type, x.strike, 7),
                    make_shared<AssetOrNothingPayoff>(type, x.strike), make_shared<GapPayoff>(type, x.strike, 95)};
                return BlackScholesCalculator(payoffs[kind], x.spot, std::exp(-x.q * x.t), x.vol * std::sqrt(x.t),
                                              std::exp(-x.r * x.t));
            };
            const auto slope = [&](Real Inputs::*input, auto result) {
                Inputs up, down;
                const Real h = up.*input * 1e-5;
                up.*input += h;
                down.*input -= h;
                return (result(calculator(up)) - result(calculator(down))) / (2 * h);
            };
            const auto value = [](const BlackScholesCalculator& c) { return c.value(); };
            const auto delta = [](const BlackScholesCalculator& c) { return c.delta(); };

            SCOPED_TRACE(::testing::Message() << type << " of kind " << kind);
            const BlackScholesCalculator black = calculator({});
            EXPECT_GT(black.value(), 0.0);
            EXPECT_NEAR(black.delta(), slope(&Inputs::spot, value), 1e-6);
            EXPECT_NEAR(black.gamma(), slope(&Inputs::spot, delta), 1e-8);
            EXPECT_NEAR(black.vega(1.5), slope(&Inputs::vol, value), 1e-6);
            EXPECT_NEAR(black.rho(1.5), slope(&Inputs::r, value), 1e-6);
            EXPECT_NEAR(black.dividendRho(1.5), slope(&Inputs::q, value), 1e-6);
            EXPECT_NEAR(black.theta(1.5), -slope(&Inputs::t, value), 1e-6);
            EXPECT_NEAR(black.strikeSensitivity(), slope(&Inputs::strike, value), 1e-6);
            EXPECT_NEAR(black.elasticity(), black.elasticityForward(), 1e-12);
        }
}

TEST(BlackCalculator, ProbabilitiesAreThoseOfTheOptionsOwnSide) {
    const BlackCalculator call(Call, 150, 100, 0.2), put(Put, 150, 100, 0.2);
    EXPECT_GT(put.itmCashProbability(), 0.98);
    EXPECT_NEAR(call.itmCashProbability() + put.itmCashProbability(), 1.0, 1e-15);
    EXPECT_NEAR(call.itmAssetProbability() + put.itmAssetProbability(), 1.0, 1e-15);
}

TEST(BlackCalculator, ACertainOutcomeHasTheGreeksOfAForward) {
    for (const auto& [strike, stdDev] : {std::pair{0.0, 0.2}, {80.0, 0.0}}) {
        const BlackCalculator black(Call, strike, 100, stdDev, 0.5);
        EXPECT_EQ(black.value(), 0.5 * (100 - strike));
        EXPECT_EQ(black.delta(50), 1.0);
        EXPECT_EQ(black.gamma(50), 0.0);
        EXPECT_EQ(black.vega(1), 0.0);
        EXPECT_EQ(black.rho(2), strike);
        EXPECT_EQ(black.strikeSensitivity(), -0.5);
    }
    const BlackCalculator onTheKink(Call, 100, 100, 0.0);
    EXPECT_EQ(onTheKink.value(), 0.0);
    EXPECT_FAILS(onTheKink.delta(100), "not defined at the money with a zero stdDev");
    EXPECT_FAILS(BlackCalculator(make_shared<SuperFundPayoff>(1, 2), 1, 1), "unsupported payoff type: SuperFund");
}

// The value is homogeneous in spot and strike, and delta and elasticity do not depend on their scale: only a strike of
// exactly 0 is none, however small the money.
TEST(BlackCalculator, AnyPositiveScaleOfTheMoneyIsPriced) {
    for (const Option::Type type : {Call, Put}) {
        const auto at = [type](Real scale) {
            return BlackScholesCalculator(type, 105 * scale, 100 * scale, std::exp(-0.02), 0.25, std::exp(-0.05));
        };
        const BlackScholesCalculator unit = at(1.0);
        for (const Real scale : {1e-30, 1e-120, 1e-290, 1e30, 1e290}) {
            SCOPED_TRACE(::testing::Message() << type << " at " << scale);
            const BlackScholesCalculator scaled = at(scale);
            EXPECT_NEAR(scaled.value() / scale, unit.value(), 1e-13 * unit.value());
            EXPECT_NEAR(scaled.delta(), unit.delta(), 1e-14);
            EXPECT_NEAR(scaled.gamma() * scale, unit.gamma(), 1e-14);
            EXPECT_NEAR(scaled.elasticity(), unit.elasticity(), 1e-12 * std::abs(unit.elasticity()));
        }
    }
}

TEST(ScaledNormal, SurvivesAnOverflowTimesAnUnderflow) {
    EXPECT_NEAR(expTimesNormalCdf(0, -30) / (0.5 * std::erfc(30 / std::numbers::sqrt2)), 1.0, 1e-12);
    // Mills' ratio at 100 is (1 − 1/x² + 3/x⁴ − …)/x.
    EXPECT_NEAR(expTimesNormalCdf(5000, -100) * std::sqrt(2 * std::numbers::pi), (1 - 1e-4 + 3e-8) / 100, 1e-12);
}

} // namespace
