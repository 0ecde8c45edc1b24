/*
 * Fits the four Abcd parameters to Black volatilities by least squares and answers queries from
 * the result. compute turns the present parameters into unconstrained variables, lets the
 * optimiser move those, and maps each trial back to an AbcdFunction whose volatilities are
 * compared with the market's. The outcome is written to fit_ once the search is over, and later
 * queries build their function from there. The weights that compute sets also serve errors and
 * error.
 */
#include "zt/termstructures/volatility/abcdcalibration.hpp"

#include "zt/errors.hpp"
#include "zt/math/distributions/standardnormal.hpp"
#include "zt/math/optimization/levenbergmarquardt.hpp"
#include "zt/termstructures/volatility/abcd.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

void requireSameCount(Size times, Size blackVols) {
    ZT_REQUIRE(times == blackVols,
               "mismatch between number of times (" << times << ") and blackVols (" << blackVols << ")");
}

/// The map from four unconstrained variables to admissible parameters: a + d, c and d are each a square plus a margin.
/// When a is fixed it is d that keeps a + d positive.
class AbcdVariables {
public:
    // Holds the fit by reference, so the fit must outlive this object. With a fixed at -0.06,
    // leastD_ is 0.06, which puts d above 0.06 for any finite x[3] and so keeps a + d positive.
    explicit AbcdVariables(const AbcdFit& fit)
        : fit_(fit), leastD_(fit.a.isFixed ? std::max(0.0, -fit.a.value) : 0.0) {}

    /// A start value that is not admissible goes to the nearest one that is.
    Array start() const {
        return {root(fit_.a.value + fit_.d.value), fit_.b.value, root(fit_.c.value), root(fit_.d.value - leastD_)};
    }

    // A fixed a, c or d bypasses its square and so comes back to the last digit. A fixed b has no
    // branch here: it relies on the flag that compute passes to hold x[1] still. d is found first
    // because x[0] gives only the sum a + d.
    AbcdFunction function(const Array& x) const {
        const Real d = fit_.d.isFixed ? fit_.d.value : leastD_ + square(x[3]);
        const Real a = fit_.a.isFixed ? fit_.a.value : square(x[0]) + margin - d;
        return {a, x[1], fit_.c.isFixed ? fit_.c.value : square(x[2]), d};
    }

private:
    static constexpr Real margin = 1.0e-9;
    static Real square(Real x) { return x * x + margin; }
    static Real root(Real y) { return std::sqrt(std::max(y - margin, 0.0)); }

    const AbcdFit& fit_;
    Real leastD_;
};

/// In proportion to the at-the-money Black vegas per unit of standard deviation, φ(σ√t / 2).
FitWeights vegaWeights(const std::vector<Time>& times, const std::vector<Volatility>& blackVols) {
    std::vector<Real> vegas(times.size());
    // A volatility of 0.2 over 4 years has a standard deviation of 0.4 and so weighs φ(0.2), about
    // 0.391.
    for (Size i = 0; i < times.size(); ++i)
        vegas[i] = normalPdf(0.5 * std::sqrt(blackVols[i] * blackVols[i] * times[i]));
    return FitWeights(std::move(vegas));
}

} // namespace

AbcdFit AbcdFit::withDefaults() const {
    return {
        a.orDefault(-0.06), b.orDefault(0.17), c.orDefault(0.54), d.orDefault(0.17), vegaWeighted, endCriteria, method};
}

// The weights take their count from times_, initialised before them, since the parameter has been
// moved from.
AbcdCalibration::AbcdCalibration(std::vector<Time> times, std::vector<Volatility> blackVols, const AbcdFit& fit)
    : times_(std::move(times)), blackVols_(std::move(blackVols)), fit_(fit.withDefaults()), weights_(times_.size()) {
    requireSameCount(times_.size(), blackVols_.size());
    if (!fit_.method)
        fit_.method = boost::make_shared<LevenbergMarquardt>();
    if (!fit_.endCriteria)
        fit_.endCriteria = boost::make_shared<EndCriteria>(1000, 100, 1.0e-8, 3.0e-5, 3.0e-5);
}

void AbcdCalibration::compute() {
    // Comes before the early return, so that the errors are weighted even where all four
    // parameters are fixed.
    if (fit_.vegaWeighted)
        weights_ = vegaWeights(times_, blackVols_);
    if (fit_.a.isFixed && fit_.b.isFixed && fit_.c.isFixed && fit_.d.isFixed)
        return;

    const AbcdVariables variables(fit_);
    const auto count = static_cast<Real>(times_.size());
    // A search that leaves the numbers, as one from a start far too large may, has nothing to say of the start's
    // parameters, which the message names.
    const auto diverged = [&](const Array& x) {
        ZT_REQUIRE(std::ranges::all_of(x, [](Real value) { return std::isfinite(value); }),
                   "the fit from a (" << fit_.a.value << "), b (" << fit_.b.value << "), c (" << fit_.c.value
                                      << ") and d (" << fit_.d.value
                                      << ") came to parameters that are not numbers: the search diverged");
    };
    // The cost divides by one less than the count: 5 times and a sum of 0.0004 give √(5 · 0.0004 /
    // 4), about 0.0224. For a single time the divisor is held at 1. The flags follow the order of
    // x; a's goes with x[0], which function ignores once a is fixed.
    const LeastSquaresFit problem{
        [&](const Array& x) {
            diverged(x);
            return weights_.residuals(modelMinusMarket(variables.function(x)));
        },
        [&](Real sumOfSquares) { return std::sqrt(count * sumOfSquares / std::max(count - 1.0, 1.0)); },
        {fit_.a.isFixed, fit_.b.isFixed, fit_.c.isFixed, fit_.d.isFixed}};

    Array x = variables.start();
    const EndCriteria::Type outcome = problem.minimize(x, *fit_.method, *fit_.endCriteria);
    // Built in full before fit_ is written, because variables reads the fixed values through its
    // reference and a failure here must not leave half a set.
    const AbcdFunction fitted = variables.function(x);
    fit_.a.value = fitted.a();
    fit_.b.value = fitted.b();
    fit_.c.value = fitted.c();
    fit_.d.value = fitted.d();
    outcome_ = outcome;
}

// The AbcdFunction constructor checks the parameters, so a query made before any fit fails on
// inadmissible start values.
AbcdFunction AbcdCalibration::function() const {
    return {a(), b(), c(), d()};
}

Array AbcdCalibration::modelMinusMarket(const AbcdFunction& model) const {
    Array differences(times_.size());
    // Positive where the model is too high. A time of 0 compares |a + d| with the quote, and a
    // negative time fails in volatility.
    for (Size i = 0; i < times_.size(); ++i)
        differences[i] = model.volatility(0.0, times_[i], times_[i]) - blackVols_[i];
    return differences;
}

Volatility AbcdCalibration::value(Time t) const {
    return function().volatility(0.0, t, t);
}

std::vector<Real> AbcdCalibration::k(std::span<const Time> times, std::span<const Volatility> blackVols) const {
    requireSameCount(times.size(), blackVols.size());
    std::vector<Real> ratios(times.size());
    for (Size i = 0; i < times.size(); ++i)
        ratios[i] = blackVols[i] / value(times[i]);
    return ratios;
}

Array AbcdCalibration::errors() const {
    return weights_.residuals(modelMinusMarket(function()));
}

Real AbcdCalibration::error() const {
    return weights_.rmsError(modelMinusMarket(function()));
}

Real AbcdCalibration::maxError() const {
    return largestError(modelMinusMarket(function()));
}

} // namespace Zantor
