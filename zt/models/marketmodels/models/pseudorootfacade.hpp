#pragma once

#include "zt/models/marketmodels/evolutiondescription.hpp"
#include "zt/models/marketmodels/marketmodel.hpp"

#include <vector>

namespace Zantor {

/// A market model of pseudo-roots computed elsewhere, with a step that ends at every fixing time.
class PseudoRootFacade : public MarketModel {
public:
    /// Takes one pseudo-root, initial rate and displacement per rate; the pseudo-roots all have the same shape.
    PseudoRootFacade(std::vector<Matrix> covariancePseudoRoots, std::vector<Time> rateTimes,
                     std::vector<Rate> initialRates, std::vector<Spread> displacements);

    const std::vector<Rate>& initialRates() const override { return initialRates_; }
    const std::vector<Spread>& displacements() const override { return displacements_; }
    const EvolutionDescription& evolution() const override { return evolution_; }
    Size numberOfRates() const override { return pseudoRoots_.front().rows(); }
    Size numberOfFactors() const override { return pseudoRoots_.front().columns(); }
    Size numberOfSteps() const override { return pseudoRoots_.size(); }
    const Matrix& pseudoRoot(Size step) const override;

private:
    std::vector<Matrix> pseudoRoots_;
    EvolutionDescription evolution_;
    std::vector<Rate> initialRates_;
    std::vector<Spread> displacements_;
};

} // namespace Zantor
