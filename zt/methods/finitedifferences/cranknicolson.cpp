/*
 * Splits each step into a factorization, which depends only on the operator and dt, and two sweeps
 * over the values that reuse it. With a constant operator the factorization made by setStep serves
 * every later step; a time-dependent operator is factorized again inside each step. The boundary
 * differences enter only in the sweeps.
 */
#include "zt/methods/finitedifferences/cranknicolson.hpp"

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"

namespace Zantor {

CrankNicolson::CrankNicolson(TridiagonalOperator L, NeumannBC boundary) : L_(std::move(L)), boundary_(boundary) {
    ZT_REQUIRE(L_.size() >= 3, "a finite-difference grid needs at least 3 points");
}

void CrankNicolson::setStep(Time dt) {
    dt_ = dt;
    factorize(L_, L_);
}

void CrankNicolson::factorize(const TridiagonalOperator& explicitL, const TridiagonalOperator& implicitL) {
    const Real half = 0.5 * dt_;
    rows_.resize(L_.size() - 1);
    // The lower condition reads u[0] = u[1] − difference.
    rows_[0] = {.below = 0.0, .centre = 0.0, .above = 0.0, .forward = 0.0, .backward = 1.0};
    for (Size i = 1; i < rows_.size(); ++i) {
        const Real lower = half * implicitL.lowerDiagonal()[i - 1];
        // Row i − 1 gives u[i − 1] as a known part plus its backward·u[i]; putting that into row i
        // adds to the diagonal, so rows must be done in ascending order.
        const Real pivot = 1.0 + half * implicitL.diagonal()[i] + lower * rows_[i - 1].backward;
        ZT_REQUIRE(!close(pivot, 0.0), "division by zero");
        rows_[i] = {.below = -half * explicitL.lowerDiagonal()[i - 1] / pivot,
                    .centre = (1.0 - half * explicitL.diagonal()[i]) / pivot,
                    .above = -half * explicitL.upperDiagonal()[i] / pivot,
                    .forward = -lower / pivot,
                    .backward = -half * implicitL.upperDiagonal()[i] / pivot};
    }
    lastPivot_ = 1.0 - rows_.back().backward;
    ZT_REQUIRE(!close(lastPivot_, 0.0), "division by zero");
}

void CrankNicolson::step(Array& u, Time t) {
    ZT_REQUIRE(u.size() == L_.size(), "vector of the wrong size " << u.size() << " instead of " << L_.size());
    if (L_.isTimeDependent()) {
        if (L_.setStep(t, dt_)) {
            factorize(L_, L_);
        } else {
            L_.setTime(t);
            // The copy keeps the operator at t for the explicit side, since the next setTime
            // overwrites L_ with the one at t − dt.
            const TridiagonalOperator later = L_;
            L_.setTime(t - dt_);
            factorize(later, L_);
        }
    }
    ZT_REQUIRE(!rows_.empty(), "uninitialized TridiagonalOperator");

    const Size last = rows_.size();
    // The sweep works in place: u[i − 1] already holds its new value when row i needs the old one,
    // while u[i + 1] is still old.
    Real oldBelow = u[0];
    Real carried = u[0] = -boundary_.lowerDifference;
    for (Size i = 1; i < last; ++i) {
        const Row& row = rows_[i];
        const Real explicitPart = row.below * oldBelow + row.centre * u[i] + row.above * u[i + 1];
        oldBelow = u[i];
        carried = u[i] = explicitPart + row.forward * carried;
    }
    // Solves u[last] − u[last − 1] = upperDifference together with u[last − 1] = carried +
    // backward·u[last].
    carried = u[last] = (boundary_.upperDifference + carried) / lastPivot_;
    for (Size i = last; i-- > 0;)
        carried = u[i] += rows_[i].backward * carried;
}

} // namespace Zantor
