/*
 * Builds a cubic for each interval out of the node derivatives and evaluates it, its integral and
 * its derivatives. An update takes the derivatives first, then fills the coefficients and the
 * running integral in one sweep from the left; the evaluations only locate the interval and read
 * those arrays. The public class holds no data of its own and reaches the arrays through the
 * shared scheme.
 */
#include "zt/math/interpolations/cubicinterpolation.hpp"

#include "zt/math/interpolations/cubicderivatives.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

namespace {

struct CubicInterpolationImpl final : Interpolation::Impl {
    // The base is built first, so its check for two nodes comes before any x.size() − 1 is taken.
    CubicInterpolationImpl(std::span<const Real> x, std::span<const Real> y,
                           const CubicInterpolation::Settings& settings)
        : Impl(x, y), derivatives(x, y, settings), a(x.size() - 1), b(a.size()), c(a.size()), integrals(a.size()) {}

    /// Hermite's cubic on each interval, from the values and derivatives at its ends.
    void update() override {
        derivatives.update();
        Real integral = 0.0;
        for (Size i = 0; i < a.size(); ++i) {
            const Real width = derivatives.width(i);
            const Real slope = derivatives.slope(i);
            const Real left = derivatives.atNode(i);
            const Real right = derivatives.atNode(i + 1);
            a[i] = left;
            // With width 2, slope 3 and end derivatives 1 and 5, b is (9 − 5 − 2) / 2 = 1 and c is
            // 0: a parabola.
            b[i] = (3.0 * slope - right - 2.0 * left) / width;
            c[i] = (right + left - 2.0 * slope) / (width * width);
            // Has to be stored before the next line, because `primitiveIn` starts from it.
            integrals[i] = integral;
            integral = primitiveIn(i, width);
        }
    }

    Real value(Real x) const override {
        const Size i = locate(x);
        const Real d = x - x_[i];
        return y_[i] + d * (a[i] + d * (b[i] + d * c[i]));
    }

    Real primitive(Real x) const override {
        const Size i = locate(x);
        return primitiveIn(i, x - x_[i]);
    }

    Real derivative(Real x) const override {
        const Size i = locate(x);
        const Real d = x - x_[i];
        return a[i] + d * (2.0 * b[i] + 3.0 * c[i] * d);
    }

    Real secondDerivative(Real x) const override {
        const Size i = locate(x);
        return 2.0 * b[i] + 6.0 * c[i] * (x - x_[i]);
    }

    Real primitiveIn(Size i, Real d) const {
        return integrals[i] + d * (y_[i] + d * (a[i] / 2.0 + d * (b[i] / 3.0 + d * c[i] / 4.0)));
    }

    detail::CubicDerivatives derivatives;
    std::vector<Real> a, b, c, integrals;
};

// Throws std::bad_cast if the scheme is not the cubic one.
const CubicInterpolationImpl& asCubic(const Interpolation::Impl& impl) {
    return dynamic_cast<const CubicInterpolationImpl&>(impl);
}

} // namespace

CubicInterpolation::CubicInterpolation(std::span<const Real> x, std::span<const Real> y)
    : CubicInterpolation(x, y, Settings()) {}

CubicInterpolation::CubicInterpolation(std::span<const Real> x, std::span<const Real> y, const Settings& settings)
    : Interpolation(boost::make_shared<CubicInterpolationImpl>(x, y, settings)) {}

// The reference looks into the scheme that copies share, so a later `update` of any of them
// changes what it shows.
const std::vector<Real>& CubicInterpolation::primitiveConstants() const {
    return asCubic(impl()).integrals;
}

const std::vector<Real>& CubicInterpolation::aCoefficients() const {
    return asCubic(impl()).a;
}

const std::vector<Real>& CubicInterpolation::bCoefficients() const {
    return asCubic(impl()).b;
}

const std::vector<Real>& CubicInterpolation::cCoefficients() const {
    return asCubic(impl()).c;
}

const std::vector<bool>& CubicInterpolation::monotonicityAdjustments() const {
    return asCubic(impl()).derivatives.monotonicityAdjustments();
}

} // namespace Zantor
