/*
 * Pays one coupon per step at a rate that feeds into the next one. The running rate and the step
 * index are the whole path state, and reset restores both.
 */
#include "zt/models/marketmodels/products/multistepratchet.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/curvestate.hpp"

#include <algorithm>
#include <utility>

namespace Zantor {

MultiStepRatchet::MultiStepRatchet(const std::vector<Time>& rateTimes, std::vector<Real> accruals,
                                   std::vector<Time> paymentTimes, const Terms& terms)
    : MultiProductMultiStep(rateTimes, std::move(accruals), std::move(paymentTimes)), terms_(terms),
      floor_(terms.initialFloor) {}

std::unique_ptr<MarketModelMultiProduct> MultiStepRatchet::clone() const {
    return std::make_unique<MultiStepRatchet>(*this);
}

void MultiStepRatchet::reset() {
    floor_ = terms_.initialFloor;
    currentIndex_ = 0;
}

bool MultiStepRatchet::nextTimeStep(const CurveState& currentState, StepCashFlows& cashFlows) {
    const Size steps = evolution().numberOfSteps();
    ZT_REQUIRE(currentIndex_ < steps, "the product has finished");
    // The old floor is read before it is overwritten. With both gearings 1, a floor of 0.03
    // without spread and a forward of 0.025 with spread 0.01, the new rate is 0.035.
    floor_ = std::max(terms_.gearingOfFloor * floor_ + terms_.spreadOfFloor,
                      terms_.gearingOfFixing * currentState.forwardRate(currentIndex_) + terms_.spreadOfFixing);
    // The sign goes on the payment only, so the next step still starts from the unsigned rate.
    cashFlows.flows[0][0] = coupon(currentIndex_, terms_.payer ? floor_ : -floor_);
    cashFlows.counts[0] = 1;
    return ++currentIndex_ == steps;
}

} // namespace Zantor
