/*
 * Runs an evolver and a product in lockstep, one path at a time. At each step the evolver moves
 * the curve, the product writes its cash flows into a buffer kept by the engine, and these are
 * booked as amounts of the initial numeraire bond. The sums become money only at the end of the
 * path, through that bond's price today, and the product of the evolver's weights goes with them
 * into the statistics. Evolver, product and buffer all change along a path, so paths cannot
 * overlap.
 */
#include "zt/models/marketmodels/accountingengine.hpp"

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"
#include "zt/models/marketmodels/curvestate.hpp"
#include "zt/models/marketmodels/evolutiondescription.hpp"
#include "zt/models/marketmodels/evolver.hpp"

#include <algorithm>
#include <utility>

namespace Zantor {

AccountingEngine::AccountingEngine(boost::shared_ptr<MarketModelEvolver> evolver,
                                   Clone<MarketModelMultiProduct> product, Real initialNumeraireValue)
    : evolver_(std::move(evolver)), product_(std::move(product)), initialNumeraireValue_(initialNumeraireValue),
      cashFlows_(*product_) {
    const EvolutionDescription& needed = product_->evolution();
    const EvolutionDescription& offered = evolver_->evolution();
    ZT_REQUIRE(std::ranges::equal(needed.rateTimes(), offered.rateTimes(), [](Time a, Time b) { return close(a, b); }),
               "the evolver and the product have different rate times");
    ZT_REQUIRE(offered.numberOfSteps() >= needed.numberOfSteps(),
               "the product needs " << needed.numberOfSteps() << " steps, the evolver has " << offered.numberOfSteps());

    // Built in the order of the possible times, so that a cash flow's `timeIndex` picks its
    // discounter directly.
    for (const Time paymentTime : product_->possibleCashFlowTimes())
        discounters_.emplace_back(paymentTime, needed.rateTimes());
}

Real AccountingEngine::singlePathValues(std::vector<Real>& values) {
    MarketModelEvolver& evolver = *evolver_;
    MarketModelMultiProduct& product = *product_;
    const std::vector<Size>& numeraires = evolver.numeraires();

    values.assign(cashFlows_.counts.size(), 0.0);
    Real weight = evolver.startNewPath();
    product.reset();
    Real principal = 1.0; // The numeraire bonds that the portfolio holds.
    // The step is read after the new path has started, and it need not be 0.
    for (Size step = evolver.currentStep();; ++step) {
        weight *= evolver.advanceStep();
        const CurveState& state = evolver.currentState();
        const bool done = product.nextTimeStep(state, cashFlows_);
        bookCashFlows(state, numeraires[step], principal, values);
        if (done)
            break;
        // Only a product that goes on needs a next numeraire, so one that finishes on the last
        // step passes.
        ZT_REQUIRE(step + 1 < numeraires.size(), "the product has not finished at the evolver's last step");
        // Sells the old bonds for the next numeraire's: at prices 0.95 and 0.90, one old bond buys
        // about 1.056 new ones. This has to follow the booking, which measures this step's flows
        // in the old numeraire.
        principal *= state.discountRatio(numeraires[step], numeraires[step + 1]);
    }

    for (Real& value : values)
        value *= initialNumeraireValue_;
    return weight;
}

void AccountingEngine::multiplePathValues(SequenceStatisticsInc& stats, Size numberOfPaths) {
    const Size products = cashFlows_.counts.size();
    // Empty statistics accept any number of products; otherwise the sizes must agree.
    ZT_REQUIRE(stats.size() == 0 || stats.size() == products,
               "sample size mismatch: " << stats.size() << " required, " << products << " provided");
    // Gathered apart, so that the statistics change only once every path has been valued.
    SequenceStatisticsInc gathered = stats;
    std::vector<Real> values;
    for (Size path = 0; path < numberOfPaths; ++path) {
        const Real weight = singlePathValues(values);
        gathered.add(values, weight);
    }
    stats = std::move(gathered);
}

void AccountingEngine::bookCashFlows(const CurveState& state, Size numeraire, Real principal,
                                     std::vector<Real>& accounts) const {
    for (Size i = 0; i < accounts.size(); ++i) {
        // Only the first `counts[i]` entries belong to this step.
        for (Size c = 0; c < cashFlows_.counts[i]; ++c) {
            const MarketModelMultiProduct::CashFlow& flow = cashFlows_.flows[i][c];
            // Dividing by the principal turns current bonds into initial ones: an amount of 10
            // with a factor of 0.9 and a principal of 1.2 books 7.5.
            accounts[i] += flow.amount * discounters_[flow.timeIndex].discountToNumeraire(state, numeraire) / principal;
        }
    }
}

} // namespace Zantor
