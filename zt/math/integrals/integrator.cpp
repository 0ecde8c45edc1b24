/*
 * Does the work common to all rules, which is to reset the statistics and order the limits, before
 * a derived `integrate` forms the sum, as the trapezoid rule does here.
 */
#include "zt/math/integrals/integrator.hpp"

#include "zt/errors.hpp"

namespace Zantor {

Integrator::Integrator(Real absoluteAccuracy, Size maxEvaluations)
    : absoluteAccuracy_(absoluteAccuracy), maxEvaluations_(maxEvaluations) {
    ZT_REQUIRE(absoluteAccuracy > machineEpsilon,
               "required tolerance (" << absoluteAccuracy << ") not allowed. It must be > " << machineEpsilon);
}

Real Integrator::operator()(const Integrand& f, Real a, Real b) const {
    evaluations_ = 0;
    absoluteError_ = 0.0;
    // The integrand is not called, and the reset statistics make `integrationSuccess` true.
    if (a == b)
        return 0.0;
    return b > a ? integrate(f, a, b) : -integrate(f, b, a);
}

SegmentIntegral::SegmentIntegral(Size intervals) : Integrator(1.0, 1), intervals_(intervals) {
    ZT_REQUIRE(intervals > 0, "at least 1 interval needed, 0 given");
}

Real SegmentIntegral::integrate(const Integrand& f, Real a, Real b) const {
    const Real dx = (b - a) / static_cast<Real>(intervals_);
    const Real first = f(a);
    // The end points count half: two intervals on [0, 1] give (f(0)/2 + f(1)/2 + f(0.5)) · 0.5.
    Real sum = (first + f(b)) * 0.5;
    Real x = a;
    for (Size i = 1; i < intervals_; ++i)
        sum += f(x += dx);
    return sum * dx;
}

} // namespace Zantor
