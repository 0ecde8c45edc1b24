/*
 * Tests one- and two-dimensional interpolation on small node sets whose results can be worked out
 * by hand or by an independent route. Two helpers carry much of the load: one compares the
 * derivatives at unit-spaced nodes with expected numbers, the other compares an interpolation's
 * derivatives and primitive with difference quotients and quadrature of its own values.
 * Interpolations read the caller's arrays, so tests change an array and then call update(), and
 * the array has to outlive the interpolation. The remaining tests cover interval lookup, range
 * checks, end conditions, the monotonicity filter and refused input.
 */
#include "tests/support/expectations.hpp"
#include "zt/math/integrals/kronrodintegral.hpp"
#include "zt/math/interpolations/flatinterpolation.hpp"
#include "zt/math/interpolations/interpolation2d.hpp"
#include "zt/math/interpolations/interpolator.hpp"
#include "zt/math/interpolations/linearinterpolation.hpp"
#include "zt/math/interpolations/loginterpolation.hpp"
#include "zt/math/interpolations/mixedinterpolation.hpp"

#include <cmath>

using namespace Zantor;
using enum CubicInterpolation::DerivativeApprox;
using enum CubicInterpolation::BoundaryCondition;
using Settings = CubicInterpolation::Settings;

namespace {

// Spacings from 0.25 to 2, so that a formula which assumes even spacing shows up. The values rise,
// fall, rise and fall again, which gives the local schemes turning points to handle.
const Array unevenX{0.5, 1.0, 2.5, 3.0, 5.0, 5.25};
const Array wavyY{1.0, 3.0, 2.0, 2.5, 6.0, 5.0};

Array sampled(const Array& x, const auto& f) {
    Array y = x;
    for (Real& value : y)
        value = f(value);
    return y;
}

// With nodes at 0, 1, 2 and so on, the slope between two neighbours is simply the difference of
// their values, which keeps the expected derivatives easy to derive.
void expectNodeDerivatives(const Array& y, const Settings& settings, const Array& expected, Real tolerance = 1e-14) {
    Array x(y.size());
    for (Size i = 0; i < x.size(); ++i)
        x[i] = static_cast<Real>(i);
    const CubicInterpolation f(x, y, settings);
    for (Size i = 0; i < x.size(); ++i)
        EXPECT_NEAR(f.derivative(x[i]), expected[i], tolerance)
            << "scheme " << settings.approximation << ", node " << i;
}

/// Checks that `f` passes through its nodes, and that its other operations belong to its values, also beyond the nodes.
void expectConsistent(Interpolation f, bool hasPrimitive = true) {
    // `f` was taken by value, so the caller's object keeps its own extrapolation setting.
    f.enableExtrapolation();
    const auto x = f.xValues();
    for (Size i = 0; i < x.size(); ++i)
        EXPECT_NEAR(f(x[i]), f.yValues()[i], 1e-14);

    constexpr Real h = 1e-5;
    // One point inside each interval and one beyond either end. None may come within h of a node,
    // because the flat and linear schemes jump or bend there and a central difference across the
    // node would mean nothing.
    for (const Real t : {0.3, 0.7, 1.9, 2.8, 4.0, 5.1, 5.3}) {
        EXPECT_NEAR(f.derivative(t), (f(t + h) - f(t - h)) / (2 * h), 1e-6) << t;
        EXPECT_NEAR(f.secondDerivative(t), (f.derivative(t + h) - f.derivative(t - h)) / (2 * h), 1e-5) << t;
    }
    if (!hasPrimitive)
        return;
    // The primitive counts from the first node, where it is 0. The stops include every node, so
    // that no piece integrates across a jump or a bend, which would spoil the quadrature's
    // accuracy. The first piece runs backwards from 0.5 to 0.2 and is undone by the second.
    const GaussKronrodNonAdaptive integral(1e-12, 100, 0.0);
    Real from = x.front();
    Real expected = 0.0;
    for (const Real to : {0.2, 0.5, 1.0, 1.7, 2.5, 3.0, 4.4, 5.0, 5.25, 5.5}) {
        // std::exchange hands over the old stop as the lower limit and makes the new stop the
        // start of the next piece.
        expected += integral(f, std::exchange(from, to), to);
        EXPECT_NEAR(f.primitive(to), expected, 1e-12) << to;
    }
}

} // namespace

TEST(Interpolation, EverySchemeIsConsistentBeforeAndAfterAnUpdate) {
    std::vector<Interpolator> schemes{BackwardFlat(), ForwardFlat(), Linear(), LogLinear(), LogCubic()};
    for (const bool monotonic : {false, true})
        for (const auto approximation : {Spline, Parabolic, FritschButland, Akima, Kruger})
            schemes.push_back(Cubic({approximation, monotonic}));

    for (Size k = 0; k < schemes.size(); ++k) {
        SCOPED_TRACE(k);
        // Indices 3 and 4 are LogLinear and LogCubic in the list above, the schemes without a
        // primitive. This has to follow any reordering of that list.
        const bool logarithmic = k == 3 || k == 4;
        Array y = wavyY;
        Interpolation f = schemes[k].interpolate(unevenX, y);
        expectConsistent(f, !logarithmic);
        // The new values stay positive, since the logarithmic schemes refuse anything else. They
        // reach `f` through its view of `y` once update() has run.
        y[0] = 1.5;
        y[3] = 1.0;
        f.update();
        expectConsistent(f, !logarithmic);
        // Exact equality: an update has to leave nothing behind from the old values, so it must
        // match an interpolation built afresh.
        EXPECT_EQ(f(2.8), schemes[k].interpolate(unevenX, y)(2.8));
    }
}

TEST(Interpolation, ANodeStartsItsInterval) {
    for (Size n = 2; n <= unevenX.size(); ++n) {
        const auto nodes = std::span(unevenX).first(n);
        EXPECT_EQ(locateInterval(nodes, -1.0), 0u);
        // No interval starts at the last node, so it belongs to the last interval, whose index is
        // n − 2. Points beyond the end and NaN land there too, while points before the start go to
        // interval 0.
        EXPECT_EQ(locateInterval(nodes, nodes.back()), n - 2);
        EXPECT_EQ(locateInterval(nodes, NAN), n - 2);
        for (Size i = 0; i + 1 < n; ++i) {
            EXPECT_EQ(locateInterval(nodes, nodes[i]), i);
            EXPECT_EQ(locateInterval(nodes, nodes[i + 1] - 0.01), i);
        }
        // Onwards from any interval, to any point, it finds the same.
        for (const Real x : {-1.0, 0.5, 0.99, 1.0, 2.6, 5.0, 5.25, 7.0, Real(NAN)})
            for (Size hint = 0; hint + 1 < n; ++hint) {
                // The walk remembers where it stands between calls. The hint and the earlier
                // points may affect how it searches, but not the interval it finds, so it is
                // started everywhere and then sent forwards, backwards and past the end.
                IntervalWalk walk(nodes, hint);
                EXPECT_EQ(walk.to(x), locateInterval(nodes, x)) << x << " from " << hint;
                // And on from there, to a point further on or before it.
                for (const Real next : {x + 0.3, x - 2.0, nodes.back() + 1.0})
                    EXPECT_EQ(walk.to(next), locateInterval(nodes, next)) << next << " after " << x << " from " << hint;
            }
    }
}

TEST(Interpolation, ValuesAtManyPointsAreBitForBitThoseAtEach) {
    std::vector<Interpolator> schemes{BackwardFlat(), ForwardFlat(), Linear(), LogLinear(), LogCubic(), Cubic()};
    // Increasing through every interval and its nodes, then back, out of order and beyond both ends; asked from each
    // point on, so that the first lies anywhere.
    const std::vector<Real> points{0.1, 0.5,  0.7, 1.0, 1.0, 2.0, 2.5, 2.9,  3.0, 4.0,
                                   5.0, 5.25, 5.3, 0.6, 3.5, 1.2, 5.2, -1.0, 9.0, 2.5};
    for (Size k = 0; k < schemes.size(); ++k) {
        SCOPED_TRACE(k);
        const Interpolation f = schemes[k].interpolate(unevenX, wavyY);
        std::vector<Real> values(points.size());
        for (Size first = 0; first < points.size(); ++first) {
            const auto some = std::span(points).subspan(first);
            f.values(some, std::span(values).first(some.size()), true);
            for (Size i = 0; i < some.size(); ++i)
                EXPECT_EQ(values[i], f(some[i], true)) << some[i] << " from " << points[first];
        }
        // Leaving out the first point, 0.1, makes 5.3 the first one out of range, and it is the
        // one the message names, ahead of −1 and 9 further on.
        EXPECT_FAILS(f.values(std::span(points).subspan(1), std::span(values).subspan(1)),
                     "interpolation range is [0.5, 5.25]: extrapolation at 5.3 not allowed");
    }
}

TEST(Interpolation, ChecksItsRange) {
    const Array x{0, 1, 2}, y{1, 3, 2};
    const LinearInterpolation f(x, y);
    // A point beyond the end by no more than rounding still counts as inside the range.
    EXPECT_NEAR(f(2.0 + 1e-15), 2.0, 1e-14);
    EXPECT_EQ(f(3.0, true), 1.0);

    // The copy has an extrapolation setting of its own: after enabling it there, `f` still refuses
    // the same point. The value at 3 continues the last segment: 2 − 1 = 1.
    Interpolation copy = f;
    copy.enableExtrapolation();
    EXPECT_EQ(copy(3.0), 1.0);
    EXPECT_FAILS(f(3.0), "interpolation range is [0, 2]: extrapolation at 3 not allowed");
    EXPECT_FAILS(Interpolation()(1.0), "px != 0");
    EXPECT_FAILS(CubicInterpolation({}, {}), "not enough points to interpolate: at least 2 required, 0 provided");
}

TEST(Interpolation, FlatSchemesTakeOppositeNodes) {
    const Array x{1, 2, 3}, y{10, 20, 30};
    const Array points{0.0, 1.0, 1.5, 2.0, 2.5, 3.0, 9.0};
    const BackwardFlatInterpolation backward(x, y);
    const ForwardFlatInterpolation forward(x, y);
    // Between two nodes the backward scheme takes the value of the right one and the forward
    // scheme that of the left one, so at 1.5 they give 20 and 10. At a node both give its own
    // value.
    EXPECT_EQ(sampled(points, [&](Real t) { return backward(t, true); }), (Array{10, 10, 20, 20, 30, 30, 30}));
    EXPECT_EQ(sampled(points, [&](Real t) { return forward(t, true); }), (Array{10, 10, 10, 20, 20, 30, 30}));
    // The areas are 10 and 20 between the nodes, plus 30 for the unit beyond the last one. The
    // backward case runs from 1 down to 0 at height 10, hence −10.
    EXPECT_EQ(forward.primitive(4.0, true), 60.0);
    EXPECT_EQ(backward.primitive(0.0, true), -10.0);
}

TEST(Interpolation, LogSchemesNeedPositiveValues) {
    Array y = sampled(unevenX, [](Real t) { return std::exp(-0.1 * t); });
    LogLinearInterpolation f(unevenX, y);
    // The logarithm of this data is a straight line, so interpolating linearly in the logarithm is
    // exact between nodes as well.
    EXPECT_NEAR(f(4.0), std::exp(-0.4), 1e-15);
    EXPECT_FAILS(f.primitive(1.0), "LogInterpolation primitive not implemented");
    y[2] = 0.0;
    EXPECT_FAILS(f.update(), "invalid value (0) at index 2");
    // The second call must fail like the first: a failed update may not pass for a finished one.
    EXPECT_FAILS(f.update(), "invalid value (0) at index 2");
}

TEST(CubicInterpolation, EveryEndConditionReproducesACubic) {
    const auto p = [](Real t) { return 2.0 - t + 0.5 * t * t - 0.25 * t * t * t; };
    // The slope of p for a first-derivative end, and its second derivative otherwise.
    const auto given = [](auto condition, Real t) {
        return condition == FirstDerivative ? -1.0 + t - 0.75 * t * t : 1.0 - 1.5 * t;
    };
    const Array y = sampled(unevenX, p);
    for (const auto left : {NotAKnot, FirstDerivative, SecondDerivative, Lagrange}) {
        for (const auto right : {NotAKnot, FirstDerivative, SecondDerivative, Lagrange}) {
            // A single cubic is itself a spline on any nodes, and each of these end conditions
            // holds for it exactly. All sixteen pairs must therefore give back p, also on uneven
            // nodes.
            const CubicInterpolation f(unevenX, y, {Spline, false, left, given(left, 0.5), right, given(right, 5.25)});
            for (const Real t : {0.7, 2.0, 4.0, 5.1})
                EXPECT_NEAR(f(t), p(t), 1e-12) << left << ' ' << right;
        }
    }
}

TEST(CubicInterpolation, NodeDerivativesOfEachScheme) {
    // The default settings give the natural spline, with no bend at the ends. By symmetry the
    // middle derivative is 0, and 2f′[0] + f′[1] = 3·1 then gives 1.5.
    expectNodeDerivatives({0, 1, 0}, {}, {1.5, 0.0, -1.5});
    expectNodeDerivatives({0, 1, 0}, {Kruger}, {1.5, 0.0, -1.5});
    // The slopes are 1 and 3. Their harmonic mean, 1.5, is the inner derivative, and the ends
    // follow as (3·1 − 1.5)/2 = 0.75 and (3·3 − 1.5)/2 = 3.75.
    expectNodeDerivatives({0, 1, 4}, {Kruger}, {0.75, 1.5, 3.75});
    expectNodeDerivatives({0, 1, 4}, {Parabolic}, {0, 2, 4});
    // The inner value is 3·1·3/(3 + 2·1) = 1.8, and the end values are those of the parabola
    // through the three points.
    expectNodeDerivatives({0, 1, 4}, {FritschButland}, {0.0, 1.8, 4.0});
    expectNodeDerivatives({0, 1, 4, 9, 16}, {Akima}, {9.0 / 4, 17.0 / 7, 4.0, 329.0 / 65, 1085.0 / 152});
    // Two points are taken as a straight line, although three are too few for this scheme.
    expectNodeDerivatives({1, 3}, {Akima}, {2, 2});
}

TEST(CubicInterpolation, LocalSchemesSurviveFlatStraightAndTurningData) {
    for (const auto approximation : {Parabolic, FritschButland, Akima, Kruger}) {
        // Constant and straight data make the weights or slopes in some of these formulas vanish,
        // so that a quotient becomes 0/0 unless the case is handled.
        expectNodeDerivatives(Array(5, 3.0), {approximation}, Array(5, 0.0));
        expectNodeDerivatives({0.0, 0.5, 1.0, 1.5, 2.0}, {approximation}, Array(5, 0.5));
    }
    // The slopes are 2.001 and −1, so the denominator max + 2·min is only 0.001 and the formula
    // for the inner node would give about −6003. A change of sign must give 0 before the division
    // is reached.
    expectNodeDerivatives({0.0, 2.001, 1.001}, {FritschButland}, {3.5015, 0.0, -2.5005});
}

TEST(CubicInterpolation, TheFilterKeepsMonotoneDataMonotone) {
    const Array x{0, 1, 2, 3}, y{0.0, 1.0, 1.01, 5.0};
    expectNodeDerivatives(y, {}, {1.529333, -0.058667, 1.735333, 5.117333}, 1e-6);
    // The slopes are 1, 0.01 and 3.99. The second derivative has the wrong sign and becomes 0; the
    // third is cut to three times the smaller neighbouring slope, 3·0.01 = 0.03. The end values
    // are below three times their slopes and stay.
    expectNodeDerivatives(y, {Spline, true}, {1.529333, 0.0, 0.03, 5.117333}, 1e-6);
    const CubicInterpolation f(x, y, {Spline, true});
    EXPECT_EQ(f.monotonicityAdjustments(), (std::vector{false, true, true, false}));
    for (Real t = 0.0; t < 3.0; t += 0.01)
        EXPECT_GE(f.derivative(t), -1e-15);
}

TEST(CubicInterpolation, TheFilterLeavesAParabolaAloneNearItsVertex) {
    const Array x{0, 1, 2, 3, 4, 5};
    // For 2.45 the slopes on either side of node 2 are −1.9 and 0.1, and a plain monotonicity
    // bound would replace the true derivative −0.9 by 0. The filter has to recognise the steady
    // curvature and let it pass. The two vertices lie on either side of the interval's middle,
    // which flips the sign of the slope across it.
    for (const Real vertex : {2.45, 2.55}) {
        const Array y = sampled(x, [=](Real t) { return (t - vertex) * (t - vertex); });
        expectNodeDerivatives(y, {Parabolic, true}, sampled(x, [=](Real t) { return 2.0 * (t - vertex); }));
    }
}

// On evenly spaced nodes the periodic spline's equations are f′[i−1] + 4f′[i] + f′[i+1] = 3(y[i+1] − y[i−1]), taken
// round the period; for y = sin(θi) they are solved by f′[i] = 6 sin θ cos(θi) / (4 + 2 cos θ).
TEST(CubicInterpolation, APeriodicSplineClosesOnItself) {
    const Settings periodic{Spline, false, Periodic, 0.0, Periodic};
    for (const Size intervals : {2, 3, 8}) {
        const Real theta = 2.0 * M_PI / static_cast<Real>(intervals);
        Array x(intervals + 1);
        for (Size i = 0; i < x.size(); ++i)
            x[i] = static_cast<Real>(i);
        Array y = sampled(x, [=](Real t) { return std::sin(theta * t); });
        // Rounding leaves the sine slightly off zero after a full period, while a periodic spline
        // requires equal first and last values.
        y.back() = y.front();
        expectNodeDerivatives(y, periodic, sampled(x, [=](Real t) {
                                  return 6.0 * std::sin(theta) * std::cos(theta * t) / (4.0 + 2.0 * std::cos(theta));
                              }));
    }
    // On uneven nodes the curve's slope and bend at the last node are those at the first.
    for (const Size n : {3, 4, 6}) {
        std::vector<Real> y(wavyY.begin(), wavyY.begin() + n);
        y.back() = y.front();
        const std::span<const Real> x = std::span<const Real>(unevenX.begin(), n);
        const CubicInterpolation f(x, y, periodic);
        EXPECT_NEAR(f.derivative(unevenX[n - 1]), f.derivative(unevenX.front()), 1e-13) << n;
        EXPECT_NEAR(f.secondDerivative(unevenX[n - 1]), f.secondDerivative(unevenX.front()), 1e-12) << n;
        expectConsistent(f);
    }
}

TEST(CubicInterpolation, RefusesWhatItCannotBuild) {
    const auto build = [](Size n, const Settings& settings) {
        return CubicInterpolation(std::span(unevenX).first(n), std::span(wavyY).first(n), settings);
    };
    EXPECT_FAILS(build(3, {Kruger, false, Lagrange}), "requires at least 4 points (3 are given)");
    EXPECT_FAILS(build(2, {Spline, false, NotAKnot}), "requires at least 3 points (2 are given)");
    // With three points both conditions would fall on the same inner node and leave the spline
    // undetermined.
    EXPECT_FAILS(build(3, {Spline, false, NotAKnot, 0.0, NotAKnot}), "at both ends requires at least 4 points");
    EXPECT_FAILS(build(3, {Akima}), "requires at least 4 points (3 are given)");
    EXPECT_FAILS(build(4, {Spline, false, Periodic}), "needs the other end to be Periodic too");
    EXPECT_FAILS(build(4, {Spline, false, Periodic, 0.0, Periodic}), "first and last values to be equal (1 and 2.5");
    EXPECT_FAILS(build(2, {Spline, false, Periodic, 0.0, Periodic}), "requires at least 3 points (2 are given)");
    EXPECT_FAILS(build(4, {FourthOrder}), "FourthOrder not implemented yet");
    EXPECT_FAILS(build(4, {CubicInterpolation::DerivativeApprox{1}}), "unknown scheme");
}

TEST(MixedInterpolation, SwitchesAtItsNode) {
    const MixedLinearCubicInterpolation f(unevenX, wavyY, 2);
    // Node 2 is x = 2.5. Left of it the curve is linear, and 1.75 is midway between the values 3
    // and 2.
    EXPECT_EQ(f(1.75), 2.5);
    // The cubic part is the spline through all the nodes, not one through those right of the
    // switch.
    EXPECT_EQ(f(2.75), CubicInterpolation(unevenX, wavyY)(2.75));
    expectConsistent(f);
    EXPECT_FAILS(MixedLinearCubicInterpolation(unevenX, wavyY, 6), "too large n (6) for 6-element x sequence");
}

TEST(Interpolation2D, BilinearRowsFollowY) {
    const Array x{1, 2, 3}, y{10, 20};
    const Matrix z{{1, 2, 4}, {4, 5, 9}};
    const BilinearInterpolation f(x, y, z);
    // Rows belong to y and columns to x. At x = 2.5 the rows give 3 and 7, and a quarter of the
    // way from 10 to 20 that makes 4.
    EXPECT_DOUBLE_EQ(f(2.5, 12.5), 4.0);
    EXPECT_DOUBLE_EQ(f(0.0, 30.0, true), 6.0);
    EXPECT_FAILS(f(2.0, 21.0), "interpolation range is [1, 3] x [10, 20]: extrapolation at (2, 21) not allowed");
    EXPECT_FAILS(BilinearInterpolation(y, x, z), "a 2x3 matrix does not fit 3 y points");
    EXPECT_FAILS(BicubicSpline(x, Array(1), z), "not enough y points to interpolate: at least 2 required, 1 provided");
}

TEST(Interpolation2D, BicubicIsASplineThroughRowSplines) {
    const Array y{-1.0, 0.0, 0.5, 2.0};
    Matrix z(y.size(), unevenX.size());
    // Built while `z` is still unfilled: the spline looks at the caller's matrix, and update()
    // below takes in the values written after this line.
    BicubicSpline f(unevenX, y, z);
    for (Size j = 0; j < y.size(); ++j)
        for (Size i = 0; i < unevenX.size(); ++i)
            z[j][i] = std::sin(unevenX[i] * y[j]) + wavyY[i];
    f.update();

    using Operation = Real (Interpolation::*)(Real, bool) const;
    const Operation value = &Interpolation::operator();
    // The reference result, built from one-dimensional splines: `alongX` is applied to the spline
    // of each row at s, and `alongY` to the spline through those results at t. Both calls allow
    // extrapolation, so the point beyond the nodes can be compared too.
    const auto expected = [&](Operation alongX, Operation alongY, Real s, Real t) {
        Array section(y.size());
        for (Size j = 0; j < y.size(); ++j)
            section[j] = (CubicInterpolation(unevenX, z.row(j)).*alongX)(s, true);
        return (CubicInterpolation(y, section).*alongY)(t, true);
    };
    for (const auto& [s, t] : {std::pair{0.7, -0.6}, {2.7, 0.2}, {5.25, 1.5}}) {
        EXPECT_NEAR(f(s, t), expected(value, value, s, t), 1e-13);
        EXPECT_NEAR(f.derivativeX(s, t), expected(&Interpolation::derivative, value, s, t), 1e-12);
        EXPECT_NEAR(f.derivativeY(s, t), expected(value, &Interpolation::derivative, s, t), 1e-12);
        EXPECT_NEAR(f.derivativeXY(s, t), expected(&Interpolation::derivative, &Interpolation::derivative, s, t),
                    1e-12);
        EXPECT_NEAR(f.secondDerivativeX(s, t), expected(&Interpolation::secondDerivative, value, s, t), 1e-12);
        EXPECT_NEAR(f.secondDerivativeY(s, t), expected(value, &Interpolation::secondDerivative, s, t), 1e-12);
    }

    f.enableExtrapolation();
    EXPECT_NEAR(f(6.0, 3.0), expected(value, value, 6.0, 3.0), 1e-12);
    // Enabling extrapolation opened the values above, but these derivatives still check the range
    // of their own coordinate.
    EXPECT_FAILS(f.derivativeX(6.0, 0.0), "interpolation range is [0.5, 5.25]");
    EXPECT_FAILS(f.derivativeY(6.0, 3.0), "interpolation range is [-1, 2]");
}
