#pragma once

#include "zt/math/array.hpp"

#include <boost/shared_ptr.hpp>

#include <optional>

namespace Zantor {

/// The region in which an optimiser may move. Copies share the implementation; without one, every operation fails.
class Constraint {
public:
    class Impl {
    public:
        virtual ~Impl() = default;

        virtual bool test(const Array& params) const = 0;
        /// One bound for each parameter; by default ±`maxReal`.
        virtual Array upperBound(const Array& params) const;
        virtual Array lowerBound(const Array& params) const;
    };

    Constraint() = default;
    explicit Constraint(boost::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

    bool empty() const { return !impl_; }
    /// Whether `params` is admissible.
    bool test(const Array& params) const { return impl_->test(params); }
    Array upperBound(const Array& params) const;
    Array lowerBound(const Array& params) const;

    /// Moves `params` by `beta`·`direction`, halving `beta` until the point is admissible, and returns the step taken.
    /// Fails, with `params` unchanged, when 201 halvings do not suffice.
    Real update(Array& params, const Array& direction, Real beta) const;
    /// The same, but returns nothing instead of failing.
    std::optional<Real> tryUpdate(Array& params, const Array& direction, Real beta) const;

private:
    boost::shared_ptr<const Impl> impl_;
};

/// Admits every point.
class NoConstraint : public Constraint {
public:
    NoConstraint();
};

} // namespace Zantor
