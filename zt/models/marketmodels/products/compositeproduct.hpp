#pragma once

#include "zt/models/marketmodels/evolutiondescription.hpp"
#include "zt/models/marketmodels/multiproduct.hpp"
#include "zt/utilities/clone.hpp"

#include <vector>

namespace Zantor {

/// Gathers copies of products on the same rate times under one evolution, which has a step wherever one of them has.
/// Products are added one by one; only after `finalize` is there an evolution, and nothing more can be added.
class MarketModelComposite : public MarketModelMultiProduct {
public:
    /// Every amount that `product` pays is scaled by `multiplier`.
    void add(Clone<MarketModelMultiProduct> product, Real multiplier = 1.0);
    void finalize();

    const EvolutionDescription& evolution() const final;
    /// The terminal measure.
    std::vector<Size> suggestedNumeraires() const final;
    /// Those of all sub-products, ascending and each once.
    const std::vector<Time>& possibleCashFlowTimes() const final;
    void reset() final;

protected:
    struct SubProduct {
        Clone<MarketModelMultiProduct> product;
        Real multiplier;
        StepCashFlows cashFlows;
        std::vector<Size> timeIndexMap{};  ///< From its own cash-flow times to the composite's.
        std::vector<bool> evolvesAtStep{}; ///< Which of the composite's steps are its own.
        bool done = false;
    };

    std::vector<SubProduct> subProducts_;
    Size stepIndex_ = 0;

private:
    void checkFinalized() const;

    bool finalized_ = false;
    EvolutionDescription evolution_;
    std::vector<Time> cashFlowTimes_;
};

/// Values the products of its sub-products side by side, in the order of adding. It finishes when all of them have.
class MultiProductComposite : public MarketModelComposite {
public:
    std::unique_ptr<MarketModelMultiProduct> clone() const override;
    Size numberOfProducts() const override;
    Size maxNumberOfCashFlowsPerProductPerStep() const override;
    bool nextTimeStep(const CurveState& currentState, StepCashFlows& cashFlows) override;
};

} // namespace Zantor
