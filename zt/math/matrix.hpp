#pragma once

#include "zt/math/array.hpp"

#include <utility>

namespace Zantor {

/// A dense matrix of reals, stored row after row. Operations on two matrices fail unless their shapes fit.
class Matrix {
public:
    using value_type = Real;
    using iterator = Real*;
    using const_iterator = const Real*;

    Matrix() = default;
    Matrix(Size rows, Size columns, Real value = 0.0);
    /// From its rows, which must be equally long: `Matrix{{1, 2}, {3, 4}}`.
    Matrix(std::initializer_list<std::initializer_list<Real>> rows);
    static Matrix identity(Size size);

    Matrix(const Matrix&) = default;
    Matrix& operator=(const Matrix&) = default;
    Matrix(Matrix&& other) noexcept { swap(other); }
    Matrix& operator=(Matrix&& other) noexcept {
        swap(other);
        return *this;
    }

    Size rows() const { return rows_; }
    Size columns() const { return columns_; }
    bool empty() const { return data_.empty(); }

    /// The start of row `i`, so that `m[i][j]` is an element. Unchecked, like `row` and `column`.
    Real* operator[](Size i) { return begin() + i * columns_; }
    const Real* operator[](Size i) const { return begin() + i * columns_; }
    std::span<Real> row(Size i) { return {(*this)[i], columns_}; }
    std::span<const Real> row(Size i) const { return {(*this)[i], columns_}; }
    /// A copy of column `j`.
    Array column(Size j) const;
    /// A copy of the elements `m[i][i]`.
    Array diagonal() const;

    /// All elements, row after row.
    iterator begin() { return data_.begin(); }
    iterator end() { return data_.end(); }
    const_iterator begin() const { return data_.begin(); }
    const_iterator end() const { return data_.end(); }

    Matrix& operator+=(const Matrix& other);
    Matrix& operator-=(const Matrix& other);
    Matrix& operator*=(Real factor);

    void swap(Matrix& other) noexcept {
        data_.swap(other.data_);
        std::swap(rows_, other.rows_);
        std::swap(columns_, other.columns_);
    }

    friend bool operator==(const Matrix&, const Matrix&) = default;

private:
    Array data_;
    Size rows_ = 0;
    Size columns_ = 0;
};

Matrix operator+(Matrix a, const Matrix& b);
Matrix operator-(Matrix a, const Matrix& b);
Matrix operator*(Real factor, Matrix m);
Matrix operator*(Matrix m, Real factor);
/// Every inner product is summed in index order.
Matrix operator*(const Matrix& a, const Matrix& b);
Array operator*(const Matrix& m, const Array& v);

Matrix transpose(const Matrix& m);

/// m·mᵀ: the same numbers as `m * transpose(m)` for half the work.
Matrix timesOwnTranspose(const Matrix& m);

/// The matrix of the products a[i]·b[j]. Fails when either vector is empty.
Matrix outerProduct(std::span<const Real> a, std::span<const Real> b);

/// By LU factorisation with partial pivoting. Only a pivot that is exactly zero counts as singular.
Matrix inverse(const Matrix& m);

/// Fails unless every element is finite, naming the first that is not by its value, row and column (from 1).
void requireFinite(const Matrix& m);

} // namespace Zantor
