#pragma once

#include "zt/errors.hpp"
#include "zt/math/interpolations/interpolation.hpp"

namespace Zantor {

/// Base of the schemes that fit a parametric shape to the nodes instead of passing through them. They give values only.
class FittedInterpolationImpl : public Interpolation::Impl {
public:
    FittedInterpolationImpl(const char* shape, std::span<const Real> x, std::span<const Real> y)
        : Impl(x, y), shape_(shape) {}

    Real primitive(Real) const final { ZT_FAIL(shape_ << " primitive not implemented"); }
    Real derivative(Real) const final { ZT_FAIL(shape_ << " derivative not implemented"); }
    Real secondDerivative(Real) const final { ZT_FAIL(shape_ << " secondDerivative not implemented"); }

private:
    const char* shape_;
};

} // namespace Zantor
