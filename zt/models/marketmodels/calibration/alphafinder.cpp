/*
 * Looks for an alpha at which the caplet can reach its target variance, then builds the second
 * swap rate's vols there. setAlpha turns an alpha into the coefficients of a quadratic in a;
 * completeSolution solves it and gives the last step the variance left over. The searches probe
 * many alphas through this one shared state, the form included, so both public solvers end in
 * solutionAt, which sets everything up again at the alpha chosen.
 */
#include "zt/models/marketmodels/calibration/alphafinder.hpp"

#include "zt/math/array.hpp"
#include "zt/math/quadratic.hpp"
#include "zt/models/marketmodels/calibration/alphaform.hpp"

#include <cmath>

namespace Zantor {

namespace {

/// Where `f` changes sign between a point at which it is negative and one at which it is positive, in either order.
template <class F>
Real bisect(const F& f, Real negative, Real positive, Real tolerance) {
    // Each round keeps the half whose ends still differ in sign. A zero ends the search, and so
    // does a NaN, being neither below nor above zero. A midpoint equal to an end means that no
    // double lies between them, so even a tolerance of 0 terminates.
    Real mid = (negative + positive) * 0.5;
    Real value = f(mid);
    do {
        const bool onNeitherSide = !(value < 0.0 || value > 0.0);
        if (onNeitherSide || mid == negative || mid == positive)
            break;
        (value < 0.0 ? negative : positive) = mid;
        mid = (negative + positive) * 0.5;
        value = f(mid);
    } while (std::fabs(positive - negative) > tolerance);
    return mid;
}

} // namespace

AlphaFinder::AlphaFinder(AlphaForm& form, const CapletFit& fit)
    : form_(form), fit_(fit), totalVariance_(DotProduct(fit.rateTwoHomogeneousVols, fit.rateTwoHomogeneousVols)),
      constantPart_(fit.w0 * fit.w0 * DotProduct(fit.rateOneVols, fit.rateOneVols)), shapedVols_(fit.stepIndex() + 1) {
    trial_.vols.resize(fit.stepIndex() + 2);
}

void AlphaFinder::setAlpha(Real alpha) {
    form_.setAlpha(alpha);
    trial_.alpha = alpha;
    Real covariance = 0.0;
    for (Size j = 0; j < shapedVols_.size(); ++j) {
        shapedVols_[j] = form_(j) * fit_.rateTwoHomogeneousVols[j];
        covariance += shapedVols_[j] * fit_.rateOneVols[j] * fit_.correlations[j];
    }
    // The forward's variance is w₀²Σv² + 2w₀w₁a·Σ(f·h·v·ρ) + w₁²a²·Σ(f·h)². With one step, w₀ = w₁
    // = 0.5, v = f·h = 0.2 and ρ = 1, the three parts are 0.01, 0.02 and 0.01 at a = 1, together
    // 0.04.
    linearPart_ = 2.0 * fit_.w0 * fit_.w1 * covariance;
    quadraticPart_ = fit_.w1 * fit_.w1 * DotProduct(shapedVols_, shapedVols_);
}

Real AlphaFinder::valueAtTurningPoint(Real alpha) {
    setAlpha(alpha);
    return Quadratic(quadraticPart_, linearPart_, constantPart_).extremeValue();
}

void AlphaFinder::completeSolution() {
    Real upperRoot = 0.0;
    Quadratic(quadraticPart_, linearPart_, constantPart_ - fit_.targetVariance).realRoots(trial_.a, upperRoot);

    Real used = 0.0;
    for (Size j = 0; j < shapedVols_.size(); ++j) {
        trial_.vols[j] = shapedVols_[j] * trial_.a;
        used += trial_.vols[j] * trial_.vols[j];
    }
    // With a total of 0.04 and 0.03 used, the last vol is √0.01 = 0.1. When more than the total is
    // used, there is no real root to take, and the last vol stays as it was.
    trial_.keepsSwapVariance = totalVariance_ >= used;
    if (trial_.keepsSwapVariance)
        trial_.vols.back() = std::sqrt(totalVariance_ - used);
}

AlphaFinder::Solution AlphaFinder::solutionAt(Real alpha) {
    setAlpha(alpha);
    // Cleared first because completeSolution may leave this vol alone, and the value from an
    // earlier alpha would then show through.
    trial_.vols.back() = 0.0;
    completeSolution();
    trial_.b = trial_.vols.back() / (fit_.rateTwoHomogeneousVols.back() * form_(fit_.stepIndex()));
    return trial_;
}

bool AlphaFinder::solutionExists(Real alpha) {
    // This call also moves the coefficients to alpha, which completeSolution relies on. The
    // negated comparison turns down a NaN as well.
    if (!(valueAtTurningPoint(alpha) < fit_.targetVariance))
        return false;
    completeSolution();
    return trial_.keepsSwapVariance;
}

Real AlphaFinder::homogeneityFailure(Real alpha) {
    setAlpha(alpha);
    completeSolution();
    return fit_.deformation(trial_.vols);
}

std::optional<Real> AlphaFinder::reachingAlpha(const Search& search) {
    const auto excess = [this](Real alpha) { return valueAtTurningPoint(alpha) - fit_.targetVariance; };
    if (excess(search.initial) <= 0.0)
        return search.initial;
    for (const Real end : {search.min, search.max})
        if (excess(end) <= 0.0)
            return bisect(excess, end, search.initial, search.tolerance);

    // The same function gives the far end of the bracket, scaled from the hit instead of the
    // limit. From 0 towards 1 in 10 steps, a hit at i = 5 is alpha 0.5, and the other end is 0.5 ·
    // 4/10 = 0.2, not 0.4.
    const auto towards = [&](Real end, Natural i) {
        return search.initial + (end - search.initial) * i / search.steps;
    };
    // The bracket reaches back beyond the previous grid point. A tighter one would move calibrated alphas.
    for (const Real end : {search.max, search.min})
        for (Natural i = 1; i < search.steps; ++i)
            if (const Real alpha = towards(end, i); excess(alpha) <= 0.0)
                return bisect(excess, alpha, towards(alpha, i - 1), search.tolerance);
    return std::nullopt;
}

std::optional<std::pair<Real, Real>> AlphaFinder::feasibleBracket(const Search& search) {
    const auto edge = [&](Real feasible, Real infeasible) {
        const auto side = [this](Real alpha) { return solutionExists(alpha) ? -1.0 : 1.0; };
        return bisect(side, feasible, infeasible, search.tolerance);
    };

    const bool atInitial = solutionExists(search.initial);
    const bool atMax = solutionExists(search.max);
    const bool atMin = solutionExists(search.min);
    if (atInitial || atMax || atMin) {
        // Only a side whose limit is infeasible needs an edge. With limits −1 and 1, initial 0 and
        // feasible alphas from −0.3 to 0.4, the bottom comes out near −0.3, and the top near 0.4
        // by bisecting between that bottom and 1.
        Real bottom = search.min;
        if (!atMin)
            bottom = atInitial ? edge(search.initial, search.min) : edge(search.max, search.initial);
        return std::pair(bottom, atMax ? search.max : edge(bottom, search.max));
    }

    // Moves outwards from the initial alpha, looking up before down at each distance. The first
    // feasible point becomes the end of the bracket nearer the initial alpha.
    for (Natural k = 1; k < search.steps; ++k) {
        const Real distance = k * ((search.max - search.initial) / search.steps);
        if (const Real up = search.initial + distance; solutionExists(up))
            return std::pair(up, edge(up, search.max));
        if (const Real down = search.initial - distance; solutionExists(down))
            return std::pair(edge(down, search.min), down);
    }
    return std::nullopt;
}

// A golden-section search that stops at the first infeasible trial. Its trials lie towards the top of either
// sub-interval, where the textbook's lie towards the middle; calibrated alphas depend on that.
Real AlphaFinder::mostHomogeneousAlpha(Real bottom, Real top, Real tolerance) {
    struct Point {
        Real alpha;
        Real failure;
    };
    const auto at = [this](Real alpha) { return Point{alpha, homogeneityFailure(alpha)}; };
    // About 0.382. Over 0 to 1 the first point lies at 0.618, and the next trial, in the longer
    // left part, at 0.618² ≈ 0.382.
    const Real weight = (3.0 - std::sqrt(5.0)) * 0.5;
    const auto between = [&](Point a, Point b) { return at((1.0 - weight) * b.alpha + weight * a.alpha); };

    Point low = at(bottom);
    Point high = at(top);
    Point best = between(low, high);
    while (high.alpha - low.alpha > tolerance) {
        const bool leftIsLonger = best.alpha - low.alpha > high.alpha - best.alpha;
        const Point trial = leftIsLonger ? between(low, best) : between(best, high);
        if (!solutionExists(trial.alpha)) {
            // The first best point was taken without a feasibility test, so it is tested before it
            // is returned; failing that, the end with the smaller failure is the answer.
            if (solutionExists(best.alpha))
                break;
            return high.failure > low.failure ? low.alpha : high.alpha;
        }
        if (trial.alpha <= low.alpha || trial.alpha >= high.alpha || trial.alpha == best.alpha)
            break;
        if (trial.failure < best.failure)
            (leftIsLonger ? high : low) = std::exchange(best, trial);
        else
            (leftIsLonger ? low : high) = trial;
    }
    return best.alpha;
}

std::optional<AlphaFinder::Solution> AlphaFinder::solve(const Search& search) {
    const std::optional<Real> alpha = reachingAlpha(search);
    if (!alpha)
        return std::nullopt;
    return solutionAt(*alpha);
}

std::optional<AlphaFinder::Solution> AlphaFinder::solveMaximizingHomogeneity(const Search& search) {
    const auto bracket = feasibleBracket(search);
    if (!bracket)
        return std::nullopt;
    return solutionAt(mostHomogeneousAlpha(bracket->first, bracket->second, search.tolerance));
}

} // namespace Zantor
