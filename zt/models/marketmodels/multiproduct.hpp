#pragma once

#include "zt/types.hpp"

#include <memory>
#include <vector>

namespace Zantor {

class CurveState;
class EvolutionDescription;

/// A set of separately valued products that are followed together along the paths of a market model: shown the curve at
/// each step of their evolution, they answer with the cash flows that it fixes.
class MarketModelMultiProduct {
public:
    struct CashFlow {
        Size timeIndex = 0; ///< The position of the payment time in `possibleCashFlowTimes`.
        Real amount = 0.0;
    };

    /// The cash flows of one step: product i pays the first `counts[i]` of `flows[i]`.
    struct StepCashFlows {
        /// With room for whatever `product` may pay in a step.
        explicit StepCashFlows(const MarketModelMultiProduct& product)
            : counts(product.numberOfProducts()),
              flows(counts.size(), std::vector<CashFlow>(product.maxNumberOfCashFlowsPerProductPerStep())) {}

        std::vector<Size> counts;
        std::vector<std::vector<CashFlow>> flows;
    };

    virtual ~MarketModelMultiProduct() = default;
    virtual std::unique_ptr<MarketModelMultiProduct> clone() const = 0;

    virtual const EvolutionDescription& evolution() const = 0;
    /// One per step of the evolution.
    virtual std::vector<Size> suggestedNumeraires() const = 0;
    virtual const std::vector<Time>& possibleCashFlowTimes() const = 0;
    virtual Size numberOfProducts() const = 0;
    virtual Size maxNumberOfCashFlowsPerProductPerStep() const = 0;

    /// Prepares for a new path.
    virtual void reset() = 0;
    /// Overwrites `cashFlows`, which must have been made for this product, and returns whether the whole set has
    /// finished on this path. Allocates nothing.
    virtual bool nextTimeStep(const CurveState& currentState, StepCashFlows& cashFlows) = 0;
};

} // namespace Zantor
