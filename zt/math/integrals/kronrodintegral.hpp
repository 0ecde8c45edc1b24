#pragma once

#include "zt/math/integrals/integrator.hpp"

namespace Zantor {

/// The nested Gauss-Kronrod-Patterson rules of 21, 43 and 87 points, over the whole interval. It stops at the first
/// rule whose estimated error meets either accuracy, and returns the last one's result without failing when none does.
class GaussKronrodNonAdaptive : public Integrator {
public:
    GaussKronrodNonAdaptive(Real absoluteAccuracy, Size maxEvaluations, Real relativeAccuracy);

private:
    Real integrate(const Integrand& f, Real a, Real b) const override;

    Real relativeAccuracy_;
};

/// The 15-point Kronrod rule. An interval is halved, with its tolerance, until the rule agrees there with the 7-point
/// Gauss rule that it contains. Fails when the evaluations do not suffice, as they never do for a non-finite integrand.
class GaussKronrodAdaptive : public Integrator {
public:
    /// `maxEvaluations` must be at least 15.
    GaussKronrodAdaptive(Real tolerance, Size maxEvaluations);

private:
    Real integrate(const Integrand& f, Real a, Real b) const override;
    Real integrateRecursively(const Integrand& f, Real a, Real b, Real tolerance) const;
};

} // namespace Zantor
