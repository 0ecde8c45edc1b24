/*
 * Implements dense matrix arithmetic over one row-major array, and inversion by elimination.
 * Construction from a shape goes through `elementCount`, so that an impossible size throws before
 * the array is made. Sums and products check that the shapes fit before they compute; the matrix
 * products and `inverse` then work along whole rows, which lie contiguously in memory.
 */
#include "zt/math/matrix.hpp"

#include "zt/errors.hpp"

#include <algorithm>
#include <cmath>
#include <new>

namespace Zantor {

namespace {

// Tests by division because the product itself could wrap: with 64-bit unsigned sizes, 2^32 rows
// of 2^32 columns would come out as 0 elements. Zero columns skip the division and give an empty
// array.
Size elementCount(Size rows, Size columns) {
    constexpr Size mostElements = std::numeric_limits<std::ptrdiff_t>::max() / sizeof(Real);
    if (columns != 0 && rows > mostElements / columns)
        throw std::bad_alloc();
    return rows * columns;
}

[[noreturn]] void failShapes(const Matrix& a, const Matrix& b, const char* operation) {
    ZT_FAIL("matrices with different sizes (" << a.rows() << "x" << a.columns() << ", " << b.rows() << "x"
                                              << b.columns() << ") cannot be " << operation);
}

void requireSameShape(const Matrix& a, const Matrix& b, const char* operation) {
    if (a.rows() != b.rows() || a.columns() != b.columns())
        failShapes(a, b, operation);
}

void addMultiple(std::span<Real> target, Real factor, std::span<const Real> source) {
    for (Size j = 0; j < target.size(); ++j)
        target[j] += factor * source[j];
}

/// The first row, from `k` down, with the largest magnitude in column `k`.
Size pivotRow(const Matrix& m, Size k) {
    // Column values 2, -5, 5 give the row of -5, since the strict comparison keeps the earlier of
    // equals. A NaN never compares greater, so it displaces no pivot, but one already in row `k`
    // stays.
    Size pivot = k;
    for (Size i = k + 1; i < m.rows(); ++i)
        if (std::fabs(m[i][k]) > std::fabs(m[pivot][k]))
            pivot = i;
    return pivot;
}

} // namespace

Matrix::Matrix(Size rows, Size columns, Real value)
    : data_(elementCount(rows, columns), value), rows_(rows), columns_(columns) {}

// The first row sets the width. Each row is checked against it before it is copied, so a longer
// one cannot write past the end.
Matrix::Matrix(std::initializer_list<std::initializer_list<Real>> rows)
    : Matrix(rows.size(), rows.size() == 0 ? 0 : rows.begin()->size()) {
    iterator next = begin();
    for (const auto& row : rows) {
        ZT_REQUIRE(row.size() == columns_, "the rows of a matrix must be equally long");
        next = std::ranges::copy(row, next).out;
    }
}

Matrix Matrix::identity(Size size) {
    Matrix result(size, size);
    for (Size i = 0; i < size; ++i)
        result[i][i] = 1.0;
    return result;
}

Array Matrix::column(Size j) const {
    Array result(rows_);
    for (Size i = 0; i < rows_; ++i)
        result[i] = (*this)[i][j];
    return result;
}

Array Matrix::diagonal() const {
    Array result(std::min(rows_, columns_));
    for (Size i = 0; i < result.size(); ++i)
        result[i] = (*this)[i][i];
    return result;
}

Matrix& Matrix::operator+=(const Matrix& other) {
    // Element counts alone would not tell 2x3 from 3x2, which both hold six.
    requireSameShape(other, *this, "added");
    data_ += other.data_;
    return *this;
}

Matrix& Matrix::operator-=(const Matrix& other) {
    requireSameShape(other, *this, "subtracted");
    data_ -= other.data_;
    return *this;
}

Matrix& Matrix::operator*=(Real factor) {
    data_ *= factor;
    return *this;
}

Matrix operator+(Matrix a, const Matrix& b) {
    // Checked here as well as in `+=`, so that a failure names the left operand's shape first.
    requireSameShape(a, b, "added");
    a += b;
    return a;
}

Matrix operator-(Matrix a, const Matrix& b) {
    requireSameShape(a, b, "subtracted");
    a -= b;
    return a;
}

Matrix operator*(Real factor, Matrix m) {
    m *= factor;
    return m;
}

Matrix operator*(Matrix m, Real factor) {
    m *= factor;
    return m;
}

// Aligned to a cache line, so that the inner loop, shorter than one, lies where the compiler puts it and not where
// the linker happens to: across a line it runs a third slower.
[[gnu::aligned(64)]] Matrix operator*(const Matrix& a, const Matrix& b) {
    if (a.columns() != b.rows())
        failShapes(a, b, "multiplied");
    Matrix result(a.rows(), b.columns());
    // The middle loop runs over `k`, so that the innermost moves along rows of `b` and of the
    // result rather than down a column. Each element still gathers its terms in order of `k`,
    // starting from zero.
    for (Size i = 0; i < a.rows(); ++i)
        for (Size k = 0; k < a.columns(); ++k)
            addMultiple(result.row(i), a[i][k], b.row(k));
    return result;
}

Array operator*(const Matrix& m, const Array& v) {
    ZT_REQUIRE(v.size() == m.columns(), "vectors and matrices with different sizes (" << v.size() << ", " << m.rows()
                                                                                      << "x" << m.columns()
                                                                                      << ") cannot be multiplied");
    Array result(m.rows());
    for (Size i = 0; i < m.rows(); ++i)
        result[i] = DotProduct(m.row(i), v);
    return result;
}

Matrix transpose(const Matrix& m) {
    Matrix result(m.columns(), m.rows());
    for (Size i = 0; i < m.rows(); ++i)
        for (Size j = 0; j < m.columns(); ++j)
            result[j][i] = m[i][j];
    return result;
}

Matrix timesOwnTranspose(const Matrix& m) {
    Matrix result(m.rows(), m.rows());
    // Only pairs with j <= i are computed and then mirrored, so the result is exactly symmetric;
    // three rows take six products, not nine.
    for (Size i = 0; i < m.rows(); ++i)
        for (Size j = 0; j <= i; ++j)
            result[i][j] = result[j][i] = DotProduct(m.row(i), m.row(j));
    return result;
}

Matrix outerProduct(std::span<const Real> a, std::span<const Real> b) {
    ZT_REQUIRE(!a.empty(), "null first vector");
    ZT_REQUIRE(!b.empty(), "null second vector");
    Matrix result(a.size(), b.size());
    for (Size i = 0; i < a.size(); ++i)
        for (Size j = 0; j < b.size(); ++j)
            result[i][j] = a[i] * b[j];
    return result;
}

void requireFinite(const Matrix& m) {
    for (Size i = 0; i < m.rows(); ++i)
        for (Size j = 0; j < m.columns(); ++j)
            ZT_REQUIRE(std::isfinite(m[i][j]), "the matrix has a non-finite element ("
                                                   << m[i][j] << ") in row " << i + 1 << ", column " << j + 1);
}

Matrix inverse(const Matrix& m) {
    ZT_REQUIRE(m.rows() == m.columns(), "matrix is not square");
    const Size n = m.rows();
    Matrix upper = m;
    Matrix result = Matrix::identity(n);

    // Reduces `upper` to a triangle and does the same to `result`, which starts as the identity.
    // For {{1, 2}, {4, 4}} the rows swap, the multiplier is 0.25, and `result` becomes {{0, 1},
    // {1, -0.25}}; the loop below turns that into {{-1, 0.5}, {1, -0.25}}.
    for (Size k = 0; k < n; ++k) {
        if (const Size pivot = pivotRow(upper, k); pivot != k) {
            std::ranges::swap_ranges(upper.row(k), upper.row(pivot));
            std::ranges::swap_ranges(result.row(k), result.row(pivot));
        }
        ZT_REQUIRE(upper[k][k] != 0.0, "singular matrix given");
        for (Size i = k + 1; i < n; ++i) {
            // A true division, not a product with the reciprocal, so that equal rows cancel exactly.
            const Real multiplier = upper[i][k] / upper[k][k];
            // Starts right of the pivot: the entries below the diagonal are not cleared, as no
            // later step reads them.
            addMultiple(upper.row(i).subspan(k + 1), -multiplier, upper.row(k).subspan(k + 1));
            // Takes the whole row, because row swaps can put nonzero elements of `result` in any
            // column.
            addMultiple(result.row(i), -multiplier, result.row(k));
        }
    }

    // Goes from the last row up, since a row must be final before its multiples are taken from
    // those above. The test precedes the decrement, so row 0 is included and an empty matrix skips
    // the loop.
    for (Size k = n; k-- > 0;) {
        for (Real& element : result.row(k))
            element /= upper[k][k];
        for (Size i = 0; i < k; ++i)
            addMultiple(result.row(i), -upper[i][k], result.row(k));
    }
    return result;
}

} // namespace Zantor
