#pragma once

#include "zt/math/randomnumbers/sample.hpp"
#include "zt/types.hpp"

#include <vector>

namespace Zantor {

/// Sobol's low-discrepancy sequence in up to 21,200 dimensions, in Gray-code order (Antonov and Saleev), without the
/// origin. A draw beyond its 2³² − 1 points fails.
class SobolRsg {
public:
    /// Where the initial direction numbers come from. The library holds the first three sets and refuses the others.
    enum DirectionIntegers {
        AllOnes,
        Jaeckel32,
        SobolLevitan40,
        Lemieux360,
        JoeKuo5,
        JoeKuo6,
        JoeKuo7,
        KuoA,
        KuoB,
        KuoC
    };

    /// Dimensions beyond the chosen table get random initial numbers, drawn from `seed` (0 stands for a fresh one).
    explicit SobolRsg(Size dimensionality, Natural seed = 0, DirectionIntegers directionIntegers = Jaeckel32);

    Size dimension() const { return integers_.size(); }

    /// The next point times 2³². The reference is overwritten by the next draw, as is that of `nextSequence`.
    const std::vector<Natural>& nextInt32Sequence();
    const SequenceSample& nextSequence();

private:
    std::vector<Natural> integers_;
    SequenceSample sequence_;
    std::vector<Natural> directionIntegers_; ///< 32 rows, one per bit of the counter, of one integer per dimension.
    Natural counter_ = 0;
};

} // namespace Zantor
