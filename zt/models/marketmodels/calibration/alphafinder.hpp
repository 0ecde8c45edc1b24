#pragma once

#include "zt/models/marketmodels/calibration/capletfit.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace Zantor {

class AlphaForm;

/// Fits one caplet with vols of the form a·f(j)·hⱼ over the steps j ≤ n, for the homogeneous vols h and an alpha form
/// f; the last step takes the variance that is left. At each alpha the caplet's variance is a quadratic in a.
///
/// The form is left at the alpha found.
class AlphaFinder {
public:
    struct Search {
        Real initial;
        Real min;
        Real max;
        Real tolerance; ///< On alpha. A search also ends when its bracket is down to neighbouring doubles.
        Natural steps;  ///< Of the grid that is tried when none of the three alphas will do.
    };

    struct Solution {
        Real alpha = 0.0;
        Real a = 0.0;
        Real b = 0.0;           ///< The last vol in units of f(n)·hₙ₊₁.
        std::vector<Real> vols; ///< Steps 0 to n + 1.
        /// False when the steps up to n take more than the swap rate's whole variance; the last vol is then 0.
        bool keepsSwapVariance = false;
    };

    /// Both must outlive the finder.
    AlphaFinder(AlphaForm& form, const CapletFit& fit);

    /// At the initial alpha if the caplet can be met there, else at an alpha where it just can; nothing if there is
    /// none.
    std::optional<Solution> solve(const Search& search);
    /// Among the alphas that meet the caplet and keep the swap rate's variance, at the one whose vols lie closest to
    /// the homogeneous ones; nothing if there is none.
    std::optional<Solution> solveMaximizingHomogeneity(const Search& search);

private:
    /// Moves the form and the quadratic to `alpha`.
    void setAlpha(Real alpha);
    /// The least caplet variance that any a gives.
    Real valueAtTurningPoint(Real alpha);
    /// Completes the trial at the present alpha, but for its last vol when no variance is left for that.
    void completeSolution();
    Solution solutionAt(Real alpha);
    bool solutionExists(Real alpha);
    Real homogeneityFailure(Real alpha);

    std::optional<Real> reachingAlpha(const Search& search);
    std::optional<std::pair<Real, Real>> feasibleBracket(const Search& search);
    Real mostHomogeneousAlpha(Real bottom, Real top, Real tolerance);

    AlphaForm& form_;
    const CapletFit& fit_;
    Real totalVariance_;
    Real constantPart_;
    Real linearPart_ = 0.0;
    Real quadraticPart_ = 0.0;
    std::vector<Real> shapedVols_; ///< f(j)·hⱼ at the present alpha.
    Solution trial_;
};

} // namespace Zantor
