/*
 * Supplies the evaluation rules behind the parameters: a stored number, zero, or a value looked up
 * by time. The base class holds the rule next to its numbers and constraint.
 */
#include "zt/models/parameter.hpp"

#include "zt/errors.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

namespace {

struct FirstNumber : Parameter::Impl {
    Real value(const Array& params, Time) const override { return params[0]; }
};

struct Zero : Parameter::Impl {
    Real value(const Array&, Time) const override { return 0.0; }
};

} // namespace

Parameter::Parameter(boost::shared_ptr<const Impl> impl, Array params, Constraint constraint)
    : impl_(std::move(impl)), params_(std::move(params)), constraint_(std::move(constraint)) {}

ConstantParameter::ConstantParameter(Real value, const Constraint& constraint)
    : Parameter(boost::make_shared<FirstNumber>(), Array{value}, constraint) {
    // Tested once the base holds the number; a failure throws, so no parameter with a rejected
    // value comes into being.
    ZT_REQUIRE(constraint.test(params()), value << ": invalid value");
}

NullParameter::NullParameter() : Parameter(boost::make_shared<Zero>()) {}

Real TermStructureFittingParameter::NumericalImpl::value(const Array&, Time t) const {
    // Only a time that was stored is found; nothing is interpolated between neighbours.
    const auto entry = values_.find(t);
    ZT_REQUIRE(entry != values_.end(), "fitting parameter not set!");
    return entry->second;
}

} // namespace Zantor
