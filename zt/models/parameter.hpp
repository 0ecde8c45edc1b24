#pragma once

#include "zt/math/array.hpp"
#include "zt/math/optimization/constraint.hpp"

#include <boost/shared_ptr.hpp>

#include <map>

namespace Zantor {

/// A model's function of time, given by a few numbers that a calibration may move within a constraint.
/// A copy has its own numbers and shares the rule.
class Parameter {
public:
    /// The rule that turns the numbers into a value.
    class Impl {
    public:
        virtual ~Impl() = default;
        virtual Real value(const Array& params, Time t) const = 0;
    };

    /// Without numbers or rule: it cannot be evaluated.
    Parameter() = default;

    const Array& params() const { return params_; }
    Size size() const { return params_.size(); }
    /// Does not test the constraint.
    void setParam(Size i, Real x) { params_.at(i) = x; }
    const Constraint& constraint() const { return constraint_; }

    Real operator()(Time t) const { return impl_->value(params_, t); }

protected:
    explicit Parameter(boost::shared_ptr<const Impl> impl, Array params = {}, Constraint constraint = NoConstraint());

private:
    boost::shared_ptr<const Impl> impl_;
    Array params_;
    Constraint constraint_ = NoConstraint();
};

/// One number for all times. Fails if the constraint rejects it.
class ConstantParameter : public Parameter {
public:
    ConstantParameter(Real value, const Constraint& constraint);
};

/// Always 0, and nothing to calibrate.
class NullParameter : public Parameter {
public:
    NullParameter();
};

/// A function of time that follows from a yield curve, so that it has nothing to calibrate.
class TermStructureFittingParameter : public Parameter {
public:
    /// A table that its owner fills, one time after another. Times are matched exactly; any other time fails.
    class NumericalImpl : public Impl {
    public:
        /// A time that is already in the table keeps its value.
        void set(Time t, Real x) { values_.emplace(t, x); }
        void reset() { values_.clear(); }
        Real value(const Array&, Time t) const override;

    private:
        std::map<Time, Real> values_;
    };

    explicit TermStructureFittingParameter(boost::shared_ptr<const Impl> impl) : Parameter(std::move(impl)) {}
};

} // namespace Zantor
