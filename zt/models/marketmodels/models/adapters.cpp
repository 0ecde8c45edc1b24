/*
 * Re-expresses a market model in other rates by multiplying each of its pseudo-roots by one
 * matrix, worked out once at the initial curve. Each constructor settles displacements, initial
 * rates and evolution first and calls `mapPseudoRoots` last, because that reads `evolution_`. The
 * swap adapters keep the source's steps and displacements, while the period adapter cuts the steps
 * down and may average the displacements.
 */
#include "zt/models/marketmodels/models/adapters.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/curvestates.hpp"
#include "zt/models/marketmodels/forwardforwardmappings.hpp"
#include "zt/models/marketmodels/swapforwardmappings.hpp"
#include "zt/models/marketmodels/utilities.hpp"
#include "zt/utilities/formatters.hpp"

#include <algorithm>
#include <numeric>

namespace Zantor {

namespace {

// Needs at least one displacement, as the first is read whatever the size. The comparison is
// exact, so values that differ only by rounding are refused.
Spread commonDisplacement(const std::vector<Spread>& displacements) {
    for (Size i = 1; i < displacements.size(); ++i) {
        ZT_REQUIRE(displacements[i] == displacements[0], asOrdinal(i + 1) << " displacement (" << displacements[i]
                                                                          << ") not equal to the previous ones ("
                                                                          << displacements[0] << ")");
    }
    return displacements[0];
}

// Rate times after the last step are not looked at. With rate times 1, 2, 3, the step ends 0.5, 1,
// 2 pass, while 0.5, 2 fail on the first rate time.
void checkNoFixingSkipped(const EvolutionDescription& evolution) {
    const std::vector<Time>& rateTimes = evolution.rateTimes();
    const std::vector<Time>& stepEnds = evolution.evolutionTimes();
    for (Size i = 0; i < rateTimes.size() && rateTimes[i] <= stepEnds.back(); ++i)
        ZT_REQUIRE(std::ranges::binary_search(stepEnds, rateTimes[i]), "skipping " << asOrdinal(i + 1) << " rate time");
}

LMMCurveState initialForwards(const MarketModel& model) {
    LMMCurveState state(model.evolution().rateTimes());
    state.setOnForwardRates(model.initialRates());
    return state;
}

std::vector<Spread> meanDisplacements(const std::vector<Spread>& fine, Size period, Size offset) {
    std::vector<Spread> means;
    // Only whole groups count: seven displacements with period 3 and offset 1 give two means, of
    // elements 1 to 3 and 4 to 6. The period must be positive, as the constructor ensures, or
    // `start` would not advance.
    for (Size start = offset; start + period <= fine.size(); start += period) {
        const auto spanned = std::span(fine).subspan(start, period);
        means.push_back(std::accumulate(spanned.begin(), spanned.end(), 0.0) / static_cast<Real>(period));
    }
    return means;
}

EvolutionDescription coarseEvolution(const std::vector<Time>& rateTimes, const std::vector<Time>& fineStepEnds) {
    const std::vector<Time> fixings = fixingTimes(rateTimes);
    // `upper_bound` keeps a step that ends exactly at the last fixing. For new rate times 1, 3, 5
    // and old steps ending at 1, 2, 3, 4, 5, the steps to 1, 2 and 3 remain.
    std::vector<Time> stepEnds(fineStepEnds.begin(), std::ranges::upper_bound(fineStepEnds, fixings.back()));
    ZT_REQUIRE(std::ranges::includes(stepEnds, fixings),
               "every new rate time except last must be an evolution time in fwdperiod adapter");
    return EvolutionDescription(rateTimes, std::move(stepEnds));
}

} // namespace

// Steps are paired by index, so those of `evolution_` must be the leading steps of the source. The
// bound comes from `evolution_` because `numberOfSteps()` counts the pseudo-roots, which grow in
// this loop.
void MarketModelAdapter::mapPseudoRoots(const Matrix& change, const MarketModel& source) {
    for (Size step = 0; step < evolution_.numberOfSteps(); ++step) {
        Matrix& root = pseudoRoots_.emplace_back(change * source.pseudoRoot(step));
        // Clears the rows before the first rate still alive. The product alone would not: a
        // coterminal swap rate that has fixed still depends on later forwards, so its row would
        // pick up their variance.
        std::fill(root.begin(), root[evolution_.firstAliveRate()[step]], 0.0);
    }
}

FwdToCotSwapAdapter::FwdToCotSwapAdapter(const MarketModel& forwardModel)
    : MarketModelAdapter(forwardModel.evolution(), {}, forwardModel.displacements()) {
    const Spread displacement = commonDisplacement(displacements_);
    checkNoFixingSkipped(evolution_);
    const LMMCurveState state = initialForwards(forwardModel);
    initialRates_ = state.coterminalSwapRates();
    mapPseudoRoots(SwapForwardMappings::coterminalSwapZedMatrix(state, displacement), forwardModel);
}

CotSwapToFwdAdapter::CotSwapToFwdAdapter(const MarketModel& coterminalModel)
    : MarketModelAdapter(coterminalModel.evolution(), {}, coterminalModel.displacements()) {
    const Spread displacement = commonDisplacement(displacements_);
    checkNoFixingSkipped(evolution_);
    CoterminalSwapCurveState state(evolution_.rateTimes());
    state.setOnCoterminalSwapRates(coterminalModel.initialRates());
    initialRates_ = state.forwardRates();
    // The matrix holds the sensitivities of swap rates to forwards, so going the other way takes
    // its inverse.
    mapPseudoRoots(inverse(SwapForwardMappings::coterminalSwapZedMatrix(state, displacement)), coterminalModel);
}

FwdPeriodAdapter::FwdPeriodAdapter(const MarketModel& largeModel, Size period, Size offset,
                                   std::vector<Spread> newDisplacements) {
    ZT_REQUIRE(period > 0, "period must  be greater than zero in fwdperiodadapter");
    ZT_REQUIRE(period > offset, "period must be greater than offset in fwdperiodadapter");
    const LMMCurveState fine = initialForwards(largeModel);
    const LMMCurveState coarse = ForwardForwardMappings::RestrictCurveState(fine, period, offset);

    displacements_ = std::move(newDisplacements);
    if (displacements_.empty())
        displacements_ = meanDisplacements(largeModel.displacements(), period, offset);
    else if (displacements_.size() == 1)
        displacements_ = std::vector<Spread>(coarse.numberOfRates(), displacements_.front());
    ZT_REQUIRE(displacements_.size() == coarse.numberOfRates(),
               "newDisplacements should be empty,1, or number of new rates in fwdperiodadapter");

    initialRates_ = coarse.forwardRates();
    evolution_ = coarseEvolution(coarse.rateTimes(), largeModel.evolution().evolutionTimes());
    mapPseudoRoots(ForwardForwardMappings::YMatrix(fine, largeModel.displacements(), displacements_, period, offset),
                   largeModel);
}

} // namespace Zantor
