#pragma once

// A leg's value from its record (zt/cashflows/legrecord.hpp): one kernel for each shape of record, and the flows asked
// one by one, which is the reference that the kernels agree with to the bit and the road taken where a kernel fails.
// A floating coupon's amount follows from its fixing by the formula below, written once and applied in one loop of the
// kernels; its pricer tells the kernels on which index's fixings it pays that formula (or that it values each coupon
// its own way), and the index how it forecasts: a fixing stored or forecast, the forecasting curve, whether today's
// fixing is forecast. Neither loops over coupons of its own.

#include "zt/types.hpp"

namespace Zantor {

class LegRecord;
class YieldTermStructure;
namespace detail {
struct LegValuation;
}

/// A swaplet's rate on its fixing: gearing × fixing + spread. With a gearing of 1 and a spread of +0 it is
/// fixing + 0, bit for bit, a fixing of −0 included, which lets a kernel that knows so read neither.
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

/// Sums over the flows of a leg that a buyer gets, discounted to the curve's reference date.
struct DiscountedSums {
    Real value = 0.0;
    Real annuity = 0.0;    ///< Nominal × accrual period, over the coupons.
    Real nonSensNPV = 0.0; ///< The part of `value` that is not coupons.
};

/// Which of the sums are wanted: the others are left at zero, and what only they need is not read.
enum class LegSum { Value, Annuity, Both };

/// The sums over the flows of `record` that a buyer at the valuation's settlement date gets, added in the order of the
/// flows: by the kernel of the record's shape or, where it fails, flow by flow, so that the failure reported is the
/// first that the flows meet in their order.
template <LegSum wanted>
DiscountedSums discountedSums(const LegRecord& record, const YieldTermStructure& curve,
                              const detail::LegValuation& valuation);

/// The same by the kernel of the record's shape alone, which fails where a flow would: for a check of the kernels
/// against the flows.
template <LegSum wanted>
DiscountedSums kernelSums(const LegRecord& record, const YieldTermStructure& curve,
                          const detail::LegValuation& valuation);

} // namespace Zantor
