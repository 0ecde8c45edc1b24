#pragma once

#include "zt/math/interpolations/extrapolator.hpp"
#include "zt/math/interpolations/nodes.hpp"
#include "zt/math/matrix.hpp"

#include <boost/shared_ptr.hpp>

namespace Zantor {

/// A function of two variables through a grid, by any scheme. Rows follow y and columns follow x: z[j][i] is the value
/// at (x[i], y[j]). Each axis needs at least two nodes, strictly increasing (which is not checked).
///
/// As with `Interpolation`, the nodes and the matrix are referenced, `update` must follow a change, copies share the
/// scheme, and evaluation allocates nothing.
class Interpolation2D : public Extrapolator {
public:
    /// A scheme over its grid. It makes no range check.
    class Impl {
    public:
        Impl(std::span<const Real> x, std::span<const Real> y, const Matrix& z);
        Impl(const Impl&) = delete;
        Impl& operator=(const Impl&) = delete;
        virtual ~Impl() = default;

        virtual void calculate() = 0;
        virtual Real value(Real x, Real y) const = 0;

    protected:
        friend Interpolation2D;

        void requireShape() const;

        const std::span<const Real> x_;
        const std::span<const Real> y_;
        const Matrix& z_;
    };

    /// Without a scheme: every operation fails.
    Interpolation2D() = default;
    /// Takes over a scheme and updates it.
    explicit Interpolation2D(boost::shared_ptr<Impl> impl);

    /// Fails outside the grid, unless the argument or the flag allows extrapolation.
    Real operator()(Real x, Real y, bool allowExtrapolation = false) const {
        if (!allowExtrapolation && !allowsExtrapolation() && !isInRange(x, y))
            failRange(x, y);
        return impl_->value(x, y);
    }

    Real xMin() const { return xValues().front(); }
    Real xMax() const { return xValues().back(); }
    Real yMin() const { return yValues().front(); }
    Real yMax() const { return yValues().back(); }
    std::span<const Real> xValues() const { return impl_->x_; }
    std::span<const Real> yValues() const { return impl_->y_; }
    const Matrix& zData() const { return impl_->z_; }
    Size locateX(Real x) const { return locateInterval(xValues(), x); }
    Size locateY(Real y) const { return locateInterval(yValues(), y); }
    bool isInRange(Real x, Real y) const { return isWithinNodes(xValues(), x) && isWithinNodes(yValues(), y); }

    void update() { impl_->calculate(); }

protected:
    const Impl& impl() const { return *impl_; }

private:
    [[noreturn]] void failRange(Real x, Real y) const;

    boost::shared_ptr<Impl> impl_;
};

/// Linear in each variable within a cell; outside the grid the border cells are prolonged.
class BilinearInterpolation : public Interpolation2D {
public:
    BilinearInterpolation(std::span<const Real> x, std::span<const Real> y, const Matrix& z);
};

/// Natural cubic splines along the rows, then one through their values along y.
class BicubicSpline : public Interpolation2D {
public:
    BicubicSpline(std::span<const Real> x, std::span<const Real> y, const Matrix& z);

    /// Whatever the extrapolation flag, these fail when a variable that they differentiate by is outside its nodes.
    Real derivativeX(Real x, Real y) const;
    Real derivativeY(Real x, Real y) const;
    Real derivativeXY(Real x, Real y) const;
    Real secondDerivativeX(Real x, Real y) const;
    Real secondDerivativeY(Real x, Real y) const;
};

} // namespace Zantor
