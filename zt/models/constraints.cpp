/*
 * Implements constraints as a test of a whole array plus bounds for its entries. The simple ones
 * apply one rule to each entry and so accept arrays of any length. The others wrap further
 * constraints: one joins two, and one widens an array of free values to the full array before
 * asking. Wrappers can be nested, so a single object can stand for a whole tree of conditions.
 */
#include "zt/models/constraints.hpp"

#include "zt/errors.hpp"
#include "zt/math/optimization/projection.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Zantor {

namespace {

// The test is strict although the lower bound is 0, so a point lying exactly on the bound is
// rejected. NaN fails the comparison too.
class Positive : public Constraint::Impl {
public:
    bool test(const Array& params) const override {
        return std::ranges::all_of(params, [](Real x) { return x > 0.0; });
    }
    Array lowerBound(const Array& params) const override { return Array(params.size(), 0.0); }
};

class Between : public Constraint::Impl {
public:
    Between(Real low, Real high) : low_(low), high_(high) {}

    bool test(const Array& params) const override {
        // Both ends are allowed, and NaN fails.
        return std::ranges::all_of(params, [this](Real x) { return low_ <= x && x <= high_; });
    }
    Array upperBound(const Array& params) const override { return Array(params.size(), high_); }
    Array lowerBound(const Array& params) const override { return Array(params.size(), low_); }

private:
    Real low_, high_;
};

class Both : public Constraint::Impl {
public:
    Both(const Constraint& first, const Constraint& second) : first_(first), second_(second) {}

    bool test(const Array& params) const override { return first_.test(params) && second_.test(params); }

    Array upperBound(const Array& params) const override {
        Array bound = first_.upperBound(params);
        // Works entry by entry: upper bounds {1, 5} and {3, 2} give {1, 2}.
        std::ranges::transform(bound, second_.upperBound(params), bound.begin(), std::ranges::min);
        return bound;
    }

    Array lowerBound(const Array& params) const override {
        Array bound = first_.lowerBound(params);
        // For lower bounds the larger is the tighter: {0, −1} and {−2, 1} give {0, 1}.
        std::ranges::transform(bound, second_.lowerBound(params), bound.begin(), std::ranges::max);
        return bound;
    }

private:
    Constraint first_, second_;
};

class Projected : public Constraint::Impl {
public:
    Projected(const Constraint& constraint, const Projection& projection)
        : constraint_(constraint), projection_(projection) {}

    // The wrapped constraint expects the full layout. With the second of three values fixed, a
    // two-entry array is tested as three, and the bounds below are cut back to two entries.
    bool test(const Array& params) const override { return constraint_.test(projection_.include(params)); }
    Array upperBound(const Array& params) const override {
        return projection_.project(constraint_.upperBound(projection_.include(params)));
    }
    Array lowerBound(const Array& params) const override {
        return projection_.project(constraint_.lowerBound(projection_.include(params)));
    }

private:
    Constraint constraint_;
    Projection projection_;
};

} // namespace

PositiveConstraint::PositiveConstraint() : Constraint(boost::make_shared<Positive>()) {}

BoundaryConstraint::BoundaryConstraint(Real low, Real high) : Constraint(boost::make_shared<Between>(low, high)) {
    // The comparison is false if either bound is NaN, so that fails here as well.
    ZT_REQUIRE(low <= high, "lower bound (" << low << ") must not exceed upper bound (" << high << ")");
}

CompositeConstraint::CompositeConstraint(const Constraint& first, const Constraint& second)
    : Constraint(boost::make_shared<Both>(first, second)) {}

ProjectedConstraint::ProjectedConstraint(const Constraint& constraint, const Projection& projection)
    : Constraint(boost::make_shared<Projected>(constraint, projection)) {}

} // namespace Zantor
