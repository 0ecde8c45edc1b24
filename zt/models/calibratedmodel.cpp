/*
 * Fits a model's parameters by giving an optimiser a least-squares cost over the free values
 * alone. Each trial widens the free values to the full array and writes it into the model, which
 * rebuilds what it derives and notifies its observers; only then are the instruments asked for
 * their errors. The model itself is thus the working state of the search, and has to be set once
 * more when the search ends or fails. Cutting and joining one flat array by parameter sizes
 * connects the optimiser, the constraints and the model.
 */
#include "zt/models/calibratedmodel.hpp"

#include "zt/errors.hpp"
#include "zt/math/optimization/problem.hpp"
#include "zt/math/optimization/projection.hpp"
#include "zt/models/constraints.hpp"

#include <cmath>
#include <span>

namespace Zantor {

namespace {

/// Cuts an array of all the numbers into one array for each parameter.
std::vector<Array> slices(const std::vector<Parameter>& parameters, std::span<const Real> values) {
    std::vector<Array> result;
    // Each parameter takes its numbers from the front of what is left, so sizes 2 and 1 cut {5, 6,
    // 7} into {5, 6} and {7}. Together with the check after the loop this demands an exact total
    // length.
    for (const Parameter& parameter : parameters) {
        ZT_REQUIRE(values.size() >= parameter.size(), "parameter array too small");
        result.emplace_back(values.first(parameter.size()));
        values = values.subspan(parameter.size());
    }
    ZT_REQUIRE(values.empty(), "parameter array too big!");
    return result;
}

/// Joins `piece(0)` to `piece(count − 1)`.
template <class Piece>
Array concatenate(Size count, Piece piece) {
    std::vector<Real> values;
    for (Size i = 0; i < count; ++i) {
        const Array next = piece(i);
        values.insert(values.end(), next.begin(), next.end());
    }
    return Array(values);
}

/// Each parameter's constraint on its own slice.
class PrivateConstraint : public Constraint::Impl {
public:
    // Keeps a reference, so the vector must outlive the constraint, and parameters replaced in it
    // later are the ones tested.
    explicit PrivateConstraint(const std::vector<Parameter>& parameters) : parameters_(parameters) {}

    bool test(const Array& params) const override {
        const std::vector<Array> parts = slices(parameters_, params);
        for (Size i = 0; i < parts.size(); ++i)
            if (!parameters_[i].constraint().test(parts[i]))
                return false;
        return true;
    }
    Array upperBound(const Array& params) const override { return bounds(params, &Constraint::upperBound); }
    Array lowerBound(const Array& params) const override { return bounds(params, &Constraint::lowerBound); }

private:
    // The member pointer selects the upper or the lower bound, so both share the slicing and come
    // back in the layout of `params`.
    Array bounds(const Array& params, Array (Constraint::*bound)(const Array&) const) const {
        const std::vector<Array> parts = slices(parameters_, params);
        return concatenate(parts.size(), [&](Size i) { return (parameters_[i].constraint().*bound)(parts[i]); });
    }

    const std::vector<Parameter>& parameters_;
};

/// The weighted errors as a function of the free values. Evaluating it sets the model's parameters.
class CalibrationFunction : public CostFunction {
public:
    // Everything is held by reference and must live until the minimisation is over.
    CalibrationFunction(CalibratedModel& model, const std::vector<boost::shared_ptr<CalibrationHelper>>& instruments,
                        const std::vector<Real>& weights, const Projection& projection)
        : model_(model), instruments_(instruments), weights_(weights), projection_(projection) {}

    Real value(const Array& x) const override {
        const Array errors = values(x);
        return std::sqrt(DotProduct(errors, errors));
    }

    Array values(const Array& x) const override {
        // This must come before the errors are read, because they depend on the model's current
        // parameters.
        model_.setParams(projection_.include(x));
        Array errors(instruments_.size());
        // The weight enters as its root because the errors are squared later: weight 4 and error
        // 0.5 give 1, whose square is 4 · 0.25. Weights must therefore not be negative.
        for (Size i = 0; i < errors.size(); ++i)
            errors[i] = instruments_[i]->error() * std::sqrt(weights_[i]);
        return errors;
    }

    Real finiteDifferenceEpsilon() const override { return 1.0e-6; }

private:
    CalibratedModel& model_;
    const std::vector<boost::shared_ptr<CalibrationHelper>>& instruments_;
    const std::vector<Real>& weights_;
    const Projection& projection_;
};

} // namespace

// `arguments_` is declared before `constraint_`, so it already exists when the constraint takes a
// reference to it.
CalibratedModel::CalibratedModel(Size parameterCount)
    : arguments_(parameterCount), constraint_(boost::make_shared<PrivateConstraint>(arguments_)) {}

void CalibratedModel::calibrate(const std::vector<boost::shared_ptr<CalibrationHelper>>& instruments,
                                OptimizationMethod& method, const EndCriteria& endCriteria,
                                const Constraint& additionalConstraint, std::vector<Real> weights,
                                const std::vector<bool>& fixParameters) {
    ZT_REQUIRE(weights.empty() || weights.size() == instruments.size(),
               "mismatch between number of instruments and weights");
    // After the check above this either fills an empty list with ones or changes nothing.
    weights.resize(instruments.size(), 1.0);

    // Serves both as the source of the fixed values and as the point to return to on failure.
    const Array start = params();
    const Projection projection(start, fixParameters);
    const CalibrationFunction cost(*this, instruments, weights, projection);
    const ProjectedConstraint constraint(
        additionalConstraint.empty() ? constraint_ : CompositeConstraint(constraint_, additionalConstraint),
        projection);
    Problem problem(cost, constraint, projection.project(start));
    // Each trial sets the parameters, which the model's users price with.
    try {
        const EndCriteria::Type ending = method.minimize(problem, endCriteria);
        // The optimiser's last trial need not be its final point, so the model may still hold
        // other parameters here.
        setParams(projection.include(problem.currentValue()));
        // Recorded last, so a calibration that fails leaves the previous ending in place.
        endCriteria_ = ending;
    } catch (...) {
        // The calibration's own failure is the one to report.
        try {
            setParams(start);
        } catch (...) {
        }
        throw;
    }
}

Array CalibratedModel::params() const {
    return concatenate(arguments_.size(), [this](Size i) { return arguments_[i].params(); });
}

void CalibratedModel::setParams(const Array& params) {
    // The length is checked here, before the first write, so an array of the wrong size leaves the
    // parameters untouched.
    const std::vector<Array> parts = slices(arguments_, params);
    for (Size i = 0; i < parts.size(); ++i)
        for (Size j = 0; j < parts[i].size(); ++j)
            arguments_[i].setParam(j, parts[i][j]);
    update();
}

void CalibratedModel::update() {
    // Derived values come first, since an observer may read them as soon as it is notified.
    rebuildDerived();
    notifyObservers();
}

} // namespace Zantor
