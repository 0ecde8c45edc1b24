/*
 * Reduces several prices to their lowest or highest for a basket payoff, and resets multi-asset
 * results.
 */
#include "zt/instruments/basketoption.hpp"

#include <algorithm>

namespace Zantor {

Real MinBasketPayoff::accumulate(std::span<const Real> prices) const {
    // The minimum of an empty range is undefined, so this check must come first.
    ZT_REQUIRE(!prices.empty(), "no prices given");
    return std::ranges::min(prices);
}

Real MaxBasketPayoff::accumulate(std::span<const Real> prices) const {
    ZT_REQUIRE(!prices.empty(), "no prices given");
    return std::ranges::max(prices);
}

void MultiAssetOption::results::reset() {
    Instrument::results::reset();
    Greeks::reset();
}

} // namespace Zantor
