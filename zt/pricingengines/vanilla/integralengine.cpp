/*
 * Values a European payoff as its discounted mean over a standard normal draw, from a market read
 * once at the last exercise date and the strike.
 */
#include "zt/pricingengines/vanilla/integralengine.hpp"

#include "zt/math/distributions/standardnormal.hpp"
#include "zt/math/integrals/integrator.hpp"

#include <cmath>

namespace Zantor {

void IntegralEngine::calculate() const {
    ZT_REQUIRE(arguments_.exercise->type() == Exercise::European, "not an European Option");
    const auto payoff = strikedPayoff(arguments_.payoff);
    const ExpiryMarket market = marketAt(*process_, arguments_.exercise->lastDate(), payoff->strike());
    const Real forward = market.forward();
    const Real stdDev = market.stdDev();

    // The term −stdDev²/2 in the exponent keeps the mean of the final price at the forward.
    const auto integrand = [&](Real z) {
        return (*payoff)(forward * std::exp(stdDev * (z - 0.5 * stdDev))) * normalPdf(z);
    };
    // With no deviation each draw gives the forward, so the payoff there is already the mean.
    const Real expectation = stdDev == 0.0 ? (*payoff)(forward) : SegmentIntegral(5000)(integrand, -10.0, 10.0);
    results_.value = finitePrice(market.riskFreeDiscount * expectation);
}

} // namespace Zantor
