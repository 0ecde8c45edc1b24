#include "tests/support/closedforms.hpp"
#include "tests/support/expectations.hpp"
#include "zt/pricingengines/vanilla/earlyexercisebound.hpp"

#include <cmath>
#include <utility>

namespace {

using namespace Zantor;
using namespace Testing;

/// The bound for an option at spot 100 on constant rates, a put through its symmetric call.
Real bound(int sign, Real strike, Rate r, Rate q, Volatility vol, Time t) {
    const ExpiryMarket market{100, std::exp(-r * t), std::exp(-q * t), vol * vol * t};
    return mostThatEarlyExerciseAdds(
        symmetricCall(PlainVanillaPayoff(sign > 0 ? Option::Call : Option::Put, strike), market), t);
}

/// The integral that the bound takes piece by piece, for a put at spot 100 where r > 0 and q ≥ 0, taken finely with the
/// boundary at its exact upper bound: ∫₀ᵀ r·K·e^{−rt}·P(S_t < b(t)) dt, b(t) the crossing of the payoff and the
/// European value T − t before expiry (by bisection), and at most K·min(1, r/q). A call is the put on the strike
/// struck at the spot, with the rates exchanged.
Real finely(int sign, Real strike, Rate r, Rate q, Volatility vol, Time t) {
    Real spot = 100;
    if (sign > 0)
        std::swap(spot, strike), std::swap(r, q);
    const Real highest = q > 0.0 ? strike * std::min(1.0, r / q) : strike;
    constexpr int pieces = 2000;
    Real sum = 0.0;
    for (int i = 0; i < pieces; ++i) {
        const Time at = (i + 0.5) * t / pieces, left = t - at;
        Real below = 0.0, above = strike;
        for (int k = 0; k < 60; ++k) {
            const Real x = 0.5 * (below + above);
            (strike - x >= blackScholesMerton(-1, x, strike, r, q, vol, left) ? below : above) = x;
        }
        const Real b = std::min(highest, above), drift = r - q - 0.5 * vol * vol;
        sum += r * strike * std::exp(-r * at) * normalCdf((std::log(b / spot) - drift * at) / (vol * std::sqrt(at)));
    }
    return sum * t / pieces;
}

// What early exercise adds on a Cox-Ross-Rubinstein tree of 2,000 and 2,001 steps, written out in the test, is never
// above the bound: in and out of the money, short and long, at low and high volatilities, with a rate or a yield of 0.
// The puts of an ordinary book of
// American options out of the money (r 3 %, q 1 %, 30 to 40 % over 1 to 3 years) are bounded within a quarter of
// their European value, so that the grid's check on a tree is spared them.
TEST(EarlyExerciseBound, NoTreeAddsMoreByExercisingEarly) {
    struct Case {
        int sign;
        Real strike;
        Rate r, q;
        Volatility vol;
        Time t;
        bool ordinary;
    };
    const Case cases[] = {
        {-1, 85, 0.03, 0.01, 0.4, 3, true},    {-1, 80, 0.03, 0.01, 0.35, 3, true},
        {-1, 87.5, 0.03, 0.01, 0.4, 1, true},  {-1, 75, 0.03, 0.01, 0.3, 3, true},
        {-1, 100, 0.05, 0.0, 0.2, 1, false},   {-1, 100, 0.05, 0.02, 0.2, 0.25, false},
        {-1, 150, 0.08, 0.0, 0.2, 2, false},   {-1, 100, 0.1, 0.0, 0.05, 30, false},
        {-1, 120, 0.06, 0.08, 0.6, 10, false}, {1, 90, 0.02, 0.08, 0.25, 5, false},
        {1, 130, 0.0, 0.05, 0.6, 10, false},   {1, 60, 0.01, 0.1, 0.15, 2, false},
        {1, 110, 0.08, 0.03, 0.3, 0.5, false},
    };
    for (const auto& [sign, strike, r, q, vol, t, ordinary] : cases) {
        SCOPED_TRACE(testing::Message() << sign << ' ' << strike << ' ' << r << ' ' << q << ' ' << vol << ' ' << t);
        const Real most = bound(sign, strike, r, q, vol, t);
        const Real premium = earlyExercisePremiumOnATree(sign, 100, strike, r, q, vol, t, 2000);
        EXPECT_GE(most, premium - 1e-4);
        EXPECT_GE(most, finely(sign, strike, r, q, vol, t));
        if (ordinary) {
            EXPECT_LE(most + premium, 0.25 * blackScholesMerton(sign, 100, strike, r, q, vol, t));
        }
    }
}

// Where early exercise pays for other reasons than a positive rate on the strike or a positive yield on the share,
// no bound is known.
TEST(EarlyExerciseBound, IsTheLargestRealElsewhere) {
    EXPECT_EQ(bound(-1, 100, -0.01, 0.0, 0.2, 1), maxReal);
    EXPECT_EQ(bound(-1, 100, 0.05, -0.01, 0.2, 1), maxReal);
    EXPECT_EQ(bound(1, 100, 0.05, 0.0, 0.2, 1), maxReal);
    EXPECT_EQ(bound(1, 100, -0.01, 0.03, 0.2, 1), maxReal);
}

} // namespace
