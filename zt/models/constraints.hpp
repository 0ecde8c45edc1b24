#pragma once

#include "zt/math/optimization/constraint.hpp"

namespace Zantor {

class Projection;

/// Every entry is strictly positive.
class PositiveConstraint : public Constraint {
public:
    PositiveConstraint();
};

/// Every entry lies in [low, high]; `low` must not exceed `high`, and neither may be NaN.
class BoundaryConstraint : public Constraint {
public:
    BoundaryConstraint(Real low, Real high);
};

/// Both constraints hold; each bound is the tighter of the two.
class CompositeConstraint : public Constraint {
public:
    CompositeConstraint(const Constraint& first, const Constraint& second);
};

/// A constraint on all values, as one on the free values of a projection.
class ProjectedConstraint : public Constraint {
public:
    ProjectedConstraint(const Constraint& constraint, const Projection& projection);
};

} // namespace Zantor
