/*
 * Turns weighted fit errors into residuals and minimises them over the variables that are not
 * fixed. `minimize` stacks adapters: the fit's callbacks become a cost function, a projection
 * hides the fixed variables, and the method sees a problem in the free ones alone.
 */
#include "zt/math/optimization/weightedfit.hpp"

#include "zt/errors.hpp"
#include "zt/math/optimization/problem.hpp"
#include "zt/math/optimization/projection.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Zantor {

namespace {

// Lets an optimisation method call the fit's two callbacks. It keeps a reference, so the fit must
// outlive it.
class LeastSquaresCost final : public CostFunction {
public:
    explicit LeastSquaresCost(const LeastSquaresFit& fit) : fit_(fit) {}

    Array values(const Array& x) const override { return fit_.residuals(x); }
    Real value(const Array& x) const override {
        const Array residuals = values(x);
        return fit_.cost(DotProduct(residuals, residuals));
    }

private:
    const LeastSquaresFit& fit_;
};

} // namespace

FitWeights::FitWeights(Size count) : FitWeights(std::vector<Real>(count, 1.0)) {}

FitWeights::FitWeights(std::vector<Real> proportions) : weights_(std::move(proportions)) {
    const Real sum = std::accumulate(weights_.begin(), weights_.end(), 0.0);
    // No weights at all are accepted, and the division below then has nothing to do. Proportions 1
    // and 3 become 0.25 and 0.75.
    ZT_REQUIRE(weights_.empty() || sum > 0.0, "the weights of the fit must have a positive sum, not " << sum);
    for (Real& weight : weights_)
        weight /= sum;
}

Array FitWeights::residuals(Array errors) const {
    // The root is there because the residuals get squared later, which restores the weight itself.
    // There must be a weight for each error.
    for (Size i = 0; i < errors.size(); ++i)
        errors[i] *= std::sqrt(weights_[i]);
    return errors;
}

Real FitWeights::rmsError(const Array& errors) const {
    if (errors.empty())
        return 0.0;
    ZT_REQUIRE(errors.size() > 1, "root-mean-square error not available: at least 2 points required, 1 provided");
    const Array weighted = residuals(errors);
    const auto count = static_cast<Real>(errors.size());
    // Errors 1 and −1 with equal weights give √(2 · 1 / 1) ≈ 1.41.
    return std::sqrt(count * DotProduct(weighted, weighted) / (count - 1.0));
}

Real largestError(const Array& errors) {
    Real largest = -maxReal;
    for (const Real error : errors) {
        // `std::max` would drop a NaN here, since comparisons with it are false, and so hide a
        // failed point.
        if (std::isnan(error))
            return error;
        largest = std::max(largest, std::abs(error));
    }
    return largest;
}

EndCriteria::Type LeastSquaresFit::minimize(Array& variables, OptimizationMethod& method,
                                            const EndCriteria& endCriteria) const {
    const LeastSquaresCost fullCost(*this);
    const ProjectedCostFunction freeCost(fullCost, variables, isFixed);
    Problem problem(freeCost, NoConstraint(), freeCost.project(variables));
    const EndCriteria::Type outcome = method.minimize(problem, endCriteria);
    // Written only after the method has returned, so an exception leaves the caller's values
    // alone. With (2, 5, 7) and the second fixed, a result of (3, 8) becomes (3, 5, 8).
    variables = freeCost.include(problem.currentValue());
    return outcome;
}

} // namespace Zantor
