#pragma once

#include "zt/math/optimization/problem.hpp"

namespace Zantor {

/// Minimises the sum of the squares of a cost function's `values` by Moré's trust-region method, with a
/// forward-difference Jacobian. A point outside the constraint is given the residuals of the start point.
///
/// Of the end criteria it uses `functionEpsilon`, as the relative tolerance on the sum of squares, and `maxIterations`,
/// as the limit on the number of *evaluations*.
class LevenbergMarquardt : public OptimizationMethod {
public:
    /// The test that ended a minimisation, with MINPACK's numbers.
    enum Info : Integer {
        NotEnded,
        SmallReduction,
        SmallStep,
        SmallReductionAndStep,
        OrthogonalResiduals,
        TooManyEvaluations,
        FtolTooSmall, ///< Reported as `EndCriteria::None`.
        XtolTooSmall, ///< A failure.
        GtolTooSmall  ///< A failure.
    };

    /// The differences use relative steps of √`epsfcn`. `xtol` is the relative tolerance on the point, and `gtol` that
    /// on the cosine between the residuals and the columns of the Jacobian. Each must be finite and not negative.
    explicit LevenbergMarquardt(Real epsfcn = 1.0e-8, Real xtol = 1.0e-8, Real gtol = 1.0e-8);

    EndCriteria::Type minimize(Problem& problem, const EndCriteria& endCriteria) override;

    /// For the last minimisation.
    Info getInfo() const { return info_; }

private:
    Real epsfcn_;
    Real xtol_;
    Real gtol_;
    Info info_ = NotEnded;
};

} // namespace Zantor
