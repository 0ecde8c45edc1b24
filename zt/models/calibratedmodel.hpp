#pragma once

#include "zt/math/optimization/endcriteria.hpp"
#include "zt/models/parameter.hpp"
#include "zt/patterns/observable.hpp"

#include <vector>

namespace Zantor {

class OptimizationMethod;

/// A market instrument that a model is calibrated to.
class CalibrationHelper {
public:
    virtual ~CalibrationHelper() = default;
    /// With the model's current parameters; 0 when the model reprices the instrument.
    virtual Real error() const = 0;
};

/// A model whose numbers are parameters that an optimiser can fit. It notifies its observers whenever they change.
class CalibratedModel : public virtual Observer, public virtual Observable {
public:
    // The constraint refers to the model's own parameters.
    CalibratedModel(const CalibratedModel&) = delete;
    CalibratedModel& operator=(const CalibratedModel&) = delete;

    /// Minimises √Σ weightᵢ·errorᵢ² over the values of `params`, within the parameters' own constraints and the
    /// additional one. Without weights all are 1; a true flag keeps its value fixed. The model ends on the optimiser's
    /// final point however that stopped; a calibration that fails gives the model back the parameters it began with.
    virtual void calibrate(const std::vector<boost::shared_ptr<CalibrationHelper>>& instruments,
                           OptimizationMethod& method, const EndCriteria& endCriteria,
                           const Constraint& additionalConstraint = NoConstraint(), std::vector<Real> weights = {},
                           const std::vector<bool>& fixParameters = {});

    /// How the last calibration ended.
    EndCriteria::Type endCriteria() const { return endCriteria_; }
    /// The parameters' own constraints, on an array laid out like `params`. Good while the model lives.
    const Constraint& constraint() const { return constraint_; }

    /// The numbers of all parameters, one after another.
    Array params() const;
    /// Checks the count but no constraint.
    virtual void setParams(const Array& params);

    void update() override;

protected:
    explicit CalibratedModel(Size parameterCount);

    /// Recomputes what follows from the parameters and the observed objects, after each change of them.
    virtual void rebuildDerived() {}

    std::vector<Parameter> arguments_;

private:
    Constraint constraint_;
    EndCriteria::Type endCriteria_ = EndCriteria::None;
};

} // namespace Zantor
