#pragma once

#include "zt/types.hpp"

#include <vector>

namespace Zantor {

class MarketModel;

// Both compare two models with the same initial rates and evolution times. A difference is the volatility that the
// first model's excess variance amounts to, √((V₁ − V₂)/t): NaN where the second model has more.

/// Per rate i, of the variance over all steps, with t the evolution time i. Fails with fewer steps than rates.
std::vector<Volatility> rateVolDifferences(const MarketModel& first, const MarketModel& second);

/// Per step, of the variance of one rate, whose index must also be below the number of steps.
std::vector<Volatility> rateInstVolDifferences(const MarketModel& first, const MarketModel& second, Size index);

} // namespace Zantor
