#include "zt/math/optimization/goldensection.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Zantor {

namespace {

struct Least {
    Real x, value;
};

/// The golden-section search, which takes `f` at `start` as `atStart` where that is known, and gives back the value
/// at the point it finds.
Least goldenSectionSearch(const std::function<Real(Real)>& f, Real low, Real start, std::optional<Real> atStart,
                          Real high, Real tolerance, Size maxIterations) {
    const Real weight = (3.0 - std::sqrt(5.0)) / 2.0;
    const auto between = [weight](Real a, Real b) { return weight * a + (1.0 - weight) * b; };

    const bool fromStart = low < start && start < high;
    Real x = fromStart ? start : between(low, high);
    Real fx = fromStart && atStart ? *atStart : f(x);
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
    return {x, fx};
}

} // namespace

Real goldenSectionMinimum(const std::function<Real(Real)>& f, Real low, Real start, Real high, Real tolerance,
                          Size maxIterations) {
    return goldenSectionSearch(f, low, start, std::nullopt, high, tolerance, maxIterations).x;
}

Real sampledMaximum(const std::function<Real(Real)>& f, Real low, Real high, int intervals, Real tolerance,
                    Size maxIterations) {
    const auto node = [&](int i) { return low + (high - low) * i / intervals; };
    int best = 0;
    Real bestValue = f(low);
    for (int i = 1; i <= intervals; ++i) {
        if (const Real value = f(node(i)); value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    // The search for the least of −f starts from the best sample, whose value it takes rather than evaluating again.
    const Least found = goldenSectionSearch([&](Real x) { return -f(x); }, node(std::max(best - 1, 0)), node(best),
                                            -bestValue, node(std::min(best + 1, intervals)), tolerance, maxIterations);
    return std::max(bestValue, -found.value);
}

} // namespace Zantor
