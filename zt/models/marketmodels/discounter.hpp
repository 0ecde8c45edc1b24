#pragma once

#include "zt/types.hpp"

#include <vector>

namespace Zantor {

class CurveState;

/// Values a payment at any time from the bonds of a curve state, which mature at the rate times only. It is exact on a
/// rate time. Elsewhere it extrapolates the logarithm of the bond price: back from the period that starts at the next
/// rate time or, where there is no such period, along the last one.
class MarketModelDiscounter {
public:
    MarketModelDiscounter(Time paymentTime, const std::vector<Time>& rateTimes);

    /// The value of a unit payment, in units of the numeraire bond.
    Real discountToNumeraire(const CurveState& state, Size numeraire) const;

private:
    Size rateIndex_;
    Real weight_; ///< Of the bond at `rateIndex_`; the rest is that of the next bond.
};

} // namespace Zantor
