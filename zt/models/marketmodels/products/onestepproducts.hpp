#pragma once

#include "zt/models/marketmodels/products/scheduledproduct.hpp"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Zantor {

class Payoff;

/// One forward-rate agreement per strike: product j pays (Fⱼ − strikeⱼ)·accrualⱼ, whatever its sign.
class OneStepForwards : public MultiProductOneStep {
public:
    OneStepForwards(const std::vector<Time>& rateTimes, std::vector<Real> accruals, std::vector<Time> paymentTimes,
                    const std::vector<Rate>& strikes);

    std::unique_ptr<MarketModelMultiProduct> clone() const override;
    Size numberOfProducts() const override { return strikes_.size(); }
    bool nextTimeStep(const CurveState& currentState, StepCashFlows& cashFlows) override;

private:
    std::vector<Rate> strikes_;
};

/// One optionlet per payoff: product j pays payoffⱼ(Fⱼ)·accrualⱼ when the payoff is positive.
class OneStepOptionlets : public MultiProductOneStep {
public:
    OneStepOptionlets(const std::vector<Time>& rateTimes, std::vector<Real> accruals, std::vector<Time> paymentTimes,
                      const std::vector<boost::shared_ptr<Payoff>>& payoffs);

    std::unique_ptr<MarketModelMultiProduct> clone() const override;
    Size numberOfProducts() const override { return payoffs_.size(); }
    bool nextTimeStep(const CurveState& currentState, StepCashFlows& cashFlows) override;

private:
    std::vector<boost::shared_ptr<Payoff>> payoffs_;
};

} // namespace Zantor
