#include "zt/math/optimization/goldensection.hpp"

#include <cmath>

namespace Zantor {

Real goldenSectionMinimum(const std::function<Real(Real)>& f, Real low, Real start, Real high, Real tolerance,
                          Size maxIterations) {
    const Real weight = (3.0 - std::sqrt(5.0)) / 2.0;
    const auto between = [weight](Real a, Real b) { return weight * a + (1.0 - weight) * b; };

    Real x = low < start && start < high ? start : between(low, high);
    Real fx = f(x);
    for (Size iteration = 0; high - low > tolerance && iteration < maxIterations; ++iteration) {
        const bool leftIsLonger = x - low > high - x;
        const Real trial = leftIsLonger ? between(low, x) : between(x, high);
        if (!(low < trial && trial < high))
            break; // The interval is down to neighbouring doubles.
        if (const Real value = f(trial); value < fx) {
            (leftIsLonger ? high : low) = x;
            x = trial;
            fx = value;
        } else {
            (leftIsLonger ? low : high) = trial;
        }
    }
    return x;
}

} // namespace Zantor
