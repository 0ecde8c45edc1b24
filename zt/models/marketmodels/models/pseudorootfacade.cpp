/*
 * Presents ready-made pseudo-roots as a market model after checking that their shapes agree with
 * each other and with the rates. The constructor that takes a calibration delegates to the one
 * that takes vectors, so both go through the same checks.
 */
#include "zt/models/marketmodels/models/pseudorootfacade.hpp"

#include "zt/errors.hpp"
#include "zt/models/marketmodels/calibration/ctsmmcapletcalibration.hpp"
#include "zt/models/marketmodels/curvestate.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <utility>

namespace Zantor {

PseudoRootFacade::PseudoRootFacade(std::vector<Matrix> covariancePseudoRoots, std::vector<Time> rateTimes,
                                   std::vector<Rate> initialRates, std::vector<Spread> displacements)
    : TabulatedMarketModel(EvolutionDescription(std::move(rateTimes)), std::move(initialRates),
                           std::move(displacements)) {
    pseudoRoots_ = std::move(covariancePseudoRoots);
    // Has to precede the calls to `front()`, which need an element.
    ZT_REQUIRE(!pseudoRoots_.empty(), "no pseudo-roots given");
    // The first pseudo-root sets the shape that the loop below holds the others to.
    const Size rates = pseudoRoots_.front().rows();
    const Size factors = pseudoRoots_.front().columns();
    const Size steps = pseudoRoots_.size();

    checkNumberOfRates(rates);
    // Once there are as many steps as rates, this can fail only for pseudo-roots without columns.
    // With fewer steps it may fail first: four rates, three steps and one factor stop here, but
    // with two factors they reach the next check.
    checkEnoughFactors(factors, steps);
    ZT_REQUIRE(rates == steps,
               "number of rates (" << rates << ") must be equal to covariancePseudoRoots.size() (" << steps << ")");
    for (Size i = 0; i < steps; ++i) {
        const Matrix& root = pseudoRoots_[i];
        ZT_REQUIRE(root.rows() == rates,
                   "step " << i << ": pseudoRoot has wrong number of rows: " << root.rows() << " instead of " << rates);
        ZT_REQUIRE(root.columns() == factors, "step " << i << ": pseudoRoot has wrong number of columns: "
                                                      << root.columns() << " instead of " << factors);
    }
    checkOnePerRate(rates, initialRates_.size(), "initial rates");
}

// The braces fix the order of evaluation, so that a missing calibration is reported before an empty curve state.
PseudoRootFacade::PseudoRootFacade(const CTSMMCapletCalibration& calibration)
    : PseudoRootFacade{calibration.swapPseudoRoots(), calibration.curveState().rateTimes(),
                       calibration.curveState().coterminalSwapRates(), calibration.displacements()} {}

} // namespace Zantor
