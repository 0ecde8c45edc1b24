#pragma once

#include "zt/models/marketmodels/models/tabulatedmarketmodel.hpp"

namespace Zantor {

/// Another market model, seen in other rates. The sensitivities of the new rates to the old are frozen at the initial
/// curve, so the two models agree only approximately as the curve moves.
class MarketModelAdapter : public TabulatedMarketModel {
protected:
    using TabulatedMarketModel::TabulatedMarketModel;

    /// Each step's pseudo-root becomes `change` times that of `source`, without the rates that have fixed.
    void mapPseudoRoots(const Matrix& change, const MarketModel& source);
};

// The two swap adapters need one displacement for all rates, and a step that ends at each fixing up to the last step.

/// A model of forward rates, seen in coterminal swap rates.
class FwdToCotSwapAdapter : public MarketModelAdapter {
public:
    explicit FwdToCotSwapAdapter(const MarketModel& forwardModel);
};

/// A model of coterminal swap rates, seen in forward rates.
class CotSwapToFwdAdapter : public MarketModelAdapter {
public:
    explicit CotSwapToFwdAdapter(const MarketModel& coterminalModel);
};

/// A model of forward rates, seen in the longer forwards between every `period`-th rate time from `offset` on. It keeps
/// the steps up to its last fixing; one must end at each of its fixings.
class FwdPeriodAdapter : public MarketModelAdapter {
public:
    /// Takes one displacement per new rate, or one for all, or none: each is then the mean of those that it spans.
    FwdPeriodAdapter(const MarketModel& largeModel, Size period, Size offset, std::vector<Spread> newDisplacements);
};

} // namespace Zantor
