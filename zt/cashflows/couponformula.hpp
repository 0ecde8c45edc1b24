#pragma once

// How a floating coupon's amount follows from its fixing, written once for every path that values one: a coupon
// asked on its own, its pricer's rate, and the batches of a leg's record. A new term of a coupon's rate changes
// `swapletRate`, and what the record keeps for it (`SwapletRate`), and nothing else.

#include "zt/types.hpp"

namespace Zantor {

/// A swaplet's rate on its fixing: gearing × fixing + spread. With a gearing of 1 and a spread of +0 it is
/// fixing + 0, bit for bit, a fixing of −0 included, which lets a batch that knows so read neither.
inline Rate swapletRate(Real gearing, Spread spread, Rate fixing) {
    return gearing * fixing + spread;
}

/// A coupon's amount at `rate`: rate × accrual period × nominal, in that order.
inline Real couponAmount(Rate rate, Time accrualPeriod, Real nominal) {
    return rate * accrualPeriod * nominal;
}

/// A swaplet's amount on its fixing.
inline Real swapletAmount(Real gearing, Spread spread, Rate fixing, Time accrualPeriod, Real nominal) {
    return couponAmount(swapletRate(gearing, spread, fixing), accrualPeriod, nominal);
}

} // namespace Zantor
