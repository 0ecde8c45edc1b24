#pragma once

#include "zt/math/array.hpp"
#include "zt/math/optimization/endcriteria.hpp"

#include <functional>

/// What the weighted least-squares fits of a parametric shape to market quotes have in common.
namespace Zantor {

class OptimizationMethod;

/// One parameter of a fit: where the search starts, or the value that it keeps.
struct FitParameter {
    /// A null value stands for the default, which is never fixed.
    FitParameter orDefault(Real defaultValue) const { return value == nullReal ? FitParameter{defaultValue} : *this; }

    Real value = nullReal;
    bool isFixed = false;
};

/// The weights of a fit's points, which sum to 1. An error is model minus market, one for each point.
class FitWeights {
public:
    /// Equal weights.
    explicit FitWeights(Size count);
    /// Weights in the given proportions, which must have a positive sum.
    explicit FitWeights(std::vector<Real> proportions);

    const std::vector<Real>& values() const { return weights_; }

    /// √wᵢ·eᵢ.
    Array residuals(Array errors) const;
    /// √(n/(n − 1) · Σ wᵢ·eᵢ²). Fails for a single point.
    Real rmsError(const Array& errors) const;

private:
    std::vector<Real> weights_;
};

/// max |eᵢ|; −`maxReal` when there is none.
Real largestError(const Array& errors);

/// A least-squares problem in unconstrained variables, of which some may be held.
struct LeastSquaresFit {
    /// Moves the variables that are not fixed, from their given values, and returns why the method stopped.
    /// A failure leaves them as they were.
    EndCriteria::Type minimize(Array& variables, OptimizationMethod& method, const EndCriteria& endCriteria) const;

    std::function<Array(const Array& variables)> residuals;
    /// What the methods that do not look at residuals minimise: an increasing function of the sum of their squares.
    std::function<Real(Real sumOfSquares)> cost;
    std::vector<bool> isFixed;
};

} // namespace Zantor
