#pragma once

#include "zt/math/matrix.hpp"
#include "zt/types.hpp"

#include <vector>

namespace Zantor {

class EvolutionDescription;

/// How a set of rates moves over the steps of an evolution, given by a pseudo-square-root of each step's covariance.
/// A model never changes once built, and the references it returns last as long as it does.
class MarketModel {
public:
    virtual ~MarketModel() = default;

    virtual const std::vector<Rate>& initialRates() const = 0;
    /// The shift added to each rate of a displaced log-normal model.
    virtual const std::vector<Spread>& displacements() const = 0;
    virtual const EvolutionDescription& evolution() const = 0;
    virtual Size numberOfRates() const = 0;
    virtual Size numberOfFactors() const = 0;
    virtual Size numberOfSteps() const = 0;
    /// A, rates × factors, such that AAᵀ is the covariance over the step.
    virtual const Matrix& pseudoRoot(Size step) const = 0;

    const Matrix& covariance(Size step) const;
    /// The sum of the covariances of steps 0 to `endIndex`, both included.
    const Matrix& totalCovariance(Size endIndex) const;
    /// The annualised volatility of one rate over each step.
    std::vector<Volatility> timeDependentVolatility(Size rate) const;

private:
    mutable std::vector<Matrix> covariance_;
    mutable std::vector<Matrix> totalCovariance_;
};

} // namespace Zantor
