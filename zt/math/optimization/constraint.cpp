/*
 * Supplies default bounds and the step-halving move that keeps a parameter vector inside its
 * admissible region; the decision itself is left to the implementation's `test`.
 */
#include "zt/math/optimization/constraint.hpp"

#include "zt/errors.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

namespace {

class Unconstrained final : public Constraint::Impl {
public:
    bool test(const Array&) const override { return true; }
};

// An implementation may override the bounds, so their length is checked here, before a caller
// pairs them with the parameters.
Array checkedBound(Array bound, const Array& params, const char* side) {
    ZT_REQUIRE(bound.size() == params.size(),
               side << " bound size (" << bound.size() << ") not equal to params size (" << params.size() << ")");
    return bound;
}

} // namespace

Array Constraint::Impl::upperBound(const Array& params) const {
    return Array(params.size(), maxReal);
}

Array Constraint::Impl::lowerBound(const Array& params) const {
    return Array(params.size(), -maxReal);
}

Array Constraint::upperBound(const Array& params) const {
    return checkedBound(impl_->upperBound(params), params, "upper");
}

Array Constraint::lowerBound(const Array& params) const {
    return checkedBound(impl_->lowerBound(params), params, "lower");
}

Real Constraint::update(Array& params, const Array& direction, Real beta) const {
    const std::optional<Real> step = tryUpdate(params, direction, beta);
    ZT_REQUIRE(step, "can't update parameter vector");
    return *step;
}

std::optional<Real> Constraint::tryUpdate(Array& params, const Array& direction, Real beta) const {
    constexpr int maxHalvings = 201;
    // The first pass tries the full step, so up to 202 points are tested. Each starts from the
    // unmoved `params`: from 1 along direction 1 with beta 1 and an upper limit of 1.3, the trials
    // are 2, 1.5 and 1.25, and 0.25 is returned.
    for (int halvings = 0; halvings <= maxHalvings; ++halvings, beta *= 0.5) {
        if (Array moved = params + beta * direction; test(moved)) {
            params = std::move(moved);
            return beta;
        }
    }
    return std::nullopt;
}

NoConstraint::NoConstraint() : Constraint(boost::make_shared<Unconstrained>()) {}

} // namespace Zantor
