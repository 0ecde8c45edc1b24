#pragma once

#include "zt/math/solvers1d/solver1d.hpp"

#include <optional>

namespace Zantor {

namespace detail {

/// The arithmetic of Brent's method, apart from the calls of the function.
class BrentIteration {
public:
    BrentIteration(const RootSearch& search, Real start, Real valueAtStart);

    /// The best point so far; after `advance`, the point to evaluate next.
    Real root() const { return best_.x; }
    /// Moves to the next trial point, or returns false when `root` is accurate enough.
    bool advance();
    /// Takes the function's value at the trial point.
    void setValue(Real value) { best_.f = value; }

private:
    struct Point {
        Real x;
        Real f;
    };

    std::optional<Real> interpolatedStep(Real halfWidth, Real tolerance) const;

    Real accuracy_;
    Point best_;
    Point previous_;
    Point opposite_; ///< Across the change of sign from `best_`.
    Real step_;
    Real stepBefore_;
};

} // namespace detail

/// Brent's method: secant and inverse quadratic steps, and bisection whenever these shrink the bracket too slowly.
/// Its last call of the function is at the root that it returns.
class Brent : public Solver1D<Brent> {
    friend Solver1D;

    template <class F>
    static Real solveImpl(F& f, RootSearch& search, Real start) {
        detail::BrentIteration iteration(search, start, f(start));
        search.countEvaluation();
        while (iteration.advance()) {
            iteration.setValue(f(iteration.root()));
            search.countEvaluation();
        }
        f(iteration.root());
        return iteration.root();
    }
};

} // namespace Zantor
