#pragma once

#include "zt/types.hpp"

#include <limits>

namespace Zantor {

/// Notices that a search has stopped finding lower costs. With tolerances that cannot be met and no limit on the
/// iterations, it would otherwise go on for hours and end where it is now.
class Stagnation {
public:
    /// To be called once in each iteration, with the cost reached.
    bool hasSetIn(Real cost) {
        if (cost < lowestCost_) {
            lowestCost_ = cost;
            idleIterations_ = 0;
        }
        return ++idleIterations_ > patience;
    }

private:
    static constexpr Size patience = 1000;

    Real lowestCost_ = std::numeric_limits<Real>::infinity();
    Size idleIterations_ = 0;
};

} // namespace Zantor
