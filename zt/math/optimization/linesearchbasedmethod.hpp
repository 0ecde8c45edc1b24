#pragma once

#include "zt/math/optimization/linesearch.hpp"

namespace Zantor {

/// Minimises by searches along directions chosen from the gradients. It stops when the relative change of the cost
/// falls below `functionEpsilon`, or when the searches, or the reductions within one, reach `maxIterations`.
class LineSearchBasedMethod : public OptimizationMethod {
public:
    /// Without a line search it uses Armijo's with its default parameters.
    explicit LineSearchBasedMethod(boost::shared_ptr<const LineSearch> lineSearch = {});

    EndCriteria::Type minimize(Problem& problem, const EndCriteria& endCriteria) override;

private:
    /// The direction to search after `lastDirection`. `gradientRatio` is the squared norm of the new `gradient` over
    /// that of the one before.
    virtual Array getUpdatedDirection(const Array& gradient, Real gradientRatio, const Array& lastDirection) const = 0;

    boost::shared_ptr<const LineSearch> lineSearch_;
};

/// The conjugate directions of Fletcher and Reeves.
class ConjugateGradient : public LineSearchBasedMethod {
public:
    using LineSearchBasedMethod::LineSearchBasedMethod;

private:
    Array getUpdatedDirection(const Array& gradient, Real gradientRatio, const Array& lastDirection) const override;
};

/// Always against the gradient.
class SteepestDescent : public LineSearchBasedMethod {
public:
    using LineSearchBasedMethod::LineSearchBasedMethod;

private:
    Array getUpdatedDirection(const Array& gradient, Real gradientRatio, const Array& lastDirection) const override;
};

} // namespace Zantor
