#pragma once

#include "zt/types.hpp"

#include <initializer_list>
#include <span>
#include <vector>

namespace Zantor {

/// A vector of reals with arithmetic. It is a contiguous range, so it converts to `std::span`.
/// Operations on two arrays fail unless their sizes agree.
class Array {
public:
    using value_type = Real;
    using iterator = Real*;
    using const_iterator = const Real*;

    Array() = default;
    explicit Array(Size size, Real value = 0.0) : data_(size, value) {}
    explicit Array(std::span<const Real> values) : data_(values.begin(), values.end()) {}
    Array(std::initializer_list<Real> values) : data_(values) {}

    Size size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }

    /// Unchecked.
    Real& operator[](Size i) { return data_[i]; }
    const Real& operator[](Size i) const { return data_[i]; }
    /// Fails when `i` is out of range.
    Real& at(Size i);
    const Real& at(Size i) const;
    Real& front() { return data_.front(); }
    const Real& front() const { return data_.front(); }
    Real& back() { return data_.back(); }
    const Real& back() const { return data_.back(); }

    Real* data() { return data_.data(); }
    const Real* data() const { return data_.data(); }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }

    Array& operator+=(const Array& other);
    Array& operator-=(const Array& other);
    Array& operator*=(Real factor);

    void swap(Array& other) noexcept { data_.swap(other.data_); }

    friend bool operator==(const Array&, const Array&) = default;

private:
    std::vector<Real> data_;
};

Array operator+(Array a, const Array& b);
Array operator-(Array a, const Array& b);
Array operator-(Array a);
Array operator*(Real factor, Array a);
Array operator*(Array a, Real factor);

/// Σ a[i]·b[i], summed in index order. Fails unless the sizes agree.
Real DotProduct(std::span<const Real> a, std::span<const Real> b);

} // namespace Zantor
