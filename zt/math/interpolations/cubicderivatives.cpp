/*
 * Turns the widths and slopes of the intervals into one derivative per node. The constructor
 * checks that the node count suits the settings and sizes the buffers; each `update` refills
 * widths and slopes, runs the chosen scheme and, when asked, filters its result. `Spline` solves a
 * linear system that couples the nodes, while the other schemes read a few neighbouring slopes.
 * The nodes are seen through spans, so a change in them shows only after another `update`.
 */
#include "zt/math/interpolations/cubicderivatives.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor::detail {

using enum CubicInterpolation::DerivativeApprox;
using enum CubicInterpolation::BoundaryCondition;

namespace {

/// The derivative at node `k` of the polynomial through all the given points, from its Lagrange form.
Real polynomialDerivativeAtNode(std::span<const Real> x, std::span<const Real> y, Size k) {
    // The basis polynomials' derivatives add up to zero, which lets y[j] − y[k] stand in for a
    // separate term of node `k`. With x = 0, 1, 2, y = 0, 1, 4 and k = 0 the terms are 2 and −2,
    // giving 0, the slope of x² there.
    Real derivative = 0.0;
    for (Size j = 0; j < x.size(); ++j) {
        if (j == k)
            continue;
        Real term = (y[j] - y[k]) / (x[j] - x[k]);
        for (Size m = 0; m < x.size(); ++m)
            if (m != j && m != k)
                term *= (x[k] - x[m]) / (x[j] - x[m]);
        derivative += term;
    }
    return derivative;
}

/// Akima's mean of the two middle slopes, each weighted by the change of slope on the far side;
/// `fallback` when neither side changes.
Real akimaMean(Real farLeft, Real left, Real right, Real farRight, Real fallback) {
    // The weights are crossed, so the calmer side counts more: slopes 1, 2, 4, 7 give weights 3
    // and 1, hence (3·2 + 1·4) / 4 = 2.5.
    const Real leftWeight = std::fabs(farRight - right);
    const Real rightWeight = std::fabs(left - farLeft);
    const Real total = leftWeight + rightWeight;
    return total == 0.0 ? fallback : (leftWeight * left + rightWeight * right) / total;
}

Real akimaMean(Real farLeft, Real left, Real right, Real farRight) {
    return akimaMean(farLeft, left, right, farRight, (left + right) / 2.0);
}

} // namespace

CubicDerivatives::CubicDerivatives(std::span<const Real> x, std::span<const Real> y,
                                   const CubicInterpolation::Settings& settings)
    : x_(x), y_(y), settings_(settings), dx_(x.size() - 1), slopes_(x.size() - 1), derivatives_(x.size()),
      adjusted_(x.size()), system_(settings.approximation == Spline ? x.size() : 0) {
    const Size n = x.size();
    const auto uses = [&](auto condition) {
        return settings.leftCondition == condition || settings.rightCondition == condition;
    };
    if (settings.approximation == Spline && uses(Periodic)) {
        ZT_REQUIRE(settings.leftCondition == Periodic && settings.rightCondition == Periodic,
                   "a Periodic end condition needs the other end to be Periodic too");
        ZT_REQUIRE(n >= 3, "Periodic boundary condition requires at least 3 points (" << n << " are given)");
        periodic_ = Array(3 * (n - 1));
    }
    ZT_REQUIRE(n >= 4 || !uses(Lagrange),
               "Lagrange boundary condition requires at least 4 points (" << n << " are given)");
    ZT_REQUIRE(n >= 3 || !uses(NotAKnot) || settings.approximation != Spline,
               "NotAKnot boundary condition requires at least 3 points (" << n << " are given)");
    // With a single inner node the two conditions are the same equation.
    ZT_REQUIRE(n >= 4 || settings.leftCondition != NotAKnot || settings.rightCondition != NotAKnot ||
                   settings.approximation != Spline,
               "NotAKnot boundary condition at both ends requires at least 4 points (" << n << " are given)");
    // Three nodes have only two slopes, and the end rules read s[2]. Two nodes pass, as `estimate`
    // gives them a straight line before any scheme runs.
    ZT_REQUIRE(n != 3 || settings.approximation != Akima,
               "Akima approximation requires at least 4 points (" << n << " are given)");
}

void CubicDerivatives::update() {
    for (Size i = 0; i < dx_.size(); ++i) {
        dx_[i] = x_[i + 1] - x_[i];
        slopes_[i] = (y_[i + 1] - y_[i]) / dx_[i];
    }
    estimate();
    if (settings_.monotonic)
        applyHymanFilter();
}

void CubicDerivatives::estimate() {
    // The local schemes index a neighbouring interval, which two nodes do not have. The spline
    // needs none, having its two end equations.
    if (settings_.approximation != Spline && x_.size() == 2) {
        derivatives_[0] = derivatives_[1] = slopes_[0];
        return;
    }
    switch (settings_.approximation) {
    case Spline: return solveSpline();
    case FourthOrder: ZT_FAIL("FourthOrder not implemented yet");
    case Parabolic: return estimateParabolic();
    case FritschButland: return estimateFritschButland();
    case Akima: return estimateAkima();
    case Kruger: return estimateKruger();
    }
    ZT_FAIL("unknown scheme");
}

/// Each interior row makes the second derivative continuous at its node.
void CubicDerivatives::solveSpline() {
    if (settings_.leftCondition == Periodic)
        return solvePeriodicSpline();
    // The right-hand side is built in `derivatives_`, which the solver then overwrites with the
    // solution.
    Array& values = derivatives_;
    for (Size i = 1; i < dx_.size(); ++i) {
        // Equating f″ from both sides and clearing the widths gives this row. With unit widths it
        // reads f′[i−1] + 4·f′[i] + f′[i+1] = 3·(s[i−1] + s[i]); on a line of slope 2 both sides
        // are 12.
        system_.setMidRow(i, dx_[i], 2.0 * (dx_[i] + dx_[i - 1]), dx_[i - 1]);
        values[i] = 3.0 * (dx_[i] * slopes_[i - 1] + dx_[i - 1] * slopes_[i]);
    }
    const EndEquation left = endEquation(End::Left);
    system_.setFirstRow(left.own, left.neighbour);
    values.front() = left.value;
    const EndEquation right = endEquation(End::Right);
    system_.setLastRow(right.neighbour, right.own);
    values.back() = right.value;
    system_.solveFor(values, derivatives_);
}

/// The spline of period x[n] − x[0]: f′ and f″ at the last node equal those at the first, so that each node,
/// the first taken after the last, has the continuity equation of an interior node. That system is cyclic
/// tridiagonal in f′(x[0]) … f′(x[n−1]); it is solved as a tridiagonal one corrected by the Sherman–Morrison formula.
void CubicDerivatives::solvePeriodicSpline() {
    // Checked at each solve, since the values may change between updates.
    ZT_REQUIRE(y_.front() == y_.back(), "Periodic boundary condition requires the first and last values to be equal ("
                                            << y_.front() << " and " << y_.back() << " are given)");
    const Size m = dx_.size();
    // Row i: below(i)·f′[i−1] + diagonal(i)·f′[i] + above(i)·f′[i+1] = rhs(i), indices taken modulo m.
    const auto previous = [&](Size i) { return i == 0 ? m - 1 : i - 1; };
    const auto below = [&](Size i) { return dx_[i]; };
    const auto above = [&](Size i) { return dx_[previous(i)]; };
    const auto diagonal = [&](Size i) { return 2.0 * (dx_[i] + dx_[previous(i)]); };
    const auto rhs = [&](Size i) { return 3.0 * (dx_[i] * slopes_[previous(i)] + dx_[previous(i)] * slopes_[i]); };
    // With two unknowns the previous and the next node are the same one, so both off-diagonal
    // coefficients add up in one column. The determinant is 3w², w being the sum of the two
    // widths, hence not zero for increasing x.
    if (m == 2) {
        const Real a = diagonal(0), b = below(0) + above(0), c = below(1) + above(1), d = diagonal(1);
        const Real determinant = a * d - b * c;
        derivatives_[0] = derivatives_[2] = (d * rhs(0) - b * rhs(1)) / determinant;
        derivatives_[1] = (a * rhs(1) - c * rhs(0)) / determinant;
        return;
    }
    // The corners are below(0) (row 0, column m−1) and above(m−1) (row m−1, column 0).
    const Real gamma = -diagonal(0);
    // The cyclic matrix is a tridiagonal one plus u·vᵀ, with u = (gamma, 0, …, above(m−1)) and v =
    // (1, 0, …, corner). That product also touches both ends of the diagonal, which
    // `shiftedDiagonal` makes up for beforehand. The negative gamma doubles the first pivot
    // instead of cancelling it.
    const Real corner = below(0) / gamma;
    const auto shiftedDiagonal = [&](Size i) {
        return i == 0 ? diagonal(0) - gamma : i == m - 1 ? diagonal(i) - above(m - 1) * below(0) / gamma : diagonal(i);
    };
    Real* ratio = periodic_.begin();
    Real* solution = ratio + m;
    Real* correction = solution + m;
    // One forward elimination serves two right-hand sides, the spline's own and u. Row 0 leaves
    // out below(0) and the last row above(m−1), as those corners belong to u·vᵀ.
    for (Size i = 0; i < m; ++i) {
        const Real pivot = i == 0 ? shiftedDiagonal(0) : shiftedDiagonal(i) - below(i) * ratio[i - 1];
        const Real u = i == 0 ? gamma : i == m - 1 ? above(m - 1) : 0.0;
        ratio[i] = i + 1 < m ? above(i) / pivot : 0.0;
        solution[i] = (rhs(i) - (i == 0 ? 0.0 : below(i) * solution[i - 1])) / pivot;
        correction[i] = (u - (i == 0 ? 0.0 : below(i) * correction[i - 1])) / pivot;
    }
    for (Size i = m - 1; i-- > 0;) {
        solution[i] -= ratio[i] * solution[i + 1];
        correction[i] -= ratio[i] * correction[i + 1];
    }
    // This is v·solution / (1 + v·correction); v has just its first and last entries.
    const Real factor = (solution[0] + corner * solution[m - 1]) / (1.0 + correction[0] + corner * correction[m - 1]);
    for (Size i = 0; i < m; ++i)
        derivatives_[i] = solution[i] - factor * correction[i];
    derivatives_[m] = derivatives_[0];
}

CubicDerivatives::EndEquation CubicDerivatives::endEquation(End end) const {
    const bool left = end == End::Left;
    const Real given = left ? settings_.leftValue : settings_.rightValue;
    const Size outer = left ? 0 : dx_.size() - 1;
    switch (left ? settings_.leftCondition : settings_.rightCondition) {
    // The two end cubics share their third derivative. Eliminating the third node's derivative by
    // the next row leaves two unknowns, which keeps the system tridiagonal. For x² on 0, 1, 2 the
    // equation is 2·0 + 4·2 = 5·1 + 3.
    case NotAKnot: {
        const Size inner = left ? 1 : outer - 1;
        const Real both = dx_[outer] + dx_[inner];
        return {both * dx_[inner], both * both,
                slopes_[outer] * dx_[inner] * (2.0 * dx_[inner] + 3.0 * dx_[outer]) +
                    slopes_[inner] * dx_[outer] * dx_[outer]};
    }
    case FirstDerivative: return {1.0, 0.0, given};
    // Sets f″ of the end cubic to `given`. The sign flips because the neighbour lies to the right
    // of the first node but to the left of the last.
    case SecondDerivative: return {2.0, 1.0, 3.0 * slopes_[outer] + (left ? -given : given) * dx_[outer] / 2.0};
    case Periodic: break; // Solved apart, both ends at once.
    case Lagrange:
        return {1.0, 0.0,
                left ? polynomialDerivativeAtNode(x_.first(4), y_.first(4), 0)
                     : polynomialDerivativeAtNode(x_.last(4), y_.last(4), 3)};
    }
    ZT_FAIL("unknown end condition");
}

Real CubicDerivatives::centredParabola(Size i) const {
    return (dx_[i] * slopes_[i - 1] + dx_[i - 1] * slopes_[i]) / (dx_[i] + dx_[i - 1]);
}

// The formula reads the same from either side, so the right end passes its intervals in reverse
// order. Unit widths with slopes 1 and 3 give (3·1 − 3) / 2 = 0.
Real CubicDerivatives::oneSidedParabola(Size near, Size far) const {
    return ((2.0 * dx_[near] + dx_[far]) * slopes_[near] - dx_[near] * slopes_[far]) / (dx_[near] + dx_[far]);
}

void CubicDerivatives::setParabolicEnds() {
    const Size last = dx_.size() - 1;
    derivatives_.front() = oneSidedParabola(0, 1);
    derivatives_.back() = oneSidedParabola(last, last - 1);
}

void CubicDerivatives::estimateParabolic() {
    for (Size i = 1; i < dx_.size(); ++i)
        derivatives_[i] = centredParabola(i);
    setParabolicEnds();
}

void CubicDerivatives::estimateFritschButland() {
    for (Size i = 1; i < dx_.size(); ++i) {
        // A zero slope or a change of sign gives a flat node, which also keeps the denominator
        // from being zero. Slopes 1 and 4 give 12 / 6 = 2.
        const auto [low, high] = std::minmax(slopes_[i - 1], slopes_[i]);
        derivatives_[i] = low <= 0.0 && high >= 0.0 ? 0.0 : 3.0 * low * high / (2.0 * low + high);
    }
    setParabolicEnds();
}

void CubicDerivatives::estimateAkima() {
    const Array& s = slopes_;
    const Size last = s.size() - 1;
    for (Size i = 2; i < last; ++i) {
        // The mean's value is taken exactly where a side is straight.
        const bool leftStraight = s[i - 2] == s[i - 1];
        const bool rightStraight = s[i] == s[i + 1];
        // Slopes 1, 1, 3, 4 give exactly 1, which the weighted mean could miss by rounding. With
        // 1, 1, 3, 3 neither side is preferred, and `akimaMean` falls back to 2.
        if (leftStraight != rightStraight || s[i - 1] == s[i])
            derivatives_[i] = leftStraight ? s[i - 1] : s[i];
        else
            derivatives_[i] = akimaMean(s[i - 2], s[i - 1], s[i], s[i + 1]);
    }
    // Beyond each end two slopes are made up from products of the end slopes. That is not Akima's own rule, but
    // existing curves rest on it.
    const Real before = 2.0 * s[0] * s[1];
    derivatives_[0] = akimaMean(2.0 * s[0] * before, before, s[0], s[1], s[0]);
    derivatives_[1] = akimaMean(before, s[0], s[1], s[2]);
    const Real after = 2.0 * s[last] * s[last - 1];
    derivatives_[last] = akimaMean(s[last - 2], s[last - 1], s[last], after);
    derivatives_[last + 1] = akimaMean(s[last - 1], s[last], after, 2.0 * s[last] * after, s[last]);
}

void CubicDerivatives::estimateKruger() {
    for (Size i = 1; i < dx_.size(); ++i)
        derivatives_[i] = slopes_[i - 1] * slopes_[i] <= 0.0 ? 0.0 : 2.0 / (1.0 / slopes_[i] + 1.0 / slopes_[i - 1]);
    // Makes f″ zero at the end, where 2·f′(end) + f′(neighbour) = 3·slope. It reads the
    // neighbour's derivative, so it has to follow the loop.
    derivatives_.front() = (3.0 * slopes_.front() - derivatives_[1]) / 2.0;
    derivatives_.back() = (3.0 * slopes_.back() - derivatives_[dx_.size() - 1]) / 2.0;
}

/// Hyman's filter, in the relaxed form of Dougherty, Edelman and Hyman (1989).
void CubicDerivatives::applyHymanFilter() {
    limit(0, slopes_.front(), std::fabs(3.0 * slopes_.front()));
    for (Size i = 1; i < dx_.size(); ++i) {
        // The limits come from the slopes of the data, not from derivatives already limited, so
        // the order of the nodes does not matter.
        const Real centred = centredParabola(i);
        limit(i, centred, interiorLimit(i, centred));
    }
    limit(dx_.size(), slopes_.back(), std::fabs(3.0 * slopes_.back()));
}

// The cap starts at three times the smallest slope and is raised where the slopes keep bending the
// same way, so that a smooth curve is not flattened beside an extremum. With unit widths and
// slopes −2, 0, 2 it starts at 0, but both parabolas give 1 at the node, so it becomes 1.5.
Real CubicDerivatives::interiorLimit(Size i, Real centred) const {
    const Array& s = slopes_;
    Real magnitude = 3.0 * std::min({std::fabs(s[i - 1]), std::fabs(s[i]), std::fabs(centred)});
    const auto relax = [&](Real oneSided) {
        if (centred * oneSided > 0.0)
            magnitude = std::max(magnitude, 1.5 * std::min(std::fabs(centred), std::fabs(oneSided)));
    };
    const Real bend = s[i] - s[i - 1];
    if (i > 1 && (s[i - 1] - s[i - 2]) * bend > 0.0 && centred * (s[i - 1] - s[i - 2]) > 0.0)
        relax(oneSidedParabola(i - 1, i - 2));
    if (i + 1 < s.size() && (s[i + 1] - s[i]) * bend > 0.0 && centred * bend < 0.0)
        relax(oneSidedParabola(i, i + 1));
    return magnitude;
}

/// Caps the derivative at `magnitude`, and zeroes it unless it has the sign of `direction`.
void CubicDerivatives::limit(Size i, Real direction, Real magnitude) {
    Real& derivative = derivatives_[i];
    const Real limited =
        direction * derivative > 0.0 ? std::copysign(std::min(std::fabs(derivative), magnitude), derivative) : 0.0;
    // Written for each node on every filtered update, so no earlier flag lingers. A derivative of
    // 5 under a cap of 3 becomes 3 and is flagged.
    adjusted_[i] = limited != derivative;
    derivative = limited;
}

} // namespace Zantor::detail
