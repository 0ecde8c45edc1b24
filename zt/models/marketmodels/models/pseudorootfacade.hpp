#pragma once

#include "zt/models/marketmodels/models/tabulatedmarketmodel.hpp"

namespace Zantor {

class CTSMMCapletCalibration;

/// A market model of pseudo-roots computed elsewhere, with a step that ends at every fixing time.
class PseudoRootFacade : public TabulatedMarketModel {
public:
    /// Takes one pseudo-root, initial rate and displacement per rate; the pseudo-roots all have the same shape.
    PseudoRootFacade(std::vector<Matrix> covariancePseudoRoots, std::vector<Time> rateTimes,
                     std::vector<Rate> initialRates, std::vector<Spread> displacements);
    /// The model of coterminal swap rates that a calibration has found, starting from its curve state as that is now.
    explicit PseudoRootFacade(const CTSMMCapletCalibration& calibration);
};

} // namespace Zantor
