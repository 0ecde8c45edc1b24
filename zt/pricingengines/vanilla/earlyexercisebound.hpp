#pragma once

#include "zt/pricingengines/vanilla/americanapproximationengine.hpp"

namespace Zantor {

/// At least what the right to exercise early, at any time up to `expiry`, adds to the European value of `call` (a put
/// through its symmetric call), on rates and a volatility that are constant up to `expiry`: a bound where the share's
/// yield q is positive and the rate r is not negative (for a put, r positive and q not negative); elsewhere the
/// largest real. An exercise window that opens later, or exercise on a few dates alone, adds no more.
Real mostThatEarlyExerciseAdds(const SymmetricCall& call, Time expiry);

} // namespace Zantor
