/*
 * Prices a unit payment by interpolating the logarithm of two neighbouring bonds: the constructor
 * fixes the pair and its weight once, and a query then reads at most two discount ratios.
 */
#include "zt/models/marketmodels/discounter.hpp"

#include "zt/models/marketmodels/curvestate.hpp"
#include "zt/models/marketmodels/utilities.hpp"

#include <algorithm>
#include <cmath>

namespace Zantor {

MarketModelDiscounter::MarketModelDiscounter(Time paymentTime, const std::vector<Time>& rateTimes) {
    std::vector<Time> taus;
    checkIncreasingTimesAndCalculateTaus(rateTimes, taus);
    const auto nextRateTime = static_cast<Size>(std::ranges::lower_bound(rateTimes, paymentTime) - rateTimes.begin());
    // The cap keeps the bond at index + 1 in range; a payment at the last rate time then gets
    // weight 0.
    rateIndex_ = std::min(nextRateTime, taus.size() - 1);
    // For rate times 1, 2, 3, a payment at 1.5 gets index 1 and weight 1.5, so the later bond has
    // power −0.5.
    weight_ = 1.0 - (paymentTime - rateTimes[rateIndex_]) / taus[rateIndex_];
}

Real MarketModelDiscounter::discountToNumeraire(const CurveState& state, Size numeraire) const {
    const Real earlier = state.discountRatio(rateIndex_, numeraire);
    if (weight_ == 1.0)
        return earlier;
    const Real later = state.discountRatio(rateIndex_ + 1, numeraire);
    if (weight_ == 0.0)
        return later;
    return std::pow(later, 1.0 - weight_) * std::pow(earlier, weight_);
}

} // namespace Zantor
