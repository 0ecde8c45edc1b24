#pragma once

#include "zt/models/marketmodels/products/scheduledproduct.hpp"

#include <vector>

namespace Zantor {

/// A single product whose coupon rate at step i is the larger of
///
///     gearingOfFixing·Fᵢ + spreadOfFixing   and   gearingOfFloor·(the rate before) + spreadOfFloor.
class MultiStepRatchet : public MultiProductMultiStep {
public:
    struct Terms {
        Real gearingOfFloor;
        Real gearingOfFixing;
        Spread spreadOfFloor;
        Spread spreadOfFixing;
        Rate initialFloor; ///< Stands for the rate before the first.
        bool payer;        ///< When false, the amounts are negated.
    };

    MultiStepRatchet(const std::vector<Time>& rateTimes, std::vector<Real> accruals, std::vector<Time> paymentTimes,
                     const Terms& terms);

    std::unique_ptr<MarketModelMultiProduct> clone() const override;
    Size numberOfProducts() const override { return 1; }
    void reset() override;
    bool nextTimeStep(const CurveState& currentState, StepCashFlows& cashFlows) override;

private:
    Terms terms_;
    Rate floor_;
    Size currentIndex_ = 0;
};

} // namespace Zantor
