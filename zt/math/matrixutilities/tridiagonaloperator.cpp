/*
 * Builds tridiagonal operators, applies them to vectors and solves linear systems with them. The
 * constructors enforce the sizes that the unchecked indexing in `applyTo` and `solveFor` relies
 * on, and both of these reject an empty operator first. `solveFor` is const but keeps its
 * elimination ratios in the shared `scratch_`, so two solves on one object must not overlap.
 */
#include "zt/math/matrixutilities/tridiagonaloperator.hpp"

#include "zt/errors.hpp"
#include "zt/math/comparison.hpp"

#include <utility>

namespace Zantor {

namespace {

Size offDiagonalSize(Size size) {
    // With one row there would be no v[1] and no upperDiagonal_[0], which `applyTo` reads without
    // a test. Size 0 is mapped separately because 0 − 1 would wrap.
    ZT_REQUIRE(size != 1, "invalid size (" << size << ") for tridiagonal operator (must be null or >= 2)");
    return size == 0 ? 0 : size - 1;
}

void requireInitialized(const TridiagonalOperator& L) {
    ZT_REQUIRE(L.size() != 0, "uninitialized TridiagonalOperator");
}

// Leaves an array of the right size untouched, which matters when `result` is also the input: its
// values are still to be read.
void fit(Array& result, Size size) {
    if (result.size() != size)
        result = Array(size);
}

} // namespace

// The initialisers read members set before them, so they depend on the order of declaration in the
// class.
TridiagonalOperator::TridiagonalOperator(Size size)
    : lowerDiagonal_(offDiagonalSize(size)), diagonal_(size), upperDiagonal_(lowerDiagonal_.size()), scratch_(size) {}

TridiagonalOperator::TridiagonalOperator(Array low, Array mid, Array high)
    : lowerDiagonal_(std::move(low)), diagonal_(std::move(mid)), upperDiagonal_(std::move(high)), scratch_(size()) {
    // The main diagonal sets the size against which the other two are checked.
    const Size expected = offDiagonalSize(size());
    ZT_REQUIRE(lowerDiagonal_.size() == expected,
               "low diagonal vector of size " << lowerDiagonal_.size() << " instead of " << expected);
    ZT_REQUIRE(upperDiagonal_.size() == expected,
               "high diagonal vector of size " << upperDiagonal_.size() << " instead of " << expected);
}

TridiagonalOperator TridiagonalOperator::identity(Size size) {
    // `offDiagonalSize` lets 0 pass, so it has to be excluded here; it rejects 1 itself.
    ZT_REQUIRE(size != 0, "the identity operator needs a size of at least 2");
    const Array zeros(offDiagonalSize(size));
    return {zeros, Array(size, 1.0), zeros};
}

void TridiagonalOperator::failMidRow() {
    ZT_FAIL("out of range in TridiagonalSystem::setMidRow");
}

void TridiagonalOperator::setTime(Time t) {
    if (timeSetter_)
        timeSetter_->setTime(t, *this);
}

bool TridiagonalOperator::setStep(Time t, Time dt) {
    return timeSetter_ && timeSetter_->setStep(t, dt, *this);
}

Array TridiagonalOperator::applyTo(const Array& v) const {
    Array result;
    applyTo(v, result);
    return result;
}

void TridiagonalOperator::applyTo(const Array& v, Array& result) const {
    requireInitialized(*this);
    ZT_REQUIRE(v.size() == size(), "vector of the wrong size " << v.size() << " instead of " << size());
    fit(result, size());

    const Size last = size() - 1;
    // Keeps v[i − 1] from before it was overwritten, in case `result` is `v`. With 2 on the
    // diagonal and 1 beside it, {1, 2, 3} gives {4, 8, 8}.
    Real previous = v[0];
    result[0] = v[0] * diagonal_[0] + upperDiagonal_[0] * v[1];
    for (Size i = 1; i < last; ++i) {
        const Real current = v[i];
        result[i] = current * diagonal_[i] + (upperDiagonal_[i] * v[i + 1] + lowerDiagonal_[i - 1] * previous);
        previous = current;
    }
    result[last] = v[last] * diagonal_[last] + lowerDiagonal_[last - 1] * previous;
}

void TridiagonalOperator::solveFor(const Array& rhs, Array& result) const {
    requireInitialized(*this);
    ZT_REQUIRE(rhs.size() == size(), "rhs vector of size " << rhs.size() << " instead of " << size());
    Real pivot = diagonal_[0];
    // Tested before `result` is touched; a later pivot that vanishes leaves `result` partly
    // overwritten.
    ZT_REQUIRE(!close(pivot, 0.0), "diagonal's first element (" << pivot << ") cannot be close to zero");
    fit(result, size());

    Real x = result[0] = rhs[0] / pivot;
    for (Size j = 1; j < size(); ++j) {
        // Slot j holds the eliminated upper coefficient of row j − 1, hence the j + 1 in the back
        // substitution. For lower {1}, diagonal {2, 2}, upper {1} and rhs {4, 5}, the ratio is
        // 0.5, the second pivot 1.5 and the forward values {2, 2}; substituting back gives {1, 2}.
        const Real ratio = scratch_[j] = upperDiagonal_[j - 1] / pivot;
        pivot = diagonal_[j] - lowerDiagonal_[j - 1] * ratio;
        ZT_REQUIRE(!close(pivot, 0.0), "division by zero");
        x = result[j] = (rhs[j] - lowerDiagonal_[j - 1] * x) / pivot;
    }
    // The test comes before the decrement, so the unsigned index runs from size − 2 to 0 without
    // wrapping. The last row is already solved, and `x` enters with its value.
    for (Size j = size() - 1; j-- > 0;)
        x = result[j] -= scratch_[j + 1] * x;
}

TridiagonalOperator operator*(Real factor, const TridiagonalOperator& L) {
    return {factor * L.lowerDiagonal(), factor * L.diagonal(), factor * L.upperDiagonal()};
}

TridiagonalOperator operator+(const TridiagonalOperator& a, const TridiagonalOperator& b) {
    return {a.lowerDiagonal() + b.lowerDiagonal(), a.diagonal() + b.diagonal(), a.upperDiagonal() + b.upperDiagonal()};
}

TridiagonalOperator operator-(const TridiagonalOperator& a, const TridiagonalOperator& b) {
    return {a.lowerDiagonal() - b.lowerDiagonal(), a.diagonal() - b.diagonal(), a.upperDiagonal() - b.upperDiagonal()};
}

} // namespace Zantor
