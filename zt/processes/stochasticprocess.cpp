/*
 * Carries a process over one step. The default moments are asked of a discretization, which calls
 * back into the process for its drift and diffusion, and `evolve` combines them through `apply`.
 * The one-dimensional class does the same on plain reals; its vector versions unwrap single
 * elements, call the real version and wrap the result, so overriding the real one changes both.
 * The Euler scheme scales the drift by the length of the step and the diffusion by its square
 * root.
 */
#include "zt/processes/stochasticprocess.hpp"

#include "zt/errors.hpp"
#include "zt/math/array.hpp"
#include "zt/math/matrix.hpp"

#include <cmath>
#include <utility>

namespace Zantor {

namespace {

// Refuses an empty vector, which has no element to read, and a longer one, whose other elements
// would be dropped unnoticed.
Real onlyElement(const Array& x) {
    ZT_REQUIRE(x.size() == 1, "one-dimensional process given " << x.size() << " values");
    return x[0];
}

} // namespace

StochasticProcess::StochasticProcess(boost::shared_ptr<discretization> scheme) : discretization_(std::move(scheme)) {}

Array StochasticProcess::expectation(Time t0, const Array& x0, Time dt) const {
    return apply(x0, discretization_->drift(*this, t0, x0, dt));
}

Matrix StochasticProcess::stdDeviation(Time t0, const Array& x0, Time dt) const {
    return discretization_->diffusion(*this, t0, x0, dt);
}

Matrix StochasticProcess::covariance(Time t0, const Array& x0, Time dt) const {
    return discretization_->covariance(*this, t0, x0, dt);
}

Array StochasticProcess::evolve(Time t0, const Array& x0, Time dt, const Array& dw) const {
    // The state is moved twice, first by the drift and then by the deviation matrix times the
    // draws, so the matrix needs one column for each draw. Overrides of either moment take effect
    // here.
    return apply(expectation(t0, x0, dt), stdDeviation(t0, x0, dt) * dw);
}

Array StochasticProcess::apply(const Array& x0, const Array& dx) const {
    return x0 + dx;
}

Time StochasticProcess::time(Date) const {
    ZT_FAIL("date/time conversion not supported");
}

// The vector base is left without a scheme: the moments that would use it are overridden below.
StochasticProcess1D::StochasticProcess1D(boost::shared_ptr<discretization> scheme)
    : discretization_(std::move(scheme)) {}

Real StochasticProcess1D::expectation(Time t0, Real x0, Time dt) const {
    return apply(x0, discretization_->drift(*this, t0, x0, dt));
}

Real StochasticProcess1D::stdDeviation(Time t0, Real x0, Time dt) const {
    return discretization_->diffusion(*this, t0, x0, dt);
}

Real StochasticProcess1D::variance(Time t0, Real x0, Time dt) const {
    // Asked of the scheme directly, not squared from `stdDeviation`: a process that overrides one
    // of the two should override the other to keep them consistent.
    return discretization_->variance(*this, t0, x0, dt);
}

Real StochasticProcess1D::evolve(Time t0, Real x0, Time dt, Real dw) const {
    return apply(expectation(t0, x0, dt), stdDeviation(t0, x0, dt) * dw);
}

Array StochasticProcess1D::initialValues() const {
    return Array(1, x0());
}

Array StochasticProcess1D::drift(Time t, const Array& x) const {
    return Array(1, drift(t, onlyElement(x)));
}

Matrix StochasticProcess1D::diffusion(Time t, const Array& x) const {
    return Matrix(1, 1, diffusion(t, onlyElement(x)));
}

Array StochasticProcess1D::expectation(Time t0, const Array& x0, Time dt) const {
    return Array(1, expectation(t0, onlyElement(x0), dt));
}

Matrix StochasticProcess1D::stdDeviation(Time t0, const Array& x0, Time dt) const {
    return Matrix(1, 1, stdDeviation(t0, onlyElement(x0), dt));
}

Matrix StochasticProcess1D::covariance(Time t0, const Array& x0, Time dt) const {
    // A covariance holds the variance, not the deviation that the matrix of `stdDeviation` holds.
    return Matrix(1, 1, variance(t0, onlyElement(x0), dt));
}

Array StochasticProcess1D::evolve(Time t0, const Array& x0, Time dt, const Array& dw) const {
    return Array(1, evolve(t0, onlyElement(x0), dt, onlyElement(dw)));
}

Array StochasticProcess1D::apply(const Array& x0, const Array& dx) const {
    // Goes through the virtual real `apply`, so a process whose increments are logarithmic
    // compounds them here too.
    return Array(1, apply(onlyElement(x0), onlyElement(dx)));
}

Array EulerDiscretization::drift(const StochasticProcess& process, Time t0, const Array& x0, Time dt) const {
    return process.drift(t0, x0) * dt;
}

Matrix EulerDiscretization::diffusion(const StochasticProcess& process, Time t0, const Array& x0, Time dt) const {
    // Deviations grow with the square root of time: a diffusion of 0.2 over a step of 0.25 gives
    // 0.1. A negative step gives NaN.
    return process.diffusion(t0, x0) * std::sqrt(dt);
}

Matrix EulerDiscretization::covariance(const StochasticProcess& process, Time t0, const Array& x0, Time dt) const {
    const Matrix sigma = process.diffusion(t0, x0);
    // The product with the transpose sums over the Brownian motions, leaving a square matrix with
    // one row for each state variable, even where the two numbers differ.
    return sigma * transpose(sigma) * dt;
}

Real EulerDiscretization::drift(const StochasticProcess1D& process, Time t0, Real x0, Time dt) const {
    return process.drift(t0, x0) * dt;
}

Real EulerDiscretization::diffusion(const StochasticProcess1D& process, Time t0, Real x0, Time dt) const {
    return process.diffusion(t0, x0) * std::sqrt(dt);
}

Real EulerDiscretization::variance(const StochasticProcess1D& process, Time t0, Real x0, Time dt) const {
    const Real sigma = process.diffusion(t0, x0);
    // Equals the square of the deviation above: 0.2² · 0.25 = 0.01 = 0.1².
    return sigma * sigma * dt;
}

} // namespace Zantor
