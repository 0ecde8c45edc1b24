#pragma once

#include "zt/types.hpp"

#include <cmath>

namespace Zantor {

/// The polynomial a·x² + b·x + c.
class Quadratic {
public:
    Quadratic(Real a, Real b, Real c) : a_(a), b_(b), c_(c) {}

    Real operator()(Real x) const { return (a_ * x + b_) * x + c_; }
    Real turningPoint() const { return -(b_ / (2.0 * a_)); }
    Real extremeValue() const { return (*this)(turningPoint()); }

    /// Sets `x` to the root with −√D and `y` to that with +√D. Without real roots, sets both to the turning point and
    /// returns false.
    bool realRoots(Real& x, Real& y) const {
        const Real discriminant = b_ * b_ - 4.0 * a_ * c_;
        if (discriminant < 0.0) {
            x = y = turningPoint();
            return false;
        }
        const Real root = std::sqrt(discriminant);
        x = (-b_ - root) / (2.0 * a_);
        y = (root - b_) / (2.0 * a_);
        return true;
    }

private:
    Real a_, b_, c_;
};

} // namespace Zantor
