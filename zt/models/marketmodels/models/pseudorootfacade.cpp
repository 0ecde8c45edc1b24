#include "zt/models/marketmodels/models/pseudorootfacade.hpp"

#include "zt/errors.hpp"

#include <utility>

namespace Zantor {

PseudoRootFacade::PseudoRootFacade(std::vector<Matrix> covariancePseudoRoots, std::vector<Time> rateTimes,
                                   std::vector<Rate> initialRates, std::vector<Spread> displacements)
    : pseudoRoots_(std::move(covariancePseudoRoots)), evolution_(std::move(rateTimes)),
      initialRates_(std::move(initialRates)), displacements_(std::move(displacements)) {
    ZT_REQUIRE(!pseudoRoots_.empty(), "no pseudo-roots given");
    const Size rates = pseudoRoots_.front().rows();
    const Size factors = pseudoRoots_.front().columns();
    const Size steps = pseudoRoots_.size();

    ZT_REQUIRE(rates == evolution_.numberOfRates(),
               "mismatch between number of rates (" << rates << ") and rate times");
    ZT_REQUIRE(rates == displacements_.size(), "mismatch between number of rates (" << rates << ") and displacements ("
                                                                                    << displacements_.size() << ")");
    ZT_REQUIRE(rates <= factors * steps, "number of rates (" << rates << ") greater than number of factors (" << factors
                                                             << ") times number of steps (" << steps << ")");
    ZT_REQUIRE(rates == steps,
               "number of rates (" << rates << ") must be equal to covariancePseudoRoots.size() (" << steps << ")");
    for (Size i = 0; i < steps; ++i) {
        const Matrix& root = pseudoRoots_[i];
        ZT_REQUIRE(root.rows() == rates,
                   "step " << i << ": pseudoRoot has wrong number of rows: " << root.rows() << " instead of " << rates);
        ZT_REQUIRE(root.columns() == factors, "step " << i << ": pseudoRoot has wrong number of columns: "
                                                      << root.columns() << " instead of " << factors);
    }
    ZT_REQUIRE(rates == initialRates_.size(),
               "mismatch between number of rates (" << rates << ") and initial rates (" << initialRates_.size() << ")");
}

const Matrix& PseudoRootFacade::pseudoRoot(Size step) const {
    ZT_REQUIRE(step < numberOfSteps(),
               "the index " << step << " is invalid: it must be less than number of steps (" << numberOfSteps() << ")");
    return pseudoRoots_[step];
}

} // namespace Zantor
