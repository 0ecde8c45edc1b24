#pragma once

#include "zt/math/randomnumbers/sample.hpp"
#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// Faure's low-discrepancy sequence in Gray-code order, without the origin. The base b is the smallest prime not below
/// the dimensionality, and coordinates have as many digits m as fit a signed 32-bit integer: a draw beyond the
/// bᵐ − 1 points fails.
class FaureRsg {
public:
    explicit FaureRsg(Size dimensionality);

    Size dimension() const { return integers_.size(); }

    /// The next point times bᵐ. The reference is overwritten by the next draw, as is that of `nextSequence`.
    const std::vector<Integer>& generateNextIntSequence();
    const SequenceSample& nextSequence();

private:
    void buildGeneratorColumns();

    std::vector<Integer> integers_;
    SequenceSample sequence_;
    Integer base_;
    Integer normalizationFactor_ = 1;   ///< bᵐ.
    std::vector<Integer> digitWeights_; ///< bᵐ⁻¹, ..., b, 1.
    /// Element i holds, coordinate after coordinate, rows 0 to i of column i of the generator matrix.
    std::vector<std::vector<Integer>> generatorColumns_;
    std::vector<Integer> digits_; ///< The m digits of each coordinate of the last point, most significant first.
    Integer counter_ = 0;
};

} // namespace Zantor
