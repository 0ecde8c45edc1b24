#include "zt/pricingengines/vanilla/baroneadesiwhaleyengine.hpp"

#include "zt/math/comparison.hpp"
#include "zt/math/distributions/normaldistribution.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/math/integrals/gaussianquadratures.hpp"
#include "zt/math/optimization/goldensection.hpp"
#include "zt/math/solvers1d/brent.hpp"
#include "zt/pricingengines/blackformula.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

constexpr Size maxIterations = 100;

Real signOf(const StrikedTypePayoff& payoff) {
    ZT_REQUIRE(payoff.optionType() == Option::Call || payoff.optionType() == Option::Put, "unknown option type");
    return payoff.optionType();
}

/// The power Q of the spot in the early-exercise premium: the root of Q² + 2μQ − k on the option's side of zero.
Real premiumPower(const ExpiryMarket& market, Real sign) {
    const DiscountFactor discount = market.riskFreeDiscount;
    const Real rateFactor = close(discount, 1.0, 1000) ? 1.0 : -std::log(discount) / (1.0 - discount);
    const Real mu = market.logDrift();
    return -mu + sign * std::sqrt(mu * mu + 2.0 * rateFactor / market.variance);
}

/// The authors' first guess, between the strike and the boundary of an option of `power`.
Real seedWith(const ExpiryMarket& market, Real sign, Real strike, Real power) {
    const Real carry = std::log(market.dividendDiscount / market.riskFreeDiscount);
    const Real slope = carry + 2.0 * sign * market.stdDev();
    // A call of power 1 has its boundary at infinity.
    if (power == 1.0)
        return strike * (1.0 + slope);
    const Real reach = strike / (power - 1.0);
    return strike - reach * std::expm1(-slope * strike / reach);
}

/// The guess from the boundary of the perpetual option, whose power of the spot is the root of Q² + 2μQ − 2r/σ² on
/// the option's side. Where rates below zero leave it no real root, or a boundary at no positive price, the finite
/// option's `power` stands in for it.
Real seed(const ExpiryMarket& market, Real sign, Real strike, Real power) {
    if (const Real lambdaSquared = market.lambdaSquared(); lambdaSquared >= 0.0) {
        const Real guess = seedWith(market, sign, strike, -market.logDrift() + sign * std::sqrt(lambdaSquared));
        if (std::isfinite(guess) && guess > 0.0)
            return guess;
    }
    return seedWith(market, sign, strike, power);
}

Real d1(const ExpiryMarket& market, Real strike) {
    return (std::log(market.forward() / strike) + 0.5 * market.variance) / market.stdDev();
}

Real europeanValue(const StrikedTypePayoff& payoff, const ExpiryMarket& market) {
    return blackFormula(payoff.optionType(), payoff.strike(), market.forward(), market.stdDev(),
                        market.riskFreeDiscount);
}

/// The premium at which the value pastes smoothly to the payoff, were the spot on the exercise boundary.
Real boundaryPremium(const ExpiryMarket& market, Real sign, Real strike, Real power) {
    return sign * (1.0 - market.dividendDiscount * normalCdf(sign * d1(market, strike))) * market.spot / power;
}

/// The market from today to `fraction` of the life, or from there to expiry where `rest`, on the rates and variance
/// to expiry spread evenly over it.
ExpiryMarket partOfTheLife(const ExpiryMarket& market, Real fraction, bool rest) {
    const Real share = rest ? 1.0 - fraction : fraction;
    return {.spot = market.spot,
            .riskFreeDiscount = std::pow(market.riskFreeDiscount, share),
            .dividendDiscount = std::pow(market.dividendDiscount, share),
            .variance = market.variance * share};
}

/// What exercising a call at the one date `fraction` of its life from today adds to holding it to expiry, where it is
/// exercised there wherever its payoff beats the European value of the rest of its life: D(t)·E[(S_t − K − c(S_t))⁺]
/// over the lognormal spot S_t, for the European value c over the rest. That is the value of one way of exercising,
/// so no more than the American premium. The gain S − K − c(S) is concave in S (its second derivative is minus the
/// gamma), so it is positive on one interval at most, which ends where it falls back below zero if the yield over the
/// rest is below zero: the interval is found in the standard normal variable z of S_t by Brent's method, within
/// ±10, and the integral over it by Gauss-Legendre rules on pieces no wider than 1.
Real oneDateExercisePremium(const ExpiryMarket& market, Real strike, Real fraction) {
    if (!(fraction > 0.0 && fraction < 1.0))
        return 0.0;
    const ExpiryMarket toDate = partOfTheLife(market, fraction, false), rest = partOfTheLife(market, fraction, true);
    const Real stdDev = toDate.stdDev(), restStdDev = rest.stdDev();
    const auto spotAt = [&](Real z) { return toDate.forward() * std::exp(stdDev * z - 0.5 * toDate.variance); };
    const auto zOf = [&](Real spot) { return (std::log(spot / toDate.forward()) + 0.5 * toDate.variance) / stdDev; };
    const auto gain = [&](Real z) {
        const Real spot = spotAt(z);
        return spot - strike -
               blackFormula(Option::Call, strike, spot * rest.dividendDiscount / rest.riskFreeDiscount, restStdDev,
                            rest.riskFreeDiscount);
    };

    constexpr Real reach = 10.0;
    constexpr Real accuracy = 1e-10;
    Real low = std::max(zOf(strike), -reach), high = reach;
    // The gain is greatest where the delta e^{−q(T−t)}·N(d₁) is 1, which a yield below zero over the rest reaches;
    // where that lies more than `reach` standard deviations below the forward, the gain within reach is greatest at its
    // lower end.
    if (rest.dividendDiscount > 1.0) {
        const Real d1 = InverseCumulativeNormal::standard_value(1.0 / rest.dividendDiscount);
        const Real peak =
            strike * rest.riskFreeDiscount / rest.dividendDiscount * std::exp(rest.stdDev() * d1 - 0.5 * rest.variance);
        high = std::clamp(zOf(peak), -reach, reach);
    }
    if (!(low <= high) || !(gain(high) > 0.0))
        return 0.0;
    const Brent solver;
    if (gain(low) < 0.0)
        low = solver.solve(gain, accuracy, 0.5 * (low + high), low, high);
    if (high < reach && gain(reach) < 0.0)
        high = solver.solve(gain, accuracy, 0.5 * (high + reach), high, reach);
    else
        high = reach;

    const TabulatedGaussLegendre rule(20);
    const int pieces = std::max(1, int(std::ceil(high - low)));
    const Real halfWidth = 0.5 * (high - low) / pieces;
    Real integral = 0.0;
    for (int piece = 0; piece < pieces; ++piece) {
        const Real middle = low + (2 * piece + 1) * halfWidth;
        integral += halfWidth * rule([&](Real u) {
                        const Real z = middle + halfWidth * u;
                        return normalPdf(z) * std::max(gain(z), 0.0);
                    });
    }
    return toDate.riskFreeDiscount * integral;
}

/// The most that `oneDateExercisePremium` is worth over the dates of the life, a put's as that of its symmetric call
/// (put-call symmetry holds date by date).
Real bestOneDateExercisePremium(const StrikedTypePayoff& payoff, const ExpiryMarket& market) {
    const SymmetricCall call = symmetricCall(payoff, market);
    return sampledMaximum([&](Real fraction) { return oneDateExercisePremium(call.market, call.strike, fraction); },
                          0.0, 1.0, 16, 1e-6, 100);
}

/// The value of the strategy of `BaroneAdesiWhaleyApproximationEngine::constantBarrierCallValue`, for a barrier above
/// both the spot and the strike. In the log price x of the life, a Brownian motion of drift m and variance v in a time
/// that runs from 0 to 1 (the market's totals, spread evenly over the life), with b = ln(H/S) and the rate ρ = −ln D:
/// - The hit pays (H − K)·E[e^{−ρτ}; τ ≤ 1] at its time τ. The first-passage density of drift m is that of no drift
///   times e^{bm/v − m²τ/(2v)}, and that of no drift is 2n(w) dw in w = b/√(vτ), so the expectation is the integral
///   from b/√v to ∞ of 2n(w)·exp(bm/v − (m²/(2v) + ρ)·b²/(v w²)) dw. Rates below zero can make m²/(2v) + ρ negative,
///   where the closed form through its root fails; the integral is taken by Gauss-Legendre rules, on pieces doubling
///   from the lower end up to 1, over which the exponent varies on the scale of the lower end, then of width 1 over a
///   further 9, past which n(w) is below 1e-18.
/// - The paths that never reach H pay (S eˣ − K)⁺ at expiry. By reflection the density of x among them, below b, is
///   that of x less e^{2mb/v} times that of x − 2b, each normal of mean m and variance v, so their value integrates
///   in closed form: D·[S e^{m+v/2} (N(d − s) − N(c − s)) − K (N(d) − N(c))] for each normal, where c and d are ln(K/S)
///   and b standardised by it and s = √v; S e^{m+v/2} is the forward, and S e^{m+2b+v/2} the forward times e^{2b}.
Real constantBarrierCall(const ExpiryMarket& market, Real strike, Real barrier) {
    const Real spot = market.spot, v = market.variance, s = std::sqrt(v);
    const Real m = std::log(market.dividendDiscount / market.riskFreeDiscount) - 0.5 * v;
    const Real rate = -std::log(market.riskFreeDiscount);
    const Real b = std::log(barrier / spot), lowest = b / s;

    const TabulatedGaussLegendre rule(20);
    const Real decay = 0.5 * m * m / v + rate, scale = b * b / v;
    const auto discountedDensity = [&](Real w) {
        return 2.0 * normalPdf(w) * std::exp(b * m / v - decay * scale / (w * w));
    };
    const auto piece = [&](Real from, Real to) {
        const Real middle = 0.5 * (from + to), halfWidth = 0.5 * (to - from);
        return halfWidth * rule([&](Real u) { return discountedDensity(middle + halfWidth * u); });
    };
    // The first piece is at least 1e-12 wide, so that a barrier at the spot to within rounding takes no more pieces
    // than 40; the integrand is bounded, so that the rule's error on it is of the order of that width.
    Real hit = 0.0, from = lowest;
    for (Real to; from < 1.0; from = to) {
        to = std::min(std::max(2.0 * from, 1e-12), 1.0);
        hit += piece(from, to);
    }
    for (const Real end = from + 9.0; from < end; from += 1.0)
        hit += piece(from, from + 1.0);

    const Real low = std::log(strike / spot);
    const auto paidAtExpiry = [&](Real mean, Real forward) {
        const Real c = (low - mean) / s, d = (b - mean) / s;
        return market.riskFreeDiscount *
               (forward * (normalCdf(d - s) - normalCdf(c - s)) - strike * (normalCdf(d) - normalCdf(c)));
    };
    const Real neverHit = paidAtExpiry(m, market.forward()) -
                          std::exp(2.0 * m * b / v) * paidAtExpiry(m + 2.0 * b, market.forward() * std::exp(2.0 * b));
    return (barrier - strike) * hit + neverHit;
}

/// The most that a strategy of `constantBarrierCall` is worth over the barriers from the spot or the strike, whichever
/// is higher, up to the top of the band of exercise, about rK/q for the call symmetric to the option, which can only
/// hold the option to expiry above it. A put is worth its symmetric call's under the same strategy, its barrier below
/// the spot. The barrier is sought to 1e-8 in its logarithm: at a best barrier inside the range the value is flat, so
/// that its error, and its step where the best barrier passes from one sample to the next as the spot moves, is of the
/// order of the square of that; a best barrier at the low end is worth no more than exercising today, or nothing below
/// the strike, which the approximation takes apart. Where no barrier lies in that range, it is 0.
Real bestConstantBarrierValue(const StrikedTypePayoff& payoff, const ExpiryMarket& market) {
    const SymmetricCall call = symmetricCall(payoff, market);
    const Real spot = call.market.spot, strike = call.strike;
    const Real low = std::max(spot, strike);
    const Real top = strike * std::log(call.market.riskFreeDiscount) / std::log(call.market.dividendDiscount);
    if (call.market.isDeterministic() || !(top > low))
        return 0.0;
    // In the logarithm of the barrier, whose best lies near the low end where the band is wide: far above it the
    // barrier is all but never reached, and the value flat at the European one.
    return sampledMaximum(
        [&](Real logBarrier) {
            const Real barrier = low * std::exp(logBarrier);
            return barrier > low ? constantBarrierCall(call.market, strike, barrier) : std::max(spot - strike, 0.0);
        },
        0.0, std::log(top / low), 16, 1e-8, 200);
}

/// Whether rates below zero confine exercise to a band of spots, given that exercising early may pay: where the stock's
/// yield to expiry is below zero for a call (the strike's interest for a put), the gain of exercising falls back below
/// zero at spots far enough in the money, for a call above about rK/q.
bool exerciseConfinedToABand(const StrikedTypePayoff& payoff, const ExpiryMarket& market) {
    return symmetricCall(payoff, market).market.dividendDiscount > 1.0;
}

} // namespace

std::optional<Real> BaroneAdesiWhaleyApproximationEngine::criticalPrice(const StrikedTypePayoff& payoff,
                                                                        const ExpiryMarket& market, Real tolerance) {
    const Real sign = signOf(payoff);
    const Real strike = payoff.strike();
    const Real power = premiumPower(market, sign);
    // The premium (S/S*)^Q of a call must grow faster than the spot for the value to paste to the payoff.
    if (sign > 0.0 && !(power > 1.0))
        return std::nullopt;

    ExpiryMarket trial = market;
    trial.spot = seed(market, sign, strike, power);
    for (Size iteration = 0; iteration <= maxIterations; ++iteration) {
        if (!(std::isfinite(trial.spot) && trial.spot > 0.0))
            return std::nullopt;
        const Real premium = boundaryPremium(trial, sign, strike, power);
        const Real mismatch = europeanValue(payoff, trial) + premium - sign * (trial.spot - strike);
        // Where the premium is not positive, the European value alone already reaches the payoff at this spot: holding
        // is worth at least exercising there, so it bounds no exercise, as inside the band of spots to which rates
        // below zero confine it.
        if (std::abs(mismatch) <= tolerance * strike)
            return premium > 0.0 ? std::optional<Real>(trial.spot) : std::nullopt;

        // Newton's step.
        const Real d = d1(trial, strike);
        const Real slope = sign * market.dividendDiscount * normalCdf(sign * d) * (1.0 - 1.0 / power) +
                           (sign - market.dividendDiscount * normalPdf(d) / market.stdDev()) / power;
        trial.spot += mismatch / (sign - slope);
    }
    return std::nullopt;
}

Real BaroneAdesiWhaleyApproximationEngine::constantBarrierCallValue(const ExpiryMarket& market, Real strike,
                                                                    Real barrier) {
    if (market.spot >= barrier)
        return std::max(market.spot - strike, 0.0);
    return constantBarrierCall(market, strike, barrier);
}

boost::shared_ptr<PlainVanillaPayoff> BaroneAdesiWhaleyApproximationEngine::checkedPayoff() const {
    return plainPayoff(strikedPayoff(arguments_.payoff));
}

Real BaroneAdesiWhaleyApproximationEngine::approximate(const PlainVanillaPayoff& payoff,
                                                       const ExpiryMarket& market) const {
    const Real sign = signOf(payoff);
    // With next to no interest to earn and no negative yield to escape, a put's boundary has sunk to a spot of zero.
    if (sign < 0.0 && close(market.riskFreeDiscount, 1.0, 1000) && market.dividendDiscount <= 1.0)
        return europeanValue(payoff, market);

    const std::optional<Real> critical = criticalPrice(payoff, market);
    ZT_REQUIRE(critical, "the quadratic approximation finds no exercise boundary at "
                             << ratesToExpiry()
                             << ": price the option on a tree, or on the finite-difference grid (FDA)");
    if (exerciseConfinedToABand(payoff, market)) {
        // The one boundary does not place the band's far edge: on its near side the quadratic's value may claim more
        // than the American option is worth, and past it, it would exercise spots where holding pays more. Exercising
        // today, holding to exercise at the best single date wherever the payoff then beats the rest of the life, and
        // exercising where the spot first reaches the best constant barrier, are each one way of exercising, worth no
        // more than the American option: the best of the three, on both sides of the boundary, is a lower bound
        // continuous in the spot. Markets where the approximation finds no boundary stay refused, as outside the band.
        return std::max({payoff(market.spot),
                         europeanValue(payoff, market) + bestOneDateExercisePremium(payoff, market),
                         bestConstantBarrierValue(payoff, market)});
    }
    ExpiryMarket boundary = market;
    boundary.spot = *critical;
    if (sign * (market.spot - boundary.spot) >= 0.0)
        return payoff(market.spot);
    const Real power = premiumPower(market, sign);
    return europeanValue(payoff, market) +
           boundaryPremium(boundary, sign, payoff.strike(), power) * std::pow(market.spot / boundary.spot, power);
}

} // namespace Zantor
