/*
 * Does the checked access and the elementwise arithmetic of arrays. The binary operators work on
 * their own copy of an operand through the compound assignments, which hold the size checks.
 */
#include "zt/math/array.hpp"

#include "zt/errors.hpp"

#include <numeric>

namespace Zantor {

namespace {

void requireIndex(Size i, Size size) {
    ZT_REQUIRE(i < size, "index (" << i << ") must be less than " << size << ": array access out of range");
}

void requireSameSize(Size left, Size right, const char* operation) {
    ZT_REQUIRE(left == right, "arrays with different sizes (" << left << ", " << right << ") cannot be " << operation);
}

} // namespace

Real& Array::at(Size i) {
    requireIndex(i, size());
    return data_[i];
}

const Real& Array::at(Size i) const {
    requireIndex(i, size());
    return data_[i];
}

Array& Array::operator+=(const Array& other) {
    // Checked before the first write, so a mismatch leaves this array unchanged; `other[i]` below
    // is unchecked and relies on it.
    requireSameSize(size(), other.size(), "added");
    for (Size i = 0; i < size(); ++i)
        data_[i] += other[i];
    return *this;
}

Array& Array::operator-=(const Array& other) {
    requireSameSize(size(), other.size(), "subtracted");
    for (Size i = 0; i < size(); ++i)
        data_[i] -= other[i];
    return *this;
}

Array& Array::operator*=(Real factor) {
    for (Real& element : data_)
        element *= factor;
    return *this;
}

// `a` is taken by value: the caller's array stays as it was, and a temporary's storage is reused
// along a chain of sums.
Array operator+(Array a, const Array& b) {
    a += b;
    return a;
}

Array operator-(Array a, const Array& b) {
    a -= b;
    return a;
}

Array operator-(Array a) {
    for (Real& element : a)
        element = -element;
    return a;
}

Array operator*(Real factor, Array a) {
    a *= factor;
    return a;
}

Array operator*(Array a, Real factor) {
    a *= factor;
    return a;
}

Real DotProduct(std::span<const Real> a, std::span<const Real> b) {
    // `std::inner_product` takes no end for its second range and would read past a shorter `b`.
    requireSameSize(a.size(), b.size(), "multiplied");
    // The start value 0.0 makes the sum a floating-point one, and is the result for two empty
    // ranges.
    return std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
}

} // namespace Zantor
