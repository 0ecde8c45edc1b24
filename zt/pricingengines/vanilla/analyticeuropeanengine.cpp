/*
 * Checks for a European exercise and a positive spot, then passes the Black calculator for the
 * market at expiry to setBlackResults, which fills in the results.
 */
#include "zt/pricingengines/vanilla/analyticeuropeanengine.hpp"

namespace Zantor {

void AnalyticEuropeanEngine::calculate() const {
    ZT_REQUIRE(arguments_.exercise->type() == Exercise::European, "not an European option");
    const auto payoff = strikedPayoff(arguments_.payoff);
    const Date expiry = arguments_.exercise->lastDate();
    const ExpiryMarket market = marketAt(*process_, expiry, payoff->strike());
    requirePositiveSpot(market.spot);
    setBlackResults(results_, market.calculator(payoff), *process_, expiry);
}

} // namespace Zantor
