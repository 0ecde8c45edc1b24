/*
 * Settles all coupons in one call, reading forward j for product j and reporting the set as
 * finished at once. No state is kept between paths.
 */
#include "zt/models/marketmodels/products/onestepproducts.hpp"

#include "zt/instruments/payoffs.hpp"
#include "zt/models/marketmodels/curvestate.hpp"

#include <utility>

namespace Zantor {

// The number of strikes is passed on as the number of coupons, so more strikes than rates fail,
// while fewer leave the last rates unused.
OneStepForwards::OneStepForwards(const std::vector<Time>& rateTimes, std::vector<Real> accruals,
                                 std::vector<Time> paymentTimes, const std::vector<Rate>& strikes)
    : MultiProductOneStep(rateTimes, std::move(accruals), std::move(paymentTimes), strikes.size()), strikes_(strikes) {}

std::unique_ptr<MarketModelMultiProduct> OneStepForwards::clone() const {
    return std::make_unique<OneStepForwards>(*this);
}

bool OneStepForwards::nextTimeStep(const CurveState& currentState, StepCashFlows& cashFlows) {
    for (Size j = 0; j < strikes_.size(); ++j) {
        // A forward of 0.03 against a strike of 0.04 gives a rate of -0.01, which is still paid.
        cashFlows.flows[j][0] = coupon(j, currentState.forwardRate(j) - strikes_[j]);
        cashFlows.counts[j] = 1;
    }
    return true;
}

OneStepOptionlets::OneStepOptionlets(const std::vector<Time>& rateTimes, std::vector<Real> accruals,
                                     std::vector<Time> paymentTimes,
                                     const std::vector<boost::shared_ptr<Payoff>>& payoffs)
    : MultiProductOneStep(rateTimes, std::move(accruals), std::move(paymentTimes), payoffs.size()), payoffs_(payoffs) {}

std::unique_ptr<MarketModelMultiProduct> OneStepOptionlets::clone() const {
    // The copy shares the payoff objects with this product, since only the pointers are copied.
    return std::make_unique<OneStepOptionlets>(*this);
}

bool OneStepOptionlets::nextTimeStep(const CurveState& currentState, StepCashFlows& cashFlows) {
    for (Size j = 0; j < payoffs_.size(); ++j) {
        const Real payoff = (*payoffs_[j])(currentState.forwardRate(j));
        cashFlows.flows[j][0] = coupon(j, payoff);
        // The flow is written either way; a count of 0 makes the reader ignore it.
        cashFlows.counts[j] = payoff > 0.0 ? 1 : 0;
    }
    return true;
}

} // namespace Zantor
