#pragma once

#include "zt/math/array.hpp"
#include "zt/math/interpolations/cubicinterpolation.hpp"
#include "zt/math/matrixutilities/tridiagonaloperator.hpp"

namespace Zantor::detail {

/// The first derivatives at the nodes of a piecewise cubic, which is all that its schemes differ in.
class CubicDerivatives {
public:
    /// For at least two nodes. Fails when there are too few for the settings.
    CubicDerivatives(std::span<const Real> x, std::span<const Real> y, const CubicInterpolation::Settings& settings);

    /// Recomputes everything from the current nodes, without allocating.
    void update();

    Real atNode(Size i) const { return derivatives_[i]; }
    Real width(Size interval) const { return dx_[interval]; }
    Real slope(Size interval) const { return slopes_[interval]; }
    const std::vector<bool>& monotonicityAdjustments() const { return adjusted_; }

private:
    /// The equation `own`·f′(end node) + `neighbour`·f′(next node inward) = `value`.
    struct EndEquation {
        Real own;
        Real neighbour;
        Real value;
    };
    enum class End { Left, Right };

    void estimate();
    void solveSpline();
    void solvePeriodicSpline();
    EndEquation endEquation(End end) const;
    void estimateParabolic();
    void estimateFritschButland();
    void estimateAkima();
    void estimateKruger();
    void setParabolicEnds();

    /// The derivative at interior node `i` of the parabola through it and its two neighbours.
    Real centredParabola(Size i) const;
    /// The derivative of the parabola over two adjacent intervals, at the outer end of `near`.
    Real oneSidedParabola(Size near, Size far) const;

    void applyHymanFilter();
    Real interiorLimit(Size i, Real centred) const;
    void limit(Size i, Real direction, Real magnitude);

    std::span<const Real> x_;
    std::span<const Real> y_;
    CubicInterpolation::Settings settings_;
    Array dx_;
    Array slopes_;
    Array derivatives_;
    std::vector<bool> adjusted_;
    TridiagonalOperator system_;
    /// Room for the periodic spline's solution and its correction.
    Array periodic_;
};

} // namespace Zantor::detail
