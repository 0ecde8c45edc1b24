/*
 * Joins several products into one by merging their time grids and then running each part only at
 * the steps it knows. Parts enter through add, finalize builds the shared evolution and each
 * part's maps into it, and from then on reset and nextTimeStep walk the paths. Those two share the
 * step counter and the parts' done flags, so a reset has to come between one path and the next.
 */
#include "zt/models/marketmodels/products/compositeproduct.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <algorithm>
#include <utility>

namespace Zantor {

void MarketModelComposite::add(Clone<MarketModelMultiProduct> product, Real multiplier) {
    ZT_REQUIRE(!finalized_, "product already finalized");
    const std::vector<Time>& rateTimes = product->evolution().rateTimes();
    ZT_REQUIRE(subProducts_.empty() || rateTimes == subProducts_.front().product->evolution().rateTimes(),
               "incompatible rate times");
    // The buffer is sized from the product, so it must be made before the next line moves the
    // product away.
    StepCashFlows cashFlows(*product);
    subProducts_.push_back({std::move(product), multiplier, std::move(cashFlows)});
}

void MarketModelComposite::finalize() {
    ZT_REQUIRE(!finalized_, "product already finalized");
    ZT_REQUIRE(!subProducts_.empty(), "no sub-product provided");

    std::vector<std::vector<Time>> evolutionTimes;
    std::vector<std::vector<Time>> paymentTimes;
    for (const SubProduct& part : subProducts_) {
        evolutionTimes.push_back(part.product->evolution().evolutionTimes());
        // mergeTimes searches each grid by bisection and needs it ascending. Only a copy is
        // sorted, because the time indices of the product's flows refer to its own order.
        std::ranges::sort(paymentTimes.emplace_back(part.product->possibleCashFlowTimes()));
    }
    const MergedTimes steps = mergeTimes(evolutionTimes);
    evolution_ = EvolutionDescription(subProducts_.front().product->evolution().rateTimes(), steps.times);
    cashFlowTimes_ = mergeTimes(paymentTimes).times;

    for (Size k = 0; k < subProducts_.size(); ++k) {
        SubProduct& part = subProducts_[k];
        part.evolvesAtStep = steps.presentFlags[k];
        // Each time is in the merged list, so the search lands on it exactly: own times 1 and 3
        // within 1, 2, 3 give the map 0, 2.
        for (const Time time : part.product->possibleCashFlowTimes())
            part.timeIndexMap.push_back(
                static_cast<Size>(std::ranges::lower_bound(cashFlowTimes_, time) - cashFlowTimes_.begin()));
    }
    finalized_ = true;
}

const EvolutionDescription& MarketModelComposite::evolution() const {
    checkFinalized();
    return evolution_;
}

std::vector<Size> MarketModelComposite::suggestedNumeraires() const {
    return terminalMeasure(evolution());
}

const std::vector<Time>& MarketModelComposite::possibleCashFlowTimes() const {
    checkFinalized();
    return cashFlowTimes_;
}

void MarketModelComposite::reset() {
    for (SubProduct& part : subProducts_) {
        part.product->reset();
        part.done = false;
    }
    stepIndex_ = 0;
}

void MarketModelComposite::checkFinalized() const {
    ZT_REQUIRE(finalized_, "composite not finalized");
}

std::unique_ptr<MarketModelMultiProduct> MultiProductComposite::clone() const {
    return std::make_unique<MultiProductComposite>(*this);
}

Size MultiProductComposite::numberOfProducts() const {
    Size products = 0;
    for (const SubProduct& part : subProducts_)
        products += part.product->numberOfProducts();
    return products;
}

Size MultiProductComposite::maxNumberOfCashFlowsPerProductPerStep() const {
    // The largest, not the sum, because each product keeps a row of its own.
    Size most = 0;
    for (const SubProduct& part : subProducts_)
        most = std::max(most, part.product->maxNumberOfCashFlowsPerProductPerStep());
    return most;
}

bool MultiProductComposite::nextTimeStep(const CurveState& currentState, StepCashFlows& cashFlows) {
    ZT_REQUIRE(stepIndex_ < evolution().numberOfSteps(), "the product has finished");
    // Parts skipped below write nothing, so their counts from the step before must be cleared
    // here.
    std::ranges::fill(cashFlows.counts, Size{0});

    bool allDone = true;
    Size offset = 0;
    for (SubProduct& part : subProducts_) {
        const std::vector<Size>& counts = part.cashFlows.counts;
        // A part that has finished is not called again until reset; it may refuse further steps.
        if (!part.done && part.evolvesAtStep[stepIndex_]) {
            part.done = part.product->nextTimeStep(currentState, part.cashFlows);
            for (Size i = 0; i < counts.size(); ++i) {
                cashFlows.counts[offset + i] = counts[i];
                for (Size c = 0; c < counts[i]; ++c) {
                    const CashFlow& flow = part.cashFlows.flows[i][c];
                    // With the map 0, 2 and a multiplier of -2, a flow of 5 at index 1 becomes -10
                    // at index 2.
                    cashFlows.flows[offset + i][c] = {part.timeIndexMap[flow.timeIndex], flow.amount * part.multiplier};
                }
            }
        }
        allDone = allDone && part.done;
        // Skipped parts advance the offset too, so rows stay fixed: parts of 2 and 3 products hold
        // rows 0 to 1 and 2 to 4.
        offset += counts.size();
    }
    ++stepIndex_;
    return allDone;
}

} // namespace Zantor
