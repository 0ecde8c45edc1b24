/*
 * Lets an optimiser work on the free parameters alone while the cost function sees the full set.
 * The free indices are fixed at construction, and each mapping writes the free values into the one
 * stored full array, where the fixed values stay as they were given.
 */
#include "zt/math/optimization/projection.hpp"

#include "zt/errors.hpp"

namespace Zantor {

Projection::Projection(Array parameterValues, const std::vector<bool>& fixParameters)
    : actualParameters_(std::move(parameterValues)) {
    ZT_REQUIRE(fixParameters.empty() || fixParameters.size() == actualParameters_.size(),
               "fixedParameters_.size()!=parametersFreedoms_.size()");
    // An empty `fixParameters` leaves everything free. With (false, true, false) the free indices
    // are 0 and 2, so `project` turns (7, 8, 9) into (7, 9).
    for (Size i = 0; i < actualParameters_.size(); ++i)
        if (fixParameters.empty() || !fixParameters[i])
            freeIndices_.push_back(i);
    ZT_REQUIRE(!freeIndices_.empty(), "numberOfFreeParameters==0");
}

Array Projection::project(const Array& parameters) const {
    ZT_REQUIRE(parameters.size() == actualParameters_.size(), "parameters.size()!=parametersFreedoms_.size()");
    Array projected(freeIndices_.size());
    for (Size i = 0; i < projected.size(); ++i)
        projected[i] = parameters[freeIndices_[i]];
    return projected;
}

// Returns a copy, which later mappings don't change, but the stored free values are overwritten
// all the same.
Array Projection::include(const Array& projectedParameters) const {
    ZT_REQUIRE(projectedParameters.size() == freeIndices_.size(), "projectedParameters.size()!=numberOfFreeParameters");
    return mapFreeParameters(projectedParameters);
}

// The reference is to the stored array, so the next mapping changes what it shows. Threads must
// not share one object, even though the method is const.
const Array& Projection::mapFreeParameters(const Array& parameterValues) const {
    ZT_REQUIRE(parameterValues.size() == freeIndices_.size(), "parameterValues.size()!=numberOfFreeParameters");
    for (Size i = 0; i < parameterValues.size(); ++i)
        actualParameters_[freeIndices_[i]] = parameterValues[i];
    return actualParameters_;
}

ProjectedCostFunction::ProjectedCostFunction(const CostFunction& costFunction, Array parameterValues,
                                             const std::vector<bool>& fixParameters)
    : Projection(std::move(parameterValues), fixParameters), costFunction_(costFunction) {}

Real ProjectedCostFunction::value(const Array& freeParameters) const {
    return costFunction_.value(mapFreeParameters(freeParameters));
}

Array ProjectedCostFunction::values(const Array& freeParameters) const {
    return costFunction_.values(mapFreeParameters(freeParameters));
}

} // namespace Zantor
