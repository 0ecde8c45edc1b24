/*
 * Supplies default derivatives by central differences, at two evaluations for each variable.
 */
#include "zt/math/optimization/costfunction.hpp"

namespace Zantor {

void CostFunction::gradient(Array& grad, const Array& x) const {
    const Real step = finiteDifferenceEpsilon();
    Array shifted = x;
    for (Size i = 0; i < x.size(); ++i) {
        shifted[i] += step;
        const Real above = value(shifted);
        shifted[i] -= 2.0 * step;
        const Real below = value(shifted);
        grad.at(i) = (above - below) * 0.5 / step;
        // Copied back rather than stepped back, so that rounding does not leak into the next
        // partial derivative.
        shifted[i] = x[i];
    }
}

Real CostFunction::valueAndGradient(Array& grad, const Array& x) const {
    gradient(grad, x);
    return value(x);
}

} // namespace Zantor
