#pragma once

#include "zt/math/array.hpp"

namespace Zantor {

/// `steps` + 1 points in geometric progression from `xMin` to `xMax`.
Array logSpacedGrid(Real xMin, Real xMax, Size steps);

/// A function sampled on an ascending grid. The centre is the middle node, or between the two middle nodes when their
/// number is even.
class SampledCurve {
public:
    template <class Function>
    SampledCurve(Array grid, const Function& f) : grid_(std::move(grid)), values_(grid_.size()) {
        for (Size i = 0; i < size(); ++i)
            values_[i] = f(grid_[i]);
    }

    Size size() const { return grid_.size(); }
    const Array& grid() const { return grid_; }
    const Array& values() const { return values_; }
    /// To be overwritten in place; the size must stay.
    Array& values() { return values_; }

    Real valueAtCenter() const;
    /// Needs 3 nodes.
    Real firstDerivativeAtCenter() const;
    /// Needs 4 nodes.
    Real secondDerivativeAtCenter() const;

private:
    Real slope(Size from, Size to) const { return (values_[to] - values_[from]) / (grid_[to] - grid_[from]); }

    Array grid_;
    Array values_;
};

} // namespace Zantor
