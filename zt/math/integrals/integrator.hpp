#pragma once

#include "zt/types.hpp"

#include <functional>

namespace Zantor {

/// Base of the rules for a definite integral over a finite interval. It remembers how its last integration went.
class Integrator {
public:
    using Integrand = std::function<Real(Real)>;

    /// The accuracy must exceed the machine epsilon.
    Integrator(Real absoluteAccuracy, Size maxEvaluations);
    virtual ~Integrator() = default;

    /// The integral from `a` to `b`, in either order. Whether it met its targets is for `integrationSuccess` to say.
    Real operator()(const Integrand& f, Real a, Real b) const;

    Real absoluteAccuracy() const { return absoluteAccuracy_; }
    Size maxEvaluations() const { return maxEvaluations_; }
    /// Zero for a rule that makes no estimate.
    Real absoluteError() const { return absoluteError_; }
    Size numberOfEvaluations() const { return evaluations_; }
    bool integrationSuccess() const { return evaluations_ <= maxEvaluations_ && absoluteError_ <= absoluteAccuracy_; }

protected:
    void setAbsoluteError(Real error) const { absoluteError_ = error; }
    void increaseNumberOfEvaluations(Size count) const { evaluations_ += count; }

private:
    /// For a < b.
    virtual Real integrate(const Integrand& f, Real a, Real b) const = 0;

    Real absoluteAccuracy_;
    Size maxEvaluations_;
    mutable Real absoluteError_ = 0.0;
    mutable Size evaluations_ = 0;
};

/// The trapezoid rule over equal intervals. It neither estimates its error nor counts its evaluations.
class SegmentIntegral : public Integrator {
public:
    explicit SegmentIntegral(Size intervals);

private:
    Real integrate(const Integrand& f, Real a, Real b) const override;

    Size intervals_;
};

} // namespace Zantor
