/*
 * Runs the steps common to the closed-form American approximations, leaving the payoff check and
 * the formula to the derived engine. calculate() refuses unsupported exercises before it builds
 * the market to expiry, then settles the cases that need no approximation. approximate() comes
 * last, once variance and strike are known to be positive.
 */
#include "zt/pricingengines/vanilla/americanapproximationengine.hpp"

#include <algorithm>
#include <sstream>

namespace Zantor {

namespace {

/// Whether exercising before expiry never pays, by the rule in the class's comment: what exercise receives (the stock
/// for a call, the strike for a put) earns no more than nothing, and no more than what it gives up.
bool earlyExerciseAddsNothing(Option::Type type, const ExpiryMarket& market) {
    const bool call = type == Option::Call;
    // A discount factor of 1 or more means a rate of zero or less, so no logarithm is needed: a
    // put over one year at r = −1% and q = 0 receives at about 1.01 and gives at 1, and passes
    // both tests.
    const DiscountFactor received = call ? market.dividendDiscount : market.riskFreeDiscount;
    const DiscountFactor given = call ? market.riskFreeDiscount : market.dividendDiscount;
    return received >= 1.0 && received >= given;
}

} // namespace

SymmetricCall symmetricCall(const StrikedTypePayoff& payoff, const ExpiryMarket& market) {
    if (payoff.optionType() == Option::Call)
        return {market, payoff.strike()};
    // A put struck at 100 on a spot of 90 becomes a call struck at 90 on a spot of 100, with the
    // discount factors exchanged and the variance unchanged.
    return {{.spot = payoff.strike(),
             .riskFreeDiscount = market.dividendDiscount,
             .dividendDiscount = market.riskFreeDiscount,
             .variance = market.variance},
            market.spot};
}

void AmericanApproximationEngine::calculate() const {
    ZT_REQUIRE(arguments_.exercise->type() == Exercise::American, "not an American Option");
    const auto* exercise = dynamic_cast<const AmericanExercise*>(arguments_.exercise.get());
    ZT_REQUIRE(exercise, "non-American exercise given");
    ZT_REQUIRE(!exercise->payoffAtExpiry(), "payoff at expiry not handled");
    ZT_REQUIRE(process_->time(exercise->date(0)) <= 0.0, "American option with window exercise not handled yet");
    const auto payoff = checkedPayoff();
    const ExpiryMarket market = marketAt(*process_, exercise->lastDate(), payoff->strike());
    requirePositiveSpot(market.spot);

    const BlackCalculator european = market.calculator(payoff);
    const Real intrinsic = (*payoff)(market.spot);
    if (earlyExerciseAddsNothing(payoff->optionType(), market)) {
        // A shortfall by rounding alone must not cost the Greeks.
        if (european.value() >= intrinsic - 4.0 * machineEpsilon * market.spot)
            setBlackResults(results_, european, *process_, exercise->lastDate());
        // Set after the Greeks, so that the floor at the intrinsic value has the last word on the
        // price.
        results_.value = finitePrice(std::max(european.value(), intrinsic));
        return;
    }

    Real value = std::max(european.value(), intrinsic);
    if (market.isDeterministic()) {
        // Without variance, a result is given just when both factors are exactly 1: the larger of
        // European and intrinsic value, computed above, then stands.
        const bool noTimeLeft = market.riskFreeDiscount == 1.0 && market.dividendDiscount == 1.0;
        ZT_REQUIRE(noTimeLeft, "positive variance required to approximate early exercise");
    } else if (payoff->strike() > 0.0) {
        // finitePrice works on the approximation before the maximum is taken, because
        // std::max(value, NaN) returns `value` and would hide a failed formula.
        value = std::max(value, finitePrice(approximate(*payoff, market)));
    }
    results_.value = value;
}

std::string AmericanApproximationEngine::ratesToExpiry() const {
    const Date expiry = arguments_.exercise->lastDate();
    std::ostringstream text;
    text << "a risk-free rate of " << continuousZeroRate(*process_->riskFreeRate(), expiry)
         << " and a dividend yield of " << continuousZeroRate(*process_->dividendYield(), expiry);
    return text.str();
}

} // namespace Zantor
