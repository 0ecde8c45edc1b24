#pragma once

#include "zt/models/marketmodels/evolutiondescription.hpp"
#include "zt/models/marketmodels/marketmodel.hpp"

#include <string_view>
#include <utility>
#include <vector>

namespace Zantor {

/// A market model that works out all its pseudo-roots when it is built, and keeps nothing of what they came from.
class TabulatedMarketModel : public MarketModel {
public:
    const std::vector<Rate>& initialRates() const final { return initialRates_; }
    const std::vector<Spread>& displacements() const final { return displacements_; }
    const EvolutionDescription& evolution() const final { return evolution_; }
    Size numberOfRates() const final { return evolution_.numberOfRates(); }
    Size numberOfFactors() const final { return pseudoRoots_.front().columns(); }
    Size numberOfSteps() const final { return pseudoRoots_.size(); }
    const Matrix& pseudoRoot(Size step) const final;

protected:
    TabulatedMarketModel() = default;
    TabulatedMarketModel(EvolutionDescription evolution, std::vector<Rate> initialRates,
                         std::vector<Spread> displacements)
        : evolution_(std::move(evolution)), initialRates_(std::move(initialRates)),
          displacements_(std::move(displacements)) {}

    /// Fails unless the evolution and the displacements are for that many rates.
    void checkNumberOfRates(Size rates) const;
    /// Fails when the steps have too few factors between them to move every rate on its own.
    void checkEnoughFactors(Size factors, Size steps) const;

    // The derived class's constructor leaves one entry per rate, and one pseudo-root per step of the evolution.
    EvolutionDescription evolution_;
    std::vector<Rate> initialRates_;
    std::vector<Spread> displacements_;
    std::vector<Matrix> pseudoRoots_;
};

/// Fails unless there is at least one factor and at most one per rate.
void checkNumberOfFactors(Size factors, Size rates);

/// The leading principal components of one step's covariance, rescaled so that every rate keeps its variance. Fails,
/// in the name of `model`, when there are not that many.
Matrix reducedPseudoRoot(const Matrix& covariance, Size factors, Size step, std::string_view model);

} // namespace Zantor
