#pragma once

#include "zt/math/matrix.hpp"
#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// What the drifts of n rates over one step depend on, besides the rates themselves.
struct DriftTerms {
    Matrix pseudoRoot; ///< Of the step's covariance: n rows, and 1 to n columns.
    std::vector<Spread> displacements;
    std::vector<Time> taus; ///< Each positive.
    Size numeraire;         ///< From `alive` to n.
    Size alive;             ///< The first rate that has not fixed; below n.

    Size numberOfRates() const { return taus.size(); }
    Size numberOfFactors() const { return pseudoRoot.columns(); }

    /// Fails unless the members fit together.
    void validate() const;
    /// Fails unless a computation's input and output both have n elements.
    void checkSizes(Size rates, Size drifts) const;
};

} // namespace Zantor
