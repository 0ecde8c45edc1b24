/*
 * Interpolates ln y with another scheme and takes the exponential of the result.
 * `LogInterpolationImpl` keeps the logarithms in a vector of its own, to which the inner
 * interpolation refers, so `update` must refresh them first and the inner scheme after.
 */
#include "zt/math/interpolations/loginterpolation.hpp"

#include "zt/errors.hpp"
#include "zt/math/interpolations/interpolator.hpp"

#include <boost/make_shared.hpp>

#include <cmath>

namespace Zantor {

namespace {

class LogInterpolationImpl final : public Interpolation::Impl {
public:
    // ln 1 = 0, so the two vectors agree from the start and a first y of exactly 1 may be skipped.
    // `inner_` refers to `logarithms_` and must stay declared after it.
    LogInterpolationImpl(std::span<const Real> x, std::span<const Real> y, const Interpolator& inner)
        : Impl(x, y), arguments_(x.size(), 1.0), logarithms_(x.size(), 0.0), inner_(inner.interpolate(x, logarithms_)) {
    }

    void update() override {
        for (Size i = 0; i < y_.size(); ++i) {
            // A bootstrap changes one node between updates.
            if (y_[i] == arguments_[i])
                continue;
            ZT_REQUIRE(y_[i] > 0.0, "invalid value (" << y_[i] << ") at index " << i);
            arguments_[i] = y_[i];
            logarithms_[i] = std::log(y_[i]);
        }
        // Runs even when no logarithm changed here: an earlier call may have failed at a later
        // node, after storing some.
        inner_.update();
    }

    Real value(Real x) const override { return std::exp(inner_(x, true)); }
    void values(std::span<const Real> x, std::span<Real> y) const override {
        inner_.values(x, y, true);
        for (Real& level : y)
            level = std::exp(level);
    }
    Real primitive(Real) const override { ZT_FAIL("LogInterpolation primitive not implemented"); }
    Real derivative(Real x) const override { return value(x) * inner_.derivative(x, true); }

    // With f = exp(g), f'' = f·(g'² + g''): level 2, slope 0.5 and g'' = 0 give 0.5.
    Real secondDerivative(Real x) const override {
        const Real level = value(x);
        const Real logSlope = inner_.derivative(x, true);
        return level * logSlope * logSlope + level * inner_.secondDerivative(x, true);
    }

private:
    std::vector<Real> arguments_; ///< The values that `logarithms_` belong to.
    std::vector<Real> logarithms_;
    Interpolation inner_;
};

} // namespace

LogLinearInterpolation::LogLinearInterpolation(std::span<const Real> x, std::span<const Real> y)
    : Interpolation(boost::make_shared<LogInterpolationImpl>(x, y, Linear())) {}

LogCubicInterpolation::LogCubicInterpolation(std::span<const Real> x, std::span<const Real> y,
                                             const CubicInterpolation::Settings& settings)
    : Interpolation(boost::make_shared<LogInterpolationImpl>(x, y, Cubic(settings))) {}

} // namespace Zantor
