#pragma once

#include "zt/types.hpp"

#include <vector>

namespace Zantor {

class CurveState;
class EvolutionDescription;

/// Moves a yield curve along Monte Carlo paths, from one evolution time to the next.
class MarketModelEvolver {
public:
    virtual ~MarketModelEvolver() = default;

    virtual const EvolutionDescription& evolution() const = 0;
    /// One per step of the evolution.
    virtual const std::vector<Size>& numeraires() const = 0;

    /// Returns the weight of the path.
    virtual Real startNewPath() = 0;
    /// Returns the weight of the step. Fails before the first path and after a path's last step.
    virtual Real advanceStep() = 0;
    /// The index of the step to be taken next.
    virtual Size currentStep() const = 0;
    /// The curve after the step taken last. Rates that have fixed keep their last values.
    virtual const CurveState& currentState() const = 0;
    /// Sets the curve from which later paths start.
    virtual void setInitialState(const CurveState& state) = 0;
};

} // namespace Zantor
