/*
 * Gives the moments of a step in closed form, overriding the inherited versions, which would need
 * a discretization that this process does not pass on.
 */
#include "zt/processes/ornsteinuhlenbeckprocess.hpp"

#include "zt/errors.hpp"
#include "zt/math/decayintegral.hpp"

#include <cmath>

namespace Zantor {

OrnsteinUhlenbeckProcess::OrnsteinUhlenbeckProcess(Real speed, Volatility volatility, Real x0, Real level)
    : x0_(x0), speed_(speed), level_(level), volatility_(volatility) {
    // Written as `>=`, both checks refuse a NaN too.
    ZT_REQUIRE(speed >= 0.0, "negative speed given");
    ZT_REQUIRE(volatility >= 0.0, "negative volatility given");
}

Real OrnsteinUhlenbeckProcess::expectation(Time, Real x0, Time dt) const {
    // The gap to the level decays exponentially: from 0.10 with a level of 0.02, a step that
    // halves the gap gives 0.06.
    return level_ + (x0 - level_) * std::exp(-speed_ * dt);
}

Real OrnsteinUhlenbeckProcess::stdDeviation(Time t0, Real x0, Time dt) const {
    return std::sqrt(variance(t0, x0, dt));
}

Real OrnsteinUhlenbeckProcess::variance(Time, Real, Time dt) const {
    return volatility_ * volatility_ * decayIntegral(2.0 * speed_, dt);
}

} // namespace Zantor
