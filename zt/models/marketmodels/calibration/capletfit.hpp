#pragma once

#include "zt/types.hpp"

#include <span>

namespace Zantor {

/// The problem of fitting caplet n, whose displaced forward moves as w₀·(swap rate n) + w₁·(swap rate n + 1): with the
/// first of these already calibrated, spread the variance of the second over its steps 0 to n + 1 so that the forward
/// gets its target variance.
///
/// A "vol" here is the standard deviation over one step, not annualised.
struct CapletFit {
    std::span<const Real> rateOneVols;            ///< Steps 0 to n.
    std::span<const Real> rateTwoHomogeneousVols; ///< Steps 0 to n + 1, before the calibration.
    std::span<const Real> correlations;           ///< Of the two swap rates, over steps 0 to n.
    Real w0;
    Real w1;
    Real targetVariance;

    /// n.
    Size stepIndex() const { return rateOneVols.size() - 1; }

    /// The squared distance of the second rate's new vols from its homogeneous ones.
    Real deformation(std::span<const Real> vols) const {
        Real sum = 0.0;
        for (Size j = 0; j < vols.size(); ++j)
            sum += (vols[j] - rateTwoHomogeneousVols[j]) * (vols[j] - rateTwoHomogeneousVols[j]);
        return sum;
    }
};

} // namespace Zantor
