/*
 * Factorises a least-squares Jacobian once and then works on its linear model through the
 * triangular factor alone. The constructor applies one Householder reflection per variable,
 * carrying the residuals along, and the other methods read the norms, pivots, R and Qᵀf that it
 * leaves. A trust-region step begins with the undamped solution. If that is too long, Givens
 * rotations fold a trial λ into a copy of R, so that a new λ needs no new factorisation. The
 * solving is done in pivot order, while scales and steps cross the public methods in the order of
 * the variables.
 */
#include "zt/math/optimization/linearleastsquares.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Zantor::MINPACK {

namespace {

constexpr Real smallestMagnitude = 1.0e-38;

Real square(Real x) {
    return x * x;
}

/// A sum of squares, held in units of its largest term.
struct ScaledSquares {
    // The value held is unit²·sum, and `magnitude` must not be negative. Adding 3 and then 4 gives
    // unit 4 and sum 1 + 1·(3/4)² = 1.5625, and 16·1.5625 = 25.
    void add(Real magnitude) {
        if (magnitude > unit) {
            sum = 1.0 + sum * square(unit / magnitude);
            unit = magnitude;
        } else if (magnitude != 0.0) {
            sum += square(magnitude / unit);
        }
    }

    Real unit = 0.0;
    Real sum = 0.0;
};

/// Turns `column` into the vector v of the Householder reflection that maps it onto its first axis, and returns the
/// coordinate that it is mapped to. A zero column stays zero.
Real makeReflector(std::span<Real> column) {
    Real norm = euclideanNorm(column);
    if (norm == 0.0)
        return 0.0;
    // The norm takes the sign of the first element, so that adding 1 below can't cancel and v[0]
    // ends between 1 and 2. The column (3, 4) becomes (1.6, 0.8), and the result is −5.
    if (column[0] < 0.0)
        norm = -norm;
    for (Real& element : column)
        element /= norm;
    column[0] += 1.0;
    return -norm;
}

/// Applies I − v·vᵀ/v[0].
void reflect(std::span<const Real> v, std::span<Real> x) {
    const Real multiple = DotProduct(v, x) / v[0];
    for (Size i = 0; i < x.size(); ++i)
        x[i] -= multiple * v[i];
}

/// The norm of the part of a column below the rows factorised so far.
struct RemainingNorm {
    /// Takes out the first element of `column`. Recomputes the norm once cancellation has consumed its digits.
    void dropFirst(std::span<const Real> column) {
        if (value == 0.0)
            return;
        // Rounding can push the difference slightly below zero, where the root would be NaN.
        value *= std::sqrt(std::max(0.0, 1.0 - square(column[0] / value)));
        // True once the norm has shrunk to about 5e-8 of the last one computed in full.
        if (0.05 * square(value / lastComputed) <= machinePrecision)
            value = lastComputed = euclideanNorm(column.subspan(1));
    }

    Real value;
    Real lastComputed;
};

/// The number of leading diagonal elements that are not zero.
Size rank(const Matrix& upper) {
    Size count = 0;
    while (count < upper.rows() && upper[count][count] != 0.0)
        ++count;
    return count;
}

/// Solves upper·x = b; the unknowns beyond the rank are set to zero.
Array solveTriangular(const Matrix& upper, const Array& b) {
    const Size n = rank(upper);
    Array x(b.size());
    for (Size i = n; i-- > 0;)
        x[i] = (b[i] - std::inner_product(x.begin() + i + 1, x.begin() + n, upper[i] + i + 1, 0.0)) / upper[i][i];
    return x;
}

/// Folds the equations weight·scale[j]·x[j] = 0 into the triangular system upper·x = b by Givens rotations.
void addDamping(Matrix& upper, Array& b, const Array& scale, Real weight) {
    const Size n = b.size();
    Array row(n);
    for (Size j = 0; j < n; ++j) {
        std::ranges::fill(row, 0.0);
        row[j] = weight * scale[j];
        Real rowValue = 0.0;
        // Clearing element k of the row against row k of `upper` fills in the elements to its
        // right, so k must run upwards.
        for (Size k = j; k < n; ++k) {
            if (row[k] == 0.0)
                continue;
            const bool steep = std::fabs(upper[k][k]) < std::fabs(row[k]);
            // Dividing by the larger of the two keeps the ratio within ±1 and allows a zero on the
            // diagonal. With 3 in `upper` and 4 in the row, the ratio 0.75 gives sine 0.8 and
            // cosine 0.6, and the rotation leaves 5 and 0.
            const Real ratio = steep ? upper[k][k] / row[k] : row[k] / upper[k][k];
            const Real larger = 0.5 / std::sqrt(0.25 + 0.25 * square(ratio));
            const Real cosine = steep ? larger * ratio : larger;
            const Real sine = steep ? larger : larger * ratio;
            const auto rotate = [=](Real& kept, Real& eliminated) {
                eliminated = -sine * std::exchange(kept, cosine * kept + sine * eliminated) + cosine * eliminated;
            };
            rotate(b[k], rowValue);
            for (Size i = k; i < n; ++i)
                rotate(upper[k][i], row[i]);
        }
    }
}

/// The Newton correction to λ for the equation ‖scale·x(λ)‖ = radius, where `upper` is the factor of the system that
/// `x` solves, and `length` is ‖scale·x‖.
Real dampingCorrection(const Matrix& upper, const Array& scale, const Array& x, Real length, Real radius) {
    // The iteration is Newton's for 1/length = 1/radius, which is closer to linear in λ than the
    // length itself. Forward substitution solves upperᵀ·w = scale²·x/length, and ‖w‖²/length is
    // the derivative of 1/length. The diagonal of `upper` must hold no zero. The result is
    // positive for a step that is too long and negative for one that is too short.
    Array w(x.size());
    for (Size j = 0; j < w.size(); ++j) {
        Real known = 0.0;
        for (Size i = 0; i < j; ++i)
            known += upper[i][j] * w[i];
        w[j] = (scale[j] * (scale[j] * x[j] / length) - known) / upper[j][j];
    }
    const Real norm = euclideanNorm(w);
    return (length - radius) / radius / norm / norm;
}

} // namespace

Real euclideanNorm(std::span<const Real> x) {
    constexpr Real dwarf = 3.834e-20;
    const Real giant = 1.304e19 / static_cast<Real>(x.size());
    ScaledSquares small, large;
    Real medium = 0.0;
    for (const Real element : x) {
        const Real magnitude = std::fabs(element);
        if (magnitude > dwarf && magnitude < giant)
            medium += square(magnitude);
        else
            (magnitude <= dwarf ? small : large).add(magnitude);
    }
    // Elements up to `dwarf` are left out, as they are negligible beside these. Dividing twice
    // avoids the square of the unit, which could overflow.
    if (large.sum != 0.0)
        return large.unit * std::sqrt(large.sum + medium / large.unit / large.unit);
    if (medium != 0.0)
        return std::sqrt(medium + small.unit * (small.unit * small.sum));
    return small.unit * std::sqrt(small.sum);
}

Real scaledNorm(const Array& scale, Array x) {
    for (Size i = 0; i < x.size(); ++i)
        x[i] *= scale[i];
    return euclideanNorm(x);
}

LinearLeastSquares::LinearLeastSquares(Matrix jacobianColumns, Array residuals)
    : columnNorms_(jacobianColumns.rows()), pivots_(columnNorms_.size()), r_(pivots_.size(), pivots_.size()),
      qtf_(pivots_.size()) {
    const Size n = pivots_.size();
    std::vector<RemainingNorm> remaining(n);
    for (Size j = 0; j < n; ++j) {
        columnNorms_[j] = euclideanNorm(jacobianColumns.row(j));
        remaining[j] = {columnNorms_[j], columnNorms_[j]};
        pivots_[j] = j;
    }

    for (Size j = 0; j < n; ++j) {
        const auto unfactorised = std::span(pivots_).subspan(j);
        // With the longest remaining column first, a zero norm means that only zero columns are
        // left, which is why `rank` can stop at the first zero.
        const auto largest = std::ranges::max_element(unfactorised, {}, [&](Size k) { return remaining[k].value; });
        std::swap(pivots_[j], *largest);

        // The elements above row j are finished entries of R and must stay as they are.
        const std::span<Real> reflector = jacobianColumns.row(pivots_[j]).subspan(j);
        r_[j][j] = makeReflector(reflector);
        // The reflector of a zero column is zero, and `reflect` would divide by its first element.
        if (r_[j][j] != 0.0) {
            for (const Size k : unfactorised.subspan(1)) {
                const std::span<Real> column = jacobianColumns.row(k).subspan(j);
                reflect(reflector, column);
                // This must follow the reflection, which turns the column's first element into its
                // entry in row j of R.
                remaining[k].dropFirst(column);
            }
            reflect(reflector, std::span(residuals).subspan(j));
        }
        qtf_[j] = residuals[j];
        // The reflector has overwritten the pivot column from row j down, so only the rows above
        // come from the working matrix.
        for (Size i = 0; i < j; ++i)
            r_[i][j] = jacobianColumns[pivots_[j]][i];
    }
}

Array LinearLeastSquares::gradient() const {
    return transpose(r_) * qtf_;
}

Array LinearLeastSquares::inPivotOrder(const Array& x) const {
    Array result(x.size());
    // With pivots (2, 0, 1), the values (10, 20, 30) become (30, 10, 20).
    for (Size j = 0; j < x.size(); ++j)
        result[j] = x[pivots_[j]];
    return result;
}

Real LinearLeastSquares::largestCosine(Real residualNorm) const {
    if (residualNorm == 0.0)
        return 0.0;
    const Array products = gradient();
    Real largest = 0.0;
    for (Size j = 0; j < products.size(); ++j)
        if (const Real norm = columnNorms_[pivots_[j]]; norm != 0.0)
            largest = std::max(largest, std::fabs(products[j] / residualNorm / norm));
    return largest;
}

Real LinearLeastSquares::imageNorm(const Array& step) const {
    // Q preserves lengths, so R alone gives the norm.
    return euclideanNorm(r_ * inPivotOrder(step));
}

Array LinearLeastSquares::trustRegionStep(const Array& scale, Real radius, Real& damping) const {
    const Array solution = dampedSolution(inPivotOrder(scale), radius, damping);
    Array step(solution.size());
    // Undoes the pivoting. The sign changes because the solution fits J·x to f, whereas the step
    // has to cancel f.
    for (Size j = 0; j < step.size(); ++j)
        step[pivots_[j]] = -solution[j];
    return step;
}

/// The Gauss-Newton solution if it is short enough; otherwise a safeguarded Newton iteration on λ.
Array LinearLeastSquares::dampedSolution(const Array& scale, Real radius, Real& damping) const {
    Array x = solveTriangular(r_, qtf_);
    Real length = scaledNorm(scale, x);
    Real excess = length - radius;
    // A step up to 10 % too long will do: for radius 2, a length of up to 2.2.
    if (excess <= 0.1 * radius) {
        damping = 0.0;
        return x;
    }

    Array scaledGradient = gradient();
    for (Size j = 0; j < x.size(); ++j)
        scaledGradient[j] /= scale[j];
    const Real gradientNorm = euclideanNorm(scaledGradient);

    // From here λ is bracketed by `low` and `high`. Newton's step from λ = 0 falls short of the
    // root, which makes it a lower bound, but it needs R to have full rank.
    Real low = rank(r_) == x.size() ? dampingCorrection(r_, scale, x, length, radius) : 0.0;
    // ‖scale·x(λ)‖ is at most gradientNorm/λ, so at this λ the step is no longer than the radius.
    Real high = gradientNorm / radius;
    if (high == 0.0)
        high = smallestMagnitude / std::min(radius, 0.1);
    damping = std::min(std::max(damping, low), high);
    if (damping == 0.0)
        damping = gradientNorm / length;

    // The tenth solution is returned even if its length is still outside the 10 % band.
    constexpr int maxIterations = 10;
    for (int iteration = 1;; ++iteration) {
        // λ must be positive, as the damping is what fills the zeros on the diagonal of an R
        // without full rank.
        if (damping == 0.0)
            damping = std::max(smallestMagnitude, 0.001 * high);
        Matrix damped = r_;
        Array b = qtf_;
        // The root is taken because the added equations are squared in the sum, where they
        // contribute λ·scale².
        addDamping(damped, b, scale, std::sqrt(damping));
        x = solveTriangular(damped, b);
        length = scaledNorm(scale, x);

        const Real lastExcess = std::exchange(excess, length - radius);
        // The last step was already too short and this one is no longer, so lowering λ further
        // gains nothing. It can't hold on the first pass, where `lastExcess` is positive.
        const bool cannotLengthen = low == 0.0 && excess <= lastExcess && lastExcess < 0.0;
        if (std::fabs(excess) <= 0.1 * radius || cannotLengthen || iteration == maxIterations)
            return x;

        // The length falls as λ grows, so a step that is too long raises the lower bound and one
        // that is too short lowers the upper bound.
        if (excess > 0.0)
            low = std::max(low, damping);
        if (excess < 0.0)
            high = std::min(high, damping);
        damping = std::max(low, damping + dampingCorrection(damped, scale, x, length, radius));
    }
}

} // namespace Zantor::MINPACK
