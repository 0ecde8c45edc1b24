/*
 * Prices an American digital option from the market to its last exercise date, handing it to one
 * of two pricers according to when the payoff is paid.
 */
#include "zt/pricingengines/vanilla/analyticdigitalamericanengine.hpp"

#include "zt/pricingengines/americanpayoff.hpp"

namespace Zantor {

void AnalyticDigitalAmericanEngine::calculate() const {
    const auto* exercise = dynamic_cast<const AmericanExercise*>(arguments_.exercise.get());
    ZT_REQUIRE(exercise, "non-American exercise given");
    // A first exercise date on the volatility's reference date passes; one a day later is refused.
    ZT_REQUIRE(exercise->date(0) <= process_->blackVolatility()->referenceDate(),
               "American option with window exercise not handled yet");
    const auto payoff = strikedPayoff(arguments_.payoff);
    requirePositiveSpot(process_->x0());
    const ExpiryMarket market = marketAt(*process_, exercise->lastDate(), payoff->strike());

    if (exercise->payoffAtExpiry()) {
        results_.value = finitePrice(AmericanPayoffAtExpiry(market, *payoff).value());
        return;
    }
    const AmericanPayoffAtHit pricer(market, *payoff);
    results_.value = finitePrice(pricer.value());
    results_.delta = pricer.delta();
    results_.gamma = pricer.gamma();
    // The market carries discount factors and not rates, so rho needs the time to expiry as well.
    results_.rho = pricer.rho(process_->time(exercise->lastDate()));
}

} // namespace Zantor
