#pragma once

#include "zt/models/marketmodels/evolutiondescription.hpp"
#include "zt/models/marketmodels/multiproduct.hpp"

#include <vector>

namespace Zantor {

/// Products made of coupons on the first forward rates: coupon j fixes on forward j, accrues over `accruals[j]` and is
/// paid at `paymentTimes[j]`. Each product pays at most one coupon per step.
class ScheduledProduct : public MarketModelMultiProduct {
public:
    const EvolutionDescription& evolution() const final { return evolution_; }
    const std::vector<Time>& possibleCashFlowTimes() const final { return paymentTimes_; }
    Size maxNumberOfCashFlowsPerProductPerStep() const final { return 1; }

protected:
    /// Fails unless the payment times are positive and increasing, and there are a rate, an accrual and a payment time
    /// for each of the coupons.
    ScheduledProduct(EvolutionDescription evolution, std::vector<Real> accruals, std::vector<Time> paymentTimes,
                     Size coupons);

    CashFlow coupon(Size j, Rate rate) const { return {j, rate * accruals_[j]}; }

private:
    EvolutionDescription evolution_;
    std::vector<Real> accruals_;
    std::vector<Time> paymentTimes_;
};

/// Products without a path state, all settled in a single step that ends at the last fixing time.
class MultiProductOneStep : public ScheduledProduct {
public:
    /// The terminal measure.
    std::vector<Size> suggestedNumeraires() const final;
    void reset() final {}

protected:
    MultiProductOneStep(const std::vector<Time>& rateTimes, std::vector<Real> accruals, std::vector<Time> paymentTimes,
                        Size coupons);
};

/// Products with a step that ends at every fixing time, and a coupon on every rate.
class MultiProductMultiStep : public ScheduledProduct {
public:
    /// At each step the bond that matures at the end of the period just fixed.
    std::vector<Size> suggestedNumeraires() const final;

protected:
    MultiProductMultiStep(const std::vector<Time>& rateTimes, std::vector<Real> accruals,
                          std::vector<Time> paymentTimes);
};

} // namespace Zantor
