/*
 * Prices European options on a forward in closed form, under lognormal and normal models, and
 * inverts the lognormal price for its standard deviation. The functions that compute check their
 * inputs before using them, and those that take a displacement add it to strike and forward before
 * any logarithm; the overloads that take a payoff only unpack its type and strike. The inversion
 * ties the parts together: it restates the price as that of the out-of-the-money option, takes a
 * starting point from the closed-form approximation and hands a pricing functor to a bracketed
 * Newton solver. No state survives a call.
 */
#include "zt/pricingengines/blackformula.hpp"

#include "zt/errors.hpp"
#include "zt/instruments/payoffs.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/math/solvers1d/newton.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zantor {

namespace {

// As calls, these checks would be a fifth of the cost of the Black formula.
[[gnu::always_inline]] inline void checkParameters(Real strike, Real forward, Real displacement) {
    // Every comparison with a NaN is false, so a NaN strike, forward or displacement fails these
    // checks too.
    ZT_REQUIRE(displacement >= 0.0, "displacement (" << displacement << ") must be non-negative");
    // The shifted strike may be exactly zero, a case the callers handle apart, but the shifted
    // forward may not, because its logarithm is taken. With a displacement of 0.01, a strike of
    // -0.01 passes and a forward of -0.01 fails.
    ZT_REQUIRE(strike + displacement >= 0.0,
               "strike + displacement (" << strike << " + " << displacement << ") must be non-negative");
    ZT_REQUIRE(forward + displacement > 0.0,
               "forward + displacement (" << forward << " + " << displacement << ") must be positive");
}

[[gnu::always_inline]] inline void checkStdDev(Real stdDev) {
    // The next check would also reject a NaN; this one gives it a message of its own. Infinity
    // passes both.
    ZT_REQUIRE(!std::isnan(stdDev), "the standard deviation is not a number");
    ZT_REQUIRE(stdDev >= 0.0, "stdDev (" << stdDev << ") must be non-negative");
}

[[gnu::always_inline]] inline void checkDiscount(Real discount) {
    ZT_REQUIRE(discount > 0.0, "discount (" << discount << ") must be positive");
}

/// How far below zero rounding alone can take a price made of terms the size of the strike and the forward.
Real roundingAllowance(Real strike, Real forward, Real discount) {
    // The allowance scales with the inputs because the price is a difference of terms of that
    // size. For a strike and forward of 100 and no discounting it is about 8.9e-14 in double
    // precision.
    return 4.0 * machineEpsilon * discount * std::max(std::abs(strike), std::abs(forward));
}

// Returns a positive price as it is, turns zero or a rounding-sized negative into 0, and fails for
// anything lower. With strike and forward at 100, -1e-14 becomes 0 while -1e-10 is an error.
Real nonNegativePrice(Real price, Option::Type type, Real strike, Real forward, Real stdDev, Real discount) {
    if (price > 0.0) [[likely]]
        return price;
    // A NaN price fails both this comparison and the one above, so it ends here as an error and is
    // not returned.
    ZT_REQUIRE(price >= -roundingAllowance(strike, forward, discount),
               "negative value (" << price << ") for " << stdDev << " stdDev, " << type << " option, " << strike
                                  << " strike , " << forward << " forward");
    return 0.0;
}

/// The undiscounted Black price less a target, as a function of the standard deviation.
class BlackImpliedStdDevHelper {
public:
    // The strike and forward must already include any displacement, and the target must already be
    // divided by the discount. The logarithm does not depend on the standard deviation, so it is
    // taken once for all evaluations.
    BlackImpliedStdDevHelper(Option::Type type, Real strike, Real forward, Real undiscountedPrice)
        : sign_(type), strike_(strike), forward_(forward), target_(undiscountedPrice),
          logMoneyness_(std::log(forward / strike)) {
        ZT_REQUIRE(target_ >= 0.0, "undiscounted Black price (" << target_ << ") must be non-negative");
    }

    Real operator()(Real stdDev) const {
        // Zero is the lower end of the search range, and the division below would be 0/0 there for
        // an option at the money.
        if (stdDev == 0.0)
            return std::max(sign_ * (forward_ - strike_), 0.0) - target_;
        // The sum of centre and offset is sign·d1 and their difference is sign·d2, so one
        // expression serves calls and puts.
        const Real centre = sign_ * logMoneyness_ / stdDev;
        const Real offset = 0.5 * sign_ * stdDev;
        const Real price = sign_ * (forward_ * normalCdf(centre + offset) - strike_ * normalCdf(centre - offset));
        // Far out of the money, rounding can leave the difference slightly negative; the floor
        // keeps the result from dropping below minus the target.
        return std::max(price, 0.0) - target_;
    }

    // The same for a call and a put, so the sign does not enter; the target is a constant and
    // drops out.
    Real derivative(Real stdDev) const { return forward_ * normalPdf(logMoneyness_ / stdDev + 0.5 * stdDev); }

private:
    Real sign_, strike_, forward_, target_, logMoneyness_;
};

} // namespace

Real blackFormula(Option::Type type, Real strike, Real forward, Real stdDev, Real discount, Real displacement) {
    checkParameters(strike, forward, displacement);
    checkStdDev(stdDev);
    checkDiscount(discount);

    // The formulas rely on the enumeration converting to +1 for a call and -1 for a put.
    const Real sign = type;
    // Must come before the division by stdDev. The displacement would cancel in the difference, so
    // the unshifted values do: a put struck at 100 on a forward of 90, discounted at 0.95, gives
    // 9.5.
    if (stdDev == 0.0)
        return discount * std::max(0.0, sign * (forward - strike));

    strike += displacement;
    forward += displacement;
    // The logarithm below would divide by zero. A call struck at zero is certain to be exercised
    // and is worth the discounted shifted forward; a put is worth nothing.
    if (strike == 0.0)
        return type == Option::Call ? discount * forward : 0.0;

    // With strike and forward at 100, stdDev 0.2 and no discounting, d1 is 0.1 and d2 is -0.1, so
    // the price is 100·(0.5398 - 0.4602), about 7.97.
    const Real d1 = std::log(forward / strike) / stdDev + 0.5 * stdDev;
    const Real d2 = d1 - stdDev;
    const Real price = discount * sign * (forward * normalCdf(sign * d1) - strike * normalCdf(sign * d2));
    // These are the shifted strike and forward, so the allowance matches the size of the terms
    // just subtracted.
    return nonNegativePrice(price, type, strike, forward, stdDev, discount);
}

Real blackFormula(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward, Real stdDev, Real discount,
                  Real displacement) {
    return blackFormula(payoff->optionType(), payoff->strike(), forward, stdDev, discount, displacement);
}

// Strike and forward are not checked for sign, since the normal model allows negative values, and
// they enter the price only through their difference.
Real bachelierBlackFormula(Option::Type type, Real strike, Real forward, Real stdDev, Real discount) {
    checkStdDev(stdDev);
    checkDiscount(discount);

    const Real moneyAmount = Real(type) * (forward - strike);
    // The floor already rules out a negative amount, but std::max returns its first argument when
    // that is a NaN, so a NaN strike or forward still fails in nonNegativePrice. Swapping the
    // arguments of std::max would turn it into 0.
    if (stdDev == 0.0)
        return nonNegativePrice(discount * std::max(moneyAmount, 0.0), type, strike, forward, stdDev, discount);

    // At the money h is 0 and only the second term is left: a stdDev of 5 gives 5·0.3989, about
    // 1.99 before discounting.
    const Real h = moneyAmount / stdDev;
    const Real price = discount * (moneyAmount * normalCdf(h) + stdDev * normalPdf(h));
    return nonNegativePrice(price, type, strike, forward, stdDev, discount);
}

Real bachelierBlackFormula(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward, Real stdDev,
                           Real discount) {
    return bachelierBlackFormula(payoff->optionType(), payoff->strike(), forward, stdDev, discount);
}

Real blackFormulaCashItmProbability(Option::Type type, Real strike, Real forward, Real stdDev, Real displacement) {
    checkParameters(strike, forward, displacement);
    checkStdDev(stdDev);

    const Real sign = type;
    // With no randomness left the outcome is known. The comparison is strict, so an option exactly
    // at the money gets 0, whether call or put.
    if (stdDev == 0.0)
        return sign * forward > sign * strike ? 1.0 : 0.0;

    strike += displacement;
    forward += displacement;
    // A lognormal forward stays above zero, so the call is certain to end in the money and the put
    // cannot.
    if (strike == 0.0)
        return type == Option::Call ? 1.0 : 0.0;
    return normalCdf(sign * (std::log(forward / strike) / stdDev - 0.5 * stdDev));
}

Real blackFormulaCashItmProbability(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward, Real stdDev,
                                    Real displacement) {
    return blackFormulaCashItmProbability(payoff->optionType(), payoff->strike(), forward, stdDev, displacement);
}

Real blackFormulaStdDevDerivative(Real strike, Real forward, Real stdDev, Real discount, Real displacement) {
    checkParameters(strike, forward, displacement);
    checkStdDev(stdDev);
    checkDiscount(discount);

    strike += displacement;
    forward += displacement;
    // Both cases would divide by zero below. At a zero strike the price does not depend on stdDev,
    // so 0 is exact; at a zero stdDev it is a convention for an option at the money, where the
    // slope just above zero is not 0.
    if (stdDev == 0.0 || strike == 0.0)
        return 0.0;
    // No option type is needed: call less put is the discounted forward less strike, which does
    // not vary with stdDev.
    return discount * forward * normalPdf(std::log(forward / strike) / stdDev + 0.5 * stdDev);
}

Real blackFormulaStdDevDerivative(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward, Real stdDev,
                                  Real discount, Real displacement) {
    return blackFormulaStdDevDerivative(payoff->strike(), forward, stdDev, discount, displacement);
}

Real blackFormulaVolatilityDerivative(Real strike, Real forward, Real stdDev, Time expiry, Real discount,
                                      Real displacement) {
    const Real derivative = blackFormulaStdDevDerivative(strike, forward, stdDev, discount, displacement);
    ZT_REQUIRE(expiry >= 0.0, "expiry (" << expiry << ") must be non-negative");
    // Chain rule: stdDev is σ√T, so its derivative with respect to σ is √T. An expiry of 4 doubles
    // the result.
    return derivative * std::sqrt(expiry);
}

Real blackFormulaImpliedStdDevApproximation(Option::Type type, Real strike, Real forward, Real blackPrice,
                                            Real discount, Real displacement) {
    checkParameters(strike, forward, displacement);
    ZT_REQUIRE(blackPrice >= 0.0, "blackPrice (" << blackPrice << ") must be non-negative");
    checkDiscount(discount);

    strike += displacement;
    forward += displacement;
    const Real moneyAmount = Real(type) * (forward - strike);
    // By put-call parity this is the mean of the undiscounted call and put prices, so either type
    // leads to the same estimate.
    const Real halfStraddle = blackPrice / discount - 0.5 * moneyAmount;
    // Negative far from the money: a call at 0.1 with forward 100 and strike 120 gives 10.1² -
    // 400/π, about -25. The floor below then drops the root instead of producing a NaN.
    const Real discriminant = halfStraddle * halfStraddle - moneyAmount * moneyAmount / std::numbers::pi;
    // At the money with strike and forward at 100, a price of 7.97 gives 2.5066·15.94/200, about
    // 0.1998, against an exact value near 0.2.
    const Real stdDev = std::sqrt(2.0 * std::numbers::pi) * (halfStraddle + std::sqrt(std::max(discriminant, 0.0))) /
                        (forward + strike);
    // The estimate can be negative when the price is well below the intrinsic value: 5 for an
    // amount of 20 in the money makes halfStraddle -5. Such a price fails here.
    checkStdDev(stdDev);
    return stdDev;
}

Real blackFormulaImpliedStdDevApproximation(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward,
                                            Real blackPrice, Real discount, Real displacement) {
    return blackFormulaImpliedStdDevApproximation(payoff->optionType(), payoff->strike(), forward, blackPrice, discount,
                                                  displacement);
}

Real blackFormulaImpliedStdDev(Option::Type type, Real strike, Real forward, Real blackPrice, Real discount,
                               Real displacement, Real guess, Real accuracy, Natural maxIterations) {
    checkParameters(strike, forward, displacement);
    checkDiscount(discount);
    ZT_REQUIRE(blackPrice >= 0.0, "option price (" << blackPrice << ") must be non-negative");

    const Option::Type otherType = type == Option::Call ? Option::Put : Option::Call;
    const Real moneyAmount = Real(type) * (forward - strike);
    // Put-call parity. An undiscounted call at 12 with strike 90 and forward 100 implies a put at
    // 2; a call at 9 would imply -1, and no standard deviation gives that.
    const Real otherPrice = blackPrice - moneyAmount * discount;
    ZT_REQUIRE(otherPrice >= -roundingAllowance(strike + displacement, forward + displacement, discount),
               "negative " << otherType << " price (" << otherPrice
                           << ") implied by put-call parity. No solution exists for " << type << " strike " << strike
                           << ", forward " << forward << ", price " << blackPrice << ", deflator " << discount);

    // The out-of-the-money option is all time value, so the search loses no digits to the intrinsic part.
    if (moneyAmount > 0.0) {
        type = otherType;
        // Parity may leave a rounding-sized negative that passed the check above, and the
        // approximation and the helper both reject a negative price.
        blackPrice = std::max(otherPrice, 0.0);
    }
    // Shifted only after the parity check, whose message therefore shows the caller's own strike
    // and forward.
    strike += displacement;
    forward += displacement;

    // The displacement is left out of this call because strike and forward already contain it;
    // passing it would shift them twice. Type and price may be the switched ones, which have the
    // same implied standard deviation.
    if (guess == nullReal)
        guess = blackFormulaImpliedStdDevApproximation(type, strike, forward, blackPrice, discount);
    else
        ZT_REQUIRE(guess >= 0.0, "stdDev guess (" << guess << ") must be non-negative");

    NewtonSafe solver;
    solver.setMaxEvaluations(maxIterations);
    const BlackImpliedStdDevHelper mismatch(type, strike, forward, blackPrice / discount);
    // The option is now at or out of the money, so the mismatch is minus the target at zero and
    // rises with stdDev. A price above the one at maxImpliedStdDev leaves it negative over the
    // whole range.
    const Real stdDev = solver.solve(mismatch, accuracy, guess, 0.0, maxImpliedStdDev);
    checkStdDev(stdDev);
    return stdDev;
}

Real blackFormulaImpliedStdDev(const boost::shared_ptr<PlainVanillaPayoff>& payoff, Real forward, Real blackPrice,
                               Real discount, Real displacement, Real guess, Real accuracy, Natural maxIterations) {
    return blackFormulaImpliedStdDev(payoff->optionType(), payoff->strike(), forward, blackPrice, discount,
                                     displacement, guess, accuracy, maxIterations);
}

} // namespace Zantor
