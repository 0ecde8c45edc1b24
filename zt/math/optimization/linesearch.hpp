#pragma once

#include "zt/math/optimization/problem.hpp"

namespace Zantor {

/// The search for a step along a direction. It keeps nothing from one search to the next, so optimisers can share it.
class LineSearch {
public:
    struct Result {
        Real step;
        Array point;
        Real value;
        Array gradient;
        bool succeeded; ///< False when the search ran into the limit on iterations.
    };

    virtual ~LineSearch() = default;

    /// Searches from the problem's current point and function value. `descent` is the rate at which the cost falls
    /// along `direction` there: minus the product of the gradient and the direction.
    virtual Result operator()(Problem& problem, const EndCriteria& endCriteria, const Array& direction, Real descent,
                              Real initialStep) const = 0;
};

/// Armijo's rule: shrinks the step by the factor `beta` until the cost falls by at least `alpha` times what its slope
/// promises. Both lie strictly between 0 and 1.
class ArmijoLineSearch : public LineSearch {
public:
    explicit ArmijoLineSearch(Real alpha = 0.05, Real beta = 0.65);

    Result operator()(Problem& problem, const EndCriteria& endCriteria, const Array& direction, Real descent,
                      Real initialStep) const override;

private:
    Real alpha_;
    Real beta_;
};

} // namespace Zantor
