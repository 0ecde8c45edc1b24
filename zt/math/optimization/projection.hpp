#pragma once

#include "zt/math/optimization/costfunction.hpp"

namespace Zantor {

/// Maps between all the parameters of a model and those that a calibration may move.
class Projection {
public:
    /// The parameters flagged in `fixParameters` keep their given values; no flags means that none is fixed.
    /// At least one must be free.
    explicit Projection(Array parameterValues, const std::vector<bool>& fixParameters = {});

    /// The free ones among all the parameters.
    Array project(const Array& parameters) const;
    /// All the parameters, from the free ones.
    Array include(const Array& projectedParameters) const;

protected:
    /// Like `include`, into a buffer that the next call overwrites.
    const Array& mapFreeParameters(const Array& parameterValues) const;

private:
    mutable Array actualParameters_;
    std::vector<Size> freeIndices_;
};

/// A cost function of the free parameters alone. It refers to the full one, which must outlive it.
class ProjectedCostFunction : public CostFunction, public Projection {
public:
    ProjectedCostFunction(const CostFunction& costFunction, Array parameterValues,
                          const std::vector<bool>& fixParameters);

    Real value(const Array& freeParameters) const override;
    Array values(const Array& freeParameters) const override;

private:
    const CostFunction& costFunction_;
};

} // namespace Zantor
