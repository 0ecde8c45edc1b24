#pragma once

#include "zt/math/matrix.hpp"
#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// The correlation of n rates, constant over each of a sequence of periods. A rate that has fixed has a row and a
/// column of zeros, its diagonal element included. It never changes once built.
class PiecewiseConstantCorrelation {
public:
    virtual ~PiecewiseConstantCorrelation() = default;

    Size numberOfRates() const { return rateTimes_.size() - 1; }
    const std::vector<Time>& rateTimes() const { return rateTimes_; }
    /// The ends of the periods, the first of which starts at 0.
    const std::vector<Time>& times() const { return times_; }
    /// One n × n matrix per period.
    const std::vector<Matrix>& correlations() const { return correlations_; }
    const Matrix& correlation(Size period) const;

protected:
    /// Fails unless both lists are positive and increasing. Without `times` a period ends at every fixing.
    explicit PiecewiseConstantCorrelation(std::vector<Time> rateTimes, std::vector<Time> times = {});

    std::vector<Matrix> correlations_; ///< For the derived class's constructor to fill.

private:
    std::vector<Time> rateTimes_;
    std::vector<Time> times_;
};

} // namespace Zantor
