#pragma once

#include "zt/errors.hpp"
#include "zt/math/solvers1d/solver1d.hpp"

#include <utility>

namespace Zantor {

namespace detail {

/// A bracket that keeps Newton's iteration safe.
class NewtonBracket {
public:
    explicit NewtonBracket(const RootSearch& search)
        : negativeEnd_(search.fxMin < 0.0 ? search.xMin : search.xMax),
          positiveEnd_(search.fxMin < 0.0 ? search.xMax : search.xMin) {}

    /// Moves `x` by a Newton step and returns the step. Bisects instead when the slope is useless, or when the step
    /// would leave the bracket or be more than half of `earlierStep`.
    Real advance(Real& x, Real value, Real slope, Real earlierStep) const {
        const bool useless = slope == 0.0 || !std::isfinite(slope);
        const bool leaves = ((x - positiveEnd_) * slope - value) * ((x - negativeEnd_) * slope - value) > 0.0;
        if (useless || leaves || std::fabs(2.0 * value) > std::fabs(earlierStep * slope)) {
            const Real step = (positiveEnd_ - negativeEnd_) / 2.0;
            x = negativeEnd_ + step;
            return step;
        }
        const Real step = value / slope;
        x -= step;
        return step;
    }

    void narrow(Real x, Real value) { (value < 0.0 ? negativeEnd_ : positiveEnd_) = x; }

private:
    Real negativeEnd_;
    Real positiveEnd_;
};

} // namespace detail

// The three methods below return their last step's end without evaluating the function there: the last point
// evaluated lies within the accuracy of the result.

/// Newton's method with bisection as a safeguard. It calls `f.derivative(x)` right after each `f(x)` inside the
/// bracket.
class NewtonSafe : public Solver1D<NewtonSafe> {
    friend Solver1D;

    template <class F>
    static Real solveImpl(F& f, RootSearch& search, Real root) {
        detail::NewtonBracket bracket(search);
        Real step = search.xMax - search.xMin;
        Real stepBefore = step;
        Real value = f(root);
        Real slope = f.derivative(root);
        ZT_REQUIRE(slope != nullReal, "NewtonSafe requires function's derivative");
        for (search.countEvaluation(); value != 0.0; search.countEvaluation()) {
            stepBefore = std::exchange(step, bracket.advance(root, value, slope, stepBefore));
            if (std::fabs(step) < search.accuracy)
                break;
            value = f(root);
            slope = f.derivative(root);
            bracket.narrow(root, value);
        }
        return root;
    }
};

/// The safeguarded Newton method with the slope of the secant through the last two points: it needs no derivative.
class FiniteDifferenceNewtonSafe : public Solver1D<FiniteDifferenceNewtonSafe> {
    friend Solver1D;

    template <class F>
    static Real solveImpl(F& f, RootSearch& search, Real root) {
        detail::NewtonBracket bracket(search);
        Real step = search.xMax - search.xMin;
        Real value = f(root);
        // The first secant runs to the nearer end of the bracket.
        Real slope = root - search.xMin > search.xMax - root ? (search.fxMax - value) / (search.xMax - root)
                                                             : (search.fxMin - value) / (search.xMin - root);
        for (search.countEvaluation(); value != 0.0; search.countEvaluation()) {
            const Real lastRoot = root;
            step = bracket.advance(root, value, slope, step);
            if (std::fabs(step) < search.accuracy)
                break;
            const Real lastValue = std::exchange(value, f(root));
            slope = (lastValue - value) / (lastRoot - root);
            bracket.narrow(root, value);
        }
        return root;
    }
};

/// Newton's plain method, with `f.derivative(x)`. When a step would leave the bracket, `NewtonSafe` takes over with
/// the remaining evaluations.
class Newton : public Solver1D<Newton> {
    friend Solver1D;

    template <class F>
    static Real solveImpl(F& f, RootSearch& search, Real root) {
        for (;;) {
            const Real value = f(root);
            const Real slope = f.derivative(root);
            ZT_REQUIRE(slope != nullReal, "Newton requires function's derivative");
            search.countEvaluation();

            const Real step = value / slope;
            if (!((search.xMin - (root - step)) * ((root - step) - search.xMax) >= 0.0))
                return handOver(f, search, root);
            root -= step;
            if (std::fabs(step) < search.accuracy)
                return root;
        }
    }

    template <class F>
    static Real handOver(F& f, const RootSearch& search, Real root) {
        NewtonSafe safe;
        safe.setMaxEvaluations(search.maxEvaluations - search.evaluations);
        return safe.solve(f, search.accuracy, root, std::fmin(search.xMin, search.xMax),
                          std::fmax(search.xMin, search.xMax));
    }
};

} // namespace Zantor
