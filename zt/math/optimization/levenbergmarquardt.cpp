/*
 * Minimises a sum of squared residuals by the Levenberg–Marquardt method with a scaled trust
 * region. `minimize` evaluates the start, runs a `TrustRegionSearch` from it and translates the
 * search's result into an `EndCriteria` type. Each outer pass of the search builds a linear model
 * from forward differences; the inner loop tries steps from that model, adapting the radius after
 * each, until one is accepted or a stopping test ends the search. Radius, damping and scale carry
 * over from one model to the next. The point found is written to the problem only after the
 * failure checks.
 */
#include "zt/math/optimization/levenbergmarquardt.hpp"

#include "zt/errors.hpp"
#include "zt/math/optimization/linearleastsquares.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

namespace {

using namespace MINPACK;
using enum LevenbergMarquardt::Info;

struct Tolerances {
    Real difference; ///< The square of the relative step of the Jacobian's differences.
    Real reduction;
    Real step;
    Real cosine;
    // Evaluations for the Jacobian count as well. The limit is tested only after a trial step, so
    // the total can exceed it.
    Size evaluations;
};

/// What a trial step achieved, relative to the sum of squares before it.
struct Reduction {
    Real actual;
    Real predicted;
    Real slope;    ///< The model's directional derivative along the step.
    bool exploded; ///< The norm of the residuals grew tenfold.

    // Where nothing was predicted the ratio is 0, which rejects the step and shrinks the radius.
    Real ratio() const { return predicted == 0.0 ? 0.0 : actual / predicted; }
    bool accepted() const { return ratio() >= 1.0e-4; }
    // The bound on the ratio keeps a step that did far better than predicted from passing as
    // convergence: 5e-10 gained on 1e-10 predicted is a ratio of 5.
    bool below(Real tolerance) const {
        return std::fabs(actual) <= tolerance && predicted <= tolerance && ratio() <= 2.0;
    }
};

/// One minimisation.
class TrustRegionSearch {
public:
    // `evaluate` uses the problem, the start residuals and the counter, so these must be declared
    // before `residuals_`.
    TrustRegionSearch(Problem& problem, Array startResiduals, const Tolerances& tolerances)
        : problem_(problem), tolerances_(tolerances), startResiduals_(std::move(startResiduals)),
          x_(problem.currentValue()), residuals_(evaluate(x_)), norm_(euclideanNorm(residuals_)) {}

    LevenbergMarquardt::Info run() {
        for (;;) {
            const LinearLeastSquares model(jacobianColumns(), residuals_);
            rescale(model.columnNorms());
            const Real cosine = model.largestCosine(norm_);
            // At a minimum the residuals are orthogonal to every column of the Jacobian, so a
            // small enough cosine means that no direction helps to first order.
            if (cosine <= tolerances_.cosine)
                return OrthogonalResiduals;

            // A rejected step leaves x where it was, so the model still holds and the evaluations
            // for a new Jacobian are saved.
            for (bool accepted = false; !accepted;) {
                const Reduction reduction = tryStep(model);
                // Tested before acceptance is looked at; an accepted step has been stored by
                // `tryStep` already, so ending here does not lose it.
                if (const auto info = stoppingTest(reduction, cosine); info != NotEnded)
                    return info;
                accepted = reduction.accepted();
            }
        }
    }

    const Array& point() const { return x_; }
    Size evaluations() const { return evaluations_; }

private:
    Array evaluate(const Array& x) {
        ++evaluations_;
        if (!problem_.constraint().test(x))
            return startResiduals_;
        Array residuals = problem_.values(x);
        // The Jacobian's matrix is sized once and filled by index, so the count must hold.
        ZT_REQUIRE(residuals.size() == startResiduals_.size(),
                   "the number of residuals changed from " << startResiduals_.size() << " to " << residuals.size());
        return residuals;
    }

    Matrix jacobianColumns() {
        const Real relativeStep = std::sqrt(std::max(tolerances_.difference, machinePrecision));
        // Stored transposed: row j of the matrix is the Jacobian's column for variable j.
        Matrix columns(x_.size(), residuals_.size());
        Array shifted = x_;
        for (Size j = 0; j < x_.size(); ++j) {
            const Real scaledStep = relativeStep * std::fabs(x_[j]);
            // A variable at 0 has no size to scale by and takes the relative step as it is. With a
            // `difference` of 1e-8, provided that exceeds the machine precision, the step is 0.005
            // at x = 50 and 1e-4 at x = 0.
            const Real step = scaledStep == 0.0 ? relativeStep : scaledStep;
            shifted[j] = x_[j] + step;
            const Array moved = evaluate(shifted);
            shifted[j] = x_[j];
            for (Size i = 0; i < moved.size(); ++i)
                columns[j][i] = (moved[i] - residuals_[i]) / step;
        }
        return columns;
    }

    /// Each variable is measured by the largest norm that its column of the Jacobian has had.
    void rescale(const Array& columnNorms) {
        if (hasMoved_) {
            for (Size j = 0; j < scale_.size(); ++j)
                scale_[j] = std::max(scale_[j], columnNorms[j]);
            return;
        }
        // Reached for the first model only, since a second one is built only after an accepted
        // step.
        scale_ = columnNorms;
        // A variable that the residuals do not respond to would otherwise have weight 0, and the
        // radius would not bound it.
        std::ranges::replace(scale_, 0.0, 1.0);
        // The first radius is the length of x itself, not the customary hundredfold.
        xNorm_ = scaledNorm(scale_, x_);
        radius_ = xNorm_ == 0.0 ? 1.0 : xNorm_;
    }

    /// Takes the model's best step if it reduces the sum of squares, and adapts the radius.
    Reduction tryStep(const LinearLeastSquares& model) {
        const Array step = model.trustRegionStep(scale_, radius_, damping_);
        const Real stepNorm = scaledNorm(scale_, step);
        // Until a step has been accepted, the radius is no more than a guess, and is cut to the
        // length of the step.
        if (!hasMoved_)
            radius_ = std::min(radius_, stepNorm);

        Array x = x_ + step;
        Array residuals = evaluate(x);
        const Real norm = euclideanNorm(residuals);

        const Real fitted = std::pow(model.imageNorm(step) / norm_, 2);
        const Real damped = std::pow(std::sqrt(damping_) * stepNorm / norm_, 2);
        // If the norm falls from 10 to 6, `actual` is 1 − 0.36 = 0.64. A norm that is NaN or
        // infinite fails the comparison, gets −1 and is rejected like a tenfold rise.
        const Reduction reduction{.actual = 0.1 * norm < norm_ ? 1.0 - std::pow(norm / norm_, 2) : -1.0,
                                  .predicted = fitted + 2.0 * damped,
                                  .slope = -(fitted + damped),
                                  .exploded = 0.1 * norm >= norm_};
        // Comes before the step is stored, and so applies to rejected steps too; `stoppingTest`
        // sees the new radius.
        adaptRadius(reduction, stepNorm);

        if (reduction.accepted()) {
            x_ = std::move(x);
            residuals_ = std::move(residuals);
            norm_ = norm;
            xNorm_ = scaledNorm(scale_, x_);
            hasMoved_ = true;
        }
        return reduction;
    }

    void adaptRadius(const Reduction& reduction, Real stepNorm) {
        if (reduction.ratio() <= 0.25) {
            // After a rise, the minimum of the parabola along the step sets the factor.
            Real factor = 0.5;
            if (reduction.actual < 0.0)
                factor = 0.5 * reduction.slope / (reduction.slope + 0.5 * reduction.actual);
            if (reduction.exploded || factor < 0.1)
                factor = 0.1;
            // Capping at ten times the step's length makes the shrinking take effect at once when
            // the radius was far larger than the step.
            radius_ = factor * std::min(radius_, stepNorm / 0.1);
            damping_ /= factor;
        } else if (damping_ == 0.0 || reduction.ratio() >= 0.75) {
            // With positive damping, a ratio between 0.25 and 0.75 changes neither radius nor
            // damping.
            radius_ = 2.0 * stepNorm;
            damping_ *= 0.5;
        }
    }

    LevenbergMarquardt::Info stoppingTest(const Reduction& reduction, Real cosine) const {
        // The radius and `xNorm_` are in the same scaled units, so the comparison is relative to
        // the size of x.
        const bool smallStep = radius_ <= tolerances_.step * xNorm_;
        if (reduction.below(tolerances_.reduction))
            return smallStep ? SmallReductionAndStep : SmallReduction;
        if (smallStep)
            return SmallStep;
        // The tests from here on matter when a tolerance is set below machine precision, such as
        // 0: they end a search that rounding keeps from improving. They must follow the requested
        // tolerances, which would otherwise be reported as too small.
        if (cosine <= machinePrecision)
            return GtolTooSmall;
        if (radius_ <= machinePrecision * xNorm_)
            return XtolTooSmall;
        if (reduction.below(machinePrecision))
            return FtolTooSmall;
        return evaluations_ >= tolerances_.evaluations ? TooManyEvaluations : NotEnded;
    }

    Problem& problem_;
    const Tolerances tolerances_;
    const Array startResiduals_;
    Size evaluations_ = 0;
    Array x_;
    Array residuals_;
    Real norm_; ///< Of the residuals.
    Array scale_;
    Real xNorm_ = 0.0; ///< Scaled, like the radius.
    Real radius_ = 0.0;
    // Rescaling leaves the initial 0 at 0, so a positive value can only come from
    // `trustRegionStep`.
    Real damping_ = 0.0;
    bool hasMoved_ = false;
};

} // namespace

LevenbergMarquardt::LevenbergMarquardt(Real epsfcn, Real xtol, Real gtol) : epsfcn_(epsfcn), xtol_(xtol), gtol_(gtol) {
    requireTolerance("epsfcn", epsfcn);
    requireTolerance("xtol", xtol);
    requireTolerance("gtol", gtol);
}

EndCriteria::Type LevenbergMarquardt::minimize(Problem& problem, const EndCriteria& endCriteria) {
    problem.reset();
    Array startResiduals = problem.costFunction().values(problem.currentValue());
    const Size variables = problem.currentValue().size();
    ZT_REQUIRE(variables > 0, "no variables given");
    // With fewer residuals than variables the Jacobian's columns could not be independent.
    ZT_REQUIRE(startResiduals.size() >= variables,
               "less functions (" << startResiduals.size() << ") than available variables (" << variables << ")");
    ZT_REQUIRE(endCriteria.functionEpsilon() >= 0.0, "negative f tolerance");
    ZT_REQUIRE(xtol_ >= 0.0, "negative x tolerance");
    ZT_REQUIRE(gtol_ >= 0.0, "negative g tolerance");

    TrustRegionSearch search(problem, std::move(startResiduals),
                             {.difference = epsfcn_,
                              .reduction = endCriteria.functionEpsilon(),
                              .step = xtol_,
                              .cosine = gtol_,
                              .evaluations = std::min(endCriteria.maxIterations(), nullSize)});
    // Stored before the checks, so that `info_` holds the result even when one of them fails.
    const Info info = info_ = search.run();
    ZT_REQUIRE(info != XtolTooSmall,
               "MINPACK: xtol is too small. no further improvement in the approximate solution x is possible.");
    ZT_REQUIRE(info != GtolTooSmall,
               "MINPACK: gtol is too small. fvec is orthogonal to the columns of the jacobian to machine precision.");

    EndCriteria::Type outcome = info == FtolTooSmall ? EndCriteria::None : EndCriteria::StationaryFunctionValue;
    // Using up the evaluations takes precedence, even if a tolerance was met on the last of them.
    if (info == TooManyEvaluations || search.evaluations() >= endCriteria.maxIterations())
        outcome = EndCriteria::MaxIterations;
    problem.setCurrentValue(search.point());
    // Evaluated anew, because the search tracks the norm of the residuals, whereas the cost
    // function defines its own value.
    problem.setFunctionValue(problem.costFunction().value(search.point()));
    return outcome;
}

} // namespace Zantor
