#include "zt/pricingengines/americanpayoff.hpp"

#include "zt/math/distributions/standardnormal.hpp"

#include <cmath>
#include <optional>

namespace Zantor {

namespace {

/// Fails, in this order, for a spot or discounts that are not positive and for a negative variance.
void checkMarket(const ExpiryMarket& market) {
    ZT_REQUIRE(market.spot > 0.0, "positive spot value required");
    ZT_REQUIRE(market.riskFreeDiscount > 0.0, "positive discount required");
    ZT_REQUIRE(market.dividendDiscount > 0.0, "positive dividend discount required");
    ZT_REQUIRE(market.variance >= 0.0, "negative variance not allowed");
}

Real signOf(const StrikedTypePayoff& payoff) {
    ZT_REQUIRE(payoff.optionType() == Option::Call || payoff.optionType() == Option::Put, "invalid option type");
    return payoff.optionType();
}

/// The cash amount, or nothing for a payoff of the asset.
std::optional<Real> cashAmount(const StrikedTypePayoff& payoff) {
    if (const auto* cash = dynamic_cast<const CashOrNothingPayoff*>(&payoff))
        return cash->cashPayoff();
    ZT_REQUIRE(dynamic_cast<const AssetOrNothingPayoff*>(&payoff),
               "cash-or-nothing or asset-or-nothing payoff required: " << payoff.name() << " not allowed");
    return std::nullopt;
}

/// The probability of a touch, when the log price drifts by `mu` per unit of variance: the reflection principle.
Real touchProbability(const ExpiryMarket& market, Real sign, Real strike, Real mu) {
    const Real stdDev = market.stdDev();
    const Real distance = std::log(strike / market.spot);
    return normalCdf(-sign * (distance / stdDev - mu * stdDev)) +
           expTimesNormalCdf(2.0 * mu * distance, -sign * (distance / stdDev + mu * stdDev));
}

} // namespace

AmericanPayoffAtHit::AmericanPayoffAtHit(const ExpiryMarket& market, const StrikedTypePayoff& payoff) {
    checkMarket(market);
    const Real sign = signOf(payoff);
    const Real strike = payoff.strike();
    const std::optional<Real> cash = cashAmount(payoff);

    const bool hasClosedForm = !market.isDeterministic() && market.lambdaSquared() >= 0.0;
    const Real moneyAmount = sign * (market.spot - strike);
    if (moneyAmount > 0.0 || (moneyAmount == 0.0 && !hasClosedForm)) {
        value_ = cash.value_or(market.spot);
        delta_ = cash ? 0.0 : 1.0;
        return;
    }
    if (strike <= 0.0)
        return;
    if (market.isDeterministic()) {
        ZT_REQUIRE(sign * (market.forward() - strike) < 0.0,
                   "positive variance required when the forward reaches the strike");
        return;
    }
    ZT_REQUIRE(hasClosedForm, "no closed form for a payment at hit at such negative rates");

    priceUnitPayout(market, sign, strike);
    const Real payout = cash.value_or(strike);
    for (Real* result : {&value_, &delta_, &gamma_, &rhoPerYear_})
        *result *= payout;
}

void AmericanPayoffAtHit::priceUnitPayout(const ExpiryMarket& market, Real sign, Real strike) {
    const Real spot = market.spot;
    const Real stdDev = market.stdDev();
    const Real distance = std::log(strike / spot);
    const Real mu = market.logDrift();
    // Rho divides by λ but is an even function of it, so a small λ stands in for 0.
    const Real lambda = std::max(std::sqrt(market.lambdaSquared()), 1.0e-8);

    // The value is Σ (K/S)^(μ±λ)·N(−ω·d±) with d± = ln(K/S)/σ ± λσ. On the strike each probability is a constant ½.
    for (const Real root : {lambda, -lambda}) {
        const Real power = mu + root;
        const Real d = distance / stdDev + root * stdDev;
        const Real term = spot == strike ? 0.5 : expTimesNormalCdf(power * distance, -sign * d);
        const Real density = spot == strike ? 0.0 : sign * expTimesNormalPdf(power * distance, d) / stdDev;
        const Real rootRho = (mu + 1.0) / root;

        value_ += term;
        delta_ += (density - power * term) / spot;
        gamma_ += (power * (power + 1.0) * term - (2.0 * power + 1.0 - d / stdDev) * density) / (spot * spot);
        rhoPerYear_ += (1.0 + rootRho) * term * distance / market.variance - rootRho * density;
    }
}

Real AmericanPayoffAtHit::rho(Time maturity) const {
    ZT_REQUIRE(maturity >= 0.0, "negative maturity not allowed");
    return maturity * rhoPerYear_;
}

AmericanPayoffAtExpiry::AmericanPayoffAtExpiry(const ExpiryMarket& market, const StrikedTypePayoff& payoff) {
    checkMarket(market);
    const Real sign = signOf(payoff);
    const Real strike = payoff.strike();
    const std::optional<Real> cash = cashAmount(payoff);

    value_ = market.riskFreeDiscount * cash.value_or(market.forward());
    if (sign * (market.spot - strike) >= 0.0)
        return;
    if (market.isDeterministic() || strike <= 0.0)
        value_ *= sign * (market.forward() - strike) >= 0.0 ? 1.0 : 0.0;
    else // The asset is its own numeraire, under which the drift is one higher.
        value_ *= touchProbability(market, sign, strike, market.logDrift() + (cash ? 0.0 : 1.0));
}

} // namespace Zantor
