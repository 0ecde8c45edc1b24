/*
 * Values a barrier option as the sum of an option part and a rebate part. The engine checks its
 * inputs, gathers one market snapshot and one set of signed terms, and passes both to the helpers.
 * The option part is a payoff along a certain path when there is no variance, and otherwise a
 * combination of four image terms. The rebate part is a one-touch payment with the barrier as its
 * strike.
 */
#include "zt/pricingengines/barrier/analyticbarrierengine.hpp"

#include "zt/math/distributions/standardnormal.hpp"
#include "zt/pricingengines/americanpayoff.hpp"

#include <cmath>

namespace Zantor {

namespace {

// The two signs let one set of formulas serve calls and puts with barriers on either side.
struct BarrierTerms {
    Real optionSign; ///< φ: +1 for a call, −1 for a put.
    Real strike;
    Real barrierSign; ///< η: +1 for a barrier below the spot, −1 for one above.
    Real barrier;
    bool knocksIn;
};

/// The value without rebate when the underlying follows its forward for certain.
Real deterministicValue(const BarrierTerms& terms, const ExpiryMarket& market) {
    // The comparison is strict, so a level on the barrier counts as touched. Checking the spot and
    // the forward is enough, as the path between them is monotone: from 100 to 95 stays clear of a
    // lower barrier at 90, from 100 to 88 does not.
    const auto isClear = [&](Real level) { return terms.barrierSign * (level - terms.barrier) > 0.0; };
    const bool untouched = isClear(market.spot) && isClear(market.forward());
    const Real payoff = std::max(terms.optionSign * (market.forward() - terms.strike), 0.0);
    // Nothing is paid by a knock-in left untouched or by a knock-out that was touched.
    return terms.knocksIn == untouched ? 0.0 : market.riskFreeDiscount * payoff;
}

/// The value without rebate, by the method of images.
Real diffusionValue(const BarrierTerms& terms, const ExpiryMarket& market) {
    // For a spot on the barrier the reflection is 0 and the terms cancel, so the knock-out is
    // worth 0 and the knock-in equals the vanilla option.
    const Real phi = terms.optionSign, eta = terms.barrierSign, strike = terms.strike, barrier = terms.barrier;
    const Real stdDev = market.stdDev();
    const Real mu = market.logDrift();

    // The payoff φ·(S − K) over the outcomes on one side of `level`, for a spot moved by `shift` in the logarithm.
    const auto gap = [&](Real level, Real side, Real shift) {
        // A `side` of +1 takes the outcomes above `level`, −1 those below. With the reflection as
        // shift the logarithm becomes ln(H² / (S·level)) for a barrier H.
        const Real d1 = (std::log(market.spot / level) + shift) / stdDev + (1.0 + mu) * stdDev;
        const Real asset = market.spot * market.dividendDiscount * expTimesNormalCdf((1.0 + mu) * shift, side * d1);
        const Real cash = strike * market.riskFreeDiscount * expTimesNormalCdf(mu * shift, side * (d1 - stdDev));
        return phi * (asset - cash);
    };
    const Real reflection = 2.0 * std::log(barrier / market.spot);
    const Real vanilla = gap(strike, phi, 0.0);
    const Real beyondBarrier = gap(barrier, phi, 0.0);
    const Real strikeImage = gap(strike, eta, reflection);
    const Real barrierImage = gap(barrier, eta, reflection);

    // When the signs differ and the barrier is not in the money, the knock-out stays 0: an
    // up-and-out call with strike 110 and barrier 100 must cross 100 before it can pay.
    const bool barrierIsInTheMoney = phi * (barrier - strike) > 0.0;
    Real knockOut = 0.0;
    if (eta == phi)
        knockOut = barrierIsInTheMoney ? beyondBarrier - barrierImage : vanilla - strikeImage;
    else if (barrierIsInTheMoney)
        knockOut = vanilla - beyondBarrier + strikeImage - barrierImage;
    // Holding a knock-in and a knock-out together amounts to the vanilla option, as exactly one of
    // them is alive at expiry.
    return terms.knocksIn ? vanilla - knockOut : knockOut;
}

Real rebateValue(const BarrierTerms& terms, const ExpiryMarket& market, Real rebate) {
    const CashOrNothingPayoff touch(terms.barrierSign > 0.0 ? Option::Put : Option::Call, terms.barrier, rebate);
    // A knock-in pays its rebate at expiry if the barrier was never touched, which is the certain
    // payment less the one-touch. A rebate of 5, a discount of 0.95 and a touch probability of 0.4
    // give 4.75 − 1.9 = 2.85.
    if (terms.knocksIn)
        return rebate * market.riskFreeDiscount - AmericanPayoffAtExpiry(market, touch).value();
    // A knock-out pays its rebate at the moment of the touch.
    return AmericanPayoffAtHit(market, touch).value();
}

} // namespace

void AnalyticBarrierEngine::calculate() const {
    ZT_REQUIRE(arguments_.exercise->type() == Exercise::European, "not an European option");
    const auto payoff = plainPayoff(arguments_.payoff);
    const Real strike = payoff->strike();
    // The diffusion formula takes the logarithm of spot / strike, so a strike of 0 cannot be
    // priced.
    ZT_REQUIRE(strike > 0.0, "strike must be positive");
    const Real spot = process_->x0();
    requirePositiveSpot(spot);
    ZT_REQUIRE(!triggered(spot), "barrier touched");
    ZT_REQUIRE(payoff->optionType() == Option::Call || payoff->optionType() == Option::Put, "unknown type");
    ZT_REQUIRE(arguments_.barrier > 0.0, "barrier must be positive");

    // Every term structure is read at the time that the risk-free curve gives the expiry.
    const Time t = process_->time(arguments_.exercise->lastDate());
    const Volatility volatility = process_->blackVolatility()->blackVol(t, strike);
    const ExpiryMarket market{.spot = spot,
                              .riskFreeDiscount = process_->riskFreeRate()->discount(t),
                              .dividendDiscount = process_->dividendYield()->discount(t),
                              .variance = volatility * volatility * t};

    const Barrier::Type type = arguments_.barrierType;
    const BarrierTerms terms{.optionSign = Real(payoff->optionType()),
                             .strike = strike,
                             .barrierSign = type == Barrier::DownIn || type == Barrier::DownOut ? 1.0 : -1.0,
                             .barrier = arguments_.barrier,
                             .knocksIn = type == Barrier::DownIn || type == Barrier::UpIn};

    // The diffusion formula divides by the standard deviation, so a market without variance needs
    // its own branch.
    const Real option = market.isDeterministic() ? deterministicValue(terms, market) : diffusionValue(terms, market);
    // Without a rebate the one-touch is not evaluated, so the cases that `AmericanPayoffAtHit`
    // refuses fail only knock-outs that carry a rebate.
    const Real rebate = arguments_.rebate > 0.0 ? rebateValue(terms, market, arguments_.rebate) : 0.0;
    results_.value = finitePrice(option + rebate);
}

} // namespace Zantor
