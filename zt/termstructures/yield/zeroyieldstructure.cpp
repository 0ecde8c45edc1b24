/*
 * Turns zero yields into discount factors, and forward rates into zero yields by averaging them
 * numerically.
 */
#include "zt/termstructures/yield/zeroyieldstructure.hpp"

#include <cmath>

namespace Zantor {

DiscountFactor ZeroYieldStructure::discountImpl(Time t) const {
    return t == 0.0 ? 1.0 : std::exp(-zeroYieldImpl(t) * t);
}

Rate ForwardRateStructure::zeroYieldImpl(Time t) const {
    // The average over an empty interval would divide zero by zero below, so its limit is given.
    if (t == 0.0)
        return forwardImpl(0.0);
    constexpr Integer steps = 1000;
    const Time dt = t / steps;
    Real sum = 0.5 * forwardImpl(0.0);
    for (Integer k = 1; k < steps; ++k)
        sum += forwardImpl(k * dt);
    sum += 0.5 * forwardImpl(t);
    return sum * dt / t;
}

} // namespace Zantor
