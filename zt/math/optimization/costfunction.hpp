#pragma once

#include "zt/math/array.hpp"

namespace Zantor {

/// What an optimiser minimises.
class CostFunction {
public:
    virtual ~CostFunction() = default;

    virtual Real value(const Array& x) const = 0;
    /// The residuals, whose squares a least-squares method sums. Their number must not depend on `x`.
    virtual Array values(const Array& x) const = 0;

    /// Fills `grad`, which has the size of `x`; by default with central differences.
    virtual void gradient(Array& grad, const Array& x) const;
    /// Fills `grad` and returns the value.
    virtual Real valueAndGradient(Array& grad, const Array& x) const;
    /// The step of the central differences.
    virtual Real finiteDifferenceEpsilon() const { return 1.0e-8; }
};

/// A change of variables that lets an unconstrained optimiser move a model's constrained parameters.
class ParametersTransformation {
public:
    virtual ~ParametersTransformation() = default;

    /// From the optimiser's variables to the parameters.
    virtual Array transform(const Array& variables) const = 0;
    virtual Array inverseTransform(const Array& parameters) const = 0;
};

} // namespace Zantor
