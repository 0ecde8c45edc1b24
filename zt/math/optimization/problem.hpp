#pragma once

#include "zt/math/optimization/constraint.hpp"
#include "zt/math/optimization/costfunction.hpp"
#include "zt/math/optimization/endcriteria.hpp"

namespace Zantor {

/// The state of one minimisation. It refers to its cost function, which must outlive it.
class Problem {
public:
    Problem(const CostFunction& costFunction, Constraint constraint, Array initialValue)
        : costFunction_(costFunction), constraint_(std::move(constraint)), currentValue_(std::move(initialValue)) {}
    Problem(const CostFunction&&, Constraint, Array) = delete;

    /// Forgets the counts, the function value and the gradient norm, but not the current point.
    void reset() {
        functionEvaluations_ = gradientEvaluations_ = 0;
        functionValue_ = squaredGradientNorm_ = nullReal;
    }

    /// The cost function's operations, counted.
    Real value(const Array& x) {
        ++functionEvaluations_;
        return costFunction_.value(x);
    }
    Array values(const Array& x) {
        ++functionEvaluations_;
        return costFunction_.values(x);
    }
    void gradient(Array& grad, const Array& x) {
        countGradient();
        costFunction_.gradient(grad, x);
    }
    Real valueAndGradient(Array& grad, const Array& x) {
        ++functionEvaluations_;
        countGradient();
        return costFunction_.valueAndGradient(grad, x);
    }
    /// Counts a gradient that belongs to a method's step although nothing needs its value.
    void countGradient() { ++gradientEvaluations_; }

    const CostFunction& costFunction() const { return costFunction_; }
    const Constraint& constraint() const { return constraint_; }

    /// The start point, and after a minimisation its result.
    const Array& currentValue() const { return currentValue_; }
    void setCurrentValue(Array x) { currentValue_ = std::move(x); }
    Real functionValue() const { return functionValue_; }
    void setFunctionValue(Real value) { functionValue_ = value; }
    Real squaredGradientNorm() const { return squaredGradientNorm_; }
    void setSquaredGradientNorm(Real norm) { squaredGradientNorm_ = norm; }
    Size functionEvaluations() const { return functionEvaluations_; }
    Size gradientEvaluations() const { return gradientEvaluations_; }

private:
    const CostFunction& costFunction_;
    Constraint constraint_;
    Array currentValue_;
    Real functionValue_ = nullReal;
    Real squaredGradientNorm_ = nullReal;
    Size functionEvaluations_ = 0;
    Size gradientEvaluations_ = 0;
};

/// A method of minimisation.
class OptimizationMethod {
public:
    virtual ~OptimizationMethod() = default;

    /// Starts from the problem's current value, leaves the result in the problem and returns why it stopped.
    virtual EndCriteria::Type minimize(Problem& problem, const EndCriteria& endCriteria) = 0;
};

} // namespace Zantor
