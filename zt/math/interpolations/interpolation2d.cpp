#include "zt/math/interpolations/interpolation2d.hpp"

#include "zt/errors.hpp"
#include "zt/math/interpolations/cubicinterpolation.hpp"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace Zantor {

namespace {

class BilinearInterpolationImpl final : public Interpolation2D::Impl {
public:
    using Impl::Impl;

    void calculate() override {}

    Real value(Real x, Real y) const override {
        const Size i = locateInterval(x_, x);
        const Size j = locateInterval(y_, y);
        const Real t = (x - x_[i]) / (x_[i + 1] - x_[i]);
        const Real u = (y - y_[j]) / (y_[j + 1] - y_[j]);
        return (1.0 - t) * (1.0 - u) * z_[j][i] + t * (1.0 - u) * z_[j][i + 1] + (1.0 - t) * u * z_[j + 1][i] +
               t * u * z_[j + 1][i + 1];
    }
};

/// A natural spline is linear in its data. So the spline along y through the values of the row splines at x has, at
/// each y node, the second derivative that a row spline through the columns' second derivatives gives at x. With those
/// splines prepared, a value needs only the two rows around y, and no system is solved.
class BicubicSplineImpl final : public Interpolation2D::Impl {
public:
    /// `Interpolation`'s value or one of its derivatives.
    using AlongX = Real (Interpolation::*)(Real, bool) const;

    /// The surface at a fixed x (or a derivative of it by x), over the y interval that holds a given y.
    struct Section {
        Real width;
        Real low, high;                   ///< The values at the two ends.
        Real lowCurvature, highCurvature; ///< The second derivatives there.
        Real toHigh, fromLow;             ///< The two parts into which y divides the interval, as fractions.

        Real value() const {
            const Real bending =
                (toHigh * toHigh - 1.0) * toHigh * lowCurvature + (fromLow * fromLow - 1.0) * fromLow * highCurvature;
            return toHigh * low + fromLow * high + bending * width * width / 6.0;
        }
        Real derivative() const {
            const Real bending =
                (1.0 - 3.0 * toHigh * toHigh) * lowCurvature + (3.0 * fromLow * fromLow - 1.0) * highCurvature;
            return (high - low) / width + bending * width / 6.0;
        }
        Real secondDerivative() const { return toHigh * lowCurvature + fromLow * highCurvature; }
    };

    BicubicSplineImpl(std::span<const Real> x, std::span<const Real> y, const Matrix& z)
        : Impl(x, y, z), values_(y.size(), x.size()), curvatures_(y.size(), x.size()), column_(y.size()),
          columnSpline_(y, column_) {
        for (Size j = 0; j < y.size(); ++j) {
            valueRows_.emplace_back(x, values_.row(j));
            curvatureRows_.emplace_back(x, curvatures_.row(j));
        }
    }

    void calculate() override {
        requireShape();
        std::ranges::copy(z_, values_.begin());
        for (Size i = 0; i < x_.size(); ++i) {
            for (Size j = 0; j < y_.size(); ++j)
                column_[j] = values_[j][i];
            columnSpline_.update();
            for (Size j = 1; j + 1 < y_.size(); ++j)
                curvatures_[j][i] = columnSpline_.secondDerivative(y_[j], true);
        }
        for (Size j = 0; j < y_.size(); ++j) {
            valueRows_[j].update();
            curvatureRows_[j].update();
        }
    }

    Real value(Real x, Real y) const override { return section(&Interpolation::operator(), x, y).value(); }

    /// Differentiating by x needs an x within the nodes.
    Section section(AlongX alongX, Real x, Real y) const {
        const bool extrapolate = alongX == &Interpolation::operator();
        const auto at = [&](const Interpolation& row) { return (row.*alongX)(x, extrapolate); };
        const Size j = locateInterval(y_, y);
        const Real width = y_[j + 1] - y_[j];
        const Real fromLow = (y - y_[j]) / width;
        return {width,
                at(valueRows_[j]),
                at(valueRows_[j + 1]),
                at(curvatureRows_[j]),
                at(curvatureRows_[j + 1]),
                1.0 - fromLow,
                fromLow};
    }

    /// The same for a caller that will differentiate by y, which needs a y within the nodes.
    Section innerSection(AlongX alongX, Real x, Real y) const {
        columnSpline_.checkRange(y, false);
        return section(alongX, x, y);
    }

private:
    Matrix values_;
    Matrix curvatures_; ///< ∂²z/∂y² at the nodes; zero in the first and last rows.
    std::vector<CubicInterpolation> valueRows_;
    std::vector<CubicInterpolation> curvatureRows_;
    Array column_;
    CubicInterpolation columnSpline_;
};

const BicubicSplineImpl& asBicubic(const Interpolation2D::Impl& impl) {
    return dynamic_cast<const BicubicSplineImpl&>(impl);
}

} // namespace

Interpolation2D::Impl::Impl(std::span<const Real> x, std::span<const Real> y, const Matrix& z) : x_(x), y_(y), z_(z) {
    ZT_REQUIRE(x.size() >= 2, "not enough x points to interpolate: at least 2 required, " << x.size() << " provided");
    ZT_REQUIRE(y.size() >= 2, "not enough y points to interpolate: at least 2 required, " << y.size() << " provided");
    requireShape();
}

void Interpolation2D::Impl::requireShape() const {
    ZT_REQUIRE(z_.rows() == y_.size() && z_.columns() == x_.size(),
               "a " << z_.rows() << "x" << z_.columns() << " matrix does not fit " << y_.size()
                    << " y points (rows) and " << x_.size() << " x points (columns)");
}

Interpolation2D::Interpolation2D(boost::shared_ptr<Impl> impl) : impl_(std::move(impl)) {
    update();
}

void Interpolation2D::failRange(Real x, Real y) const {
    ZT_FAIL("interpolation range is [" << xMin() << ", " << xMax() << "] x [" << yMin() << ", " << yMax()
                                       << "]: extrapolation at (" << x << ", " << y << ") not allowed");
}

BilinearInterpolation::BilinearInterpolation(std::span<const Real> x, std::span<const Real> y, const Matrix& z)
    : Interpolation2D(boost::make_shared<BilinearInterpolationImpl>(x, y, z)) {}

BicubicSpline::BicubicSpline(std::span<const Real> x, std::span<const Real> y, const Matrix& z)
    : Interpolation2D(boost::make_shared<BicubicSplineImpl>(x, y, z)) {}

Real BicubicSpline::derivativeX(Real x, Real y) const {
    return asBicubic(impl()).section(&Interpolation::derivative, x, y).value();
}

Real BicubicSpline::derivativeY(Real x, Real y) const {
    return asBicubic(impl()).innerSection(&Interpolation::operator(), x, y).derivative();
}

Real BicubicSpline::derivativeXY(Real x, Real y) const {
    return asBicubic(impl()).innerSection(&Interpolation::derivative, x, y).derivative();
}

Real BicubicSpline::secondDerivativeX(Real x, Real y) const {
    return asBicubic(impl()).section(&Interpolation::secondDerivative, x, y).value();
}

Real BicubicSpline::secondDerivativeY(Real x, Real y) const {
    return asBicubic(impl()).innerSection(&Interpolation::operator(), x, y).secondDerivative();
}

} // namespace Zantor
