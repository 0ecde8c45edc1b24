/*
 * Holds the checks and the failure paths of the interpolation front end, and the plain
 * point-by-point batch that a scheme inherits unless it overrides it.
 */
#include "zt/math/interpolations/interpolation.hpp"

#include "zt/errors.hpp"

namespace Zantor {

Interpolation::Impl::Impl(std::span<const Real> x, std::span<const Real> y) : x_(x), y_(y) {
    ZT_REQUIRE(x.size() >= 2, "not enough points to interpolate: at least 2 required, " << x.size() << " provided");
    ZT_REQUIRE(y.size() == x.size(), "cannot interpolate " << y.size() << " y values over " << x.size() << " x values");
}

void Interpolation::Impl::values(std::span<const Real> x, std::span<Real> y) const {
    for (Size i = 0; i < x.size(); ++i)
        y[i] = value(x[i]);
}

Interpolation::Interpolation(boost::shared_ptr<Impl> impl) : impl_(std::move(impl)) {
    update();
}

// A batch allowed to extrapolate comes here only when the sizes differ, so one that passes the
// first check must lie within the nodes. Every point is tested before the first result is written.
void Interpolation::checkedValues(std::span<const Real> x, std::span<Real> y) const {
    ZT_REQUIRE(y.size() == x.size(), "cannot give " << x.size() << " values in room for " << y.size());
    for (const Real point : x)
        if (!isInRange(point))
            failRange(point);
    impl_->values(x, y);
}

void Interpolation::failRange(Real x) const {
    ZT_FAIL("interpolation range is [" << xMin() << ", " << xMax() << "]: extrapolation at " << x << " not allowed");
}

} // namespace Zantor
