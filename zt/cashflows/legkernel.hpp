#pragma once

// A leg's value from its record (zt/cashflows/legrecord.hpp): one kernel for each shape of record, and the flows asked
// one by one, which is the reference that the kernels agree with to the bit and the road taken where a kernel fails.
// A floating coupon's amount follows from its fixing by the formula below, written once and applied in one loop of the
// kernels; its pricer tells the kernels on which index's fixings it pays that formula (or that it values each coupon
// its own way), and the index how it forecasts: a fixing stored or forecast, the forecasting curve, whether today's
// fixing is forecast. Neither loops over coupons of its own.

#include "zt/cashflows/cashflow.hpp"
#include "zt/cashflows/legvaluation.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"
#include "zt/types.hpp"

namespace Zantor {

class LegRecord;

/// A swaplet's rate on its fixing: gearing × fixing + spread. With a gearing of 1 and a spread of +0 it is
/// fixing + 0, bit for bit, a fixing of −0 included, which lets a kernel that knows so read neither. `Reals` may hold
/// several, as may those of the two functions below, each operation made on each and each rounded as it would be
/// alone. Always inline, as they are where they take four reals in a register of 256 bits: the kernel's copy that
/// does so is compiled for instructions that the rest of the program may not use, and a call of one of these from it
/// would pass the reals by another convention than the one the function expects.
template <class Reals>
[[gnu::always_inline]] inline Reals swapletRate(Reals gearing, Reals spread, Reals fixing) {
    return gearing * fixing + spread;
}

/// A coupon's amount at `rate`: rate × accrual period × nominal, in that order.
template <class Reals>
[[gnu::always_inline]] inline Reals couponAmount(Reals rate, Reals accrualPeriod, Reals nominal) {
    return rate * accrualPeriod * nominal;
}

/// A fixed coupon's amount at a simply compounded `rate` over `accrualPeriod`: nominal × ((1 + rate × accrual period)
/// − 1), its compound factor less one, in that order. A fixed leg's record keeps the one rate rather than its amounts
/// only where each coupon's amount is this, bit for bit.
template <class Reals>
[[gnu::always_inline]] inline Reals simpleInterest(Reals rate, Reals accrualPeriod, Reals nominal) {
    return nominal * ((1.0 + rate * accrualPeriod) - 1.0);
}

/// A swaplet's amount on its fixing.
template <class Reals>
[[gnu::always_inline]] inline Reals swapletAmount(Reals gearing, Reals spread, Reals fixing, Reals accrualPeriod,
                                                  Reals nominal) {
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

/// Adds a flow worth `amount` × `discount`. `amount` is zero when only the annuity is wanted; `annuity`, a coupon's
/// nominal × accrual period, is null for a flow that is not a coupon.
template <LegSum wanted>
void addFlow(DiscountedSums& sums, Real annuity, Real amount, DiscountFactor discount) {
    sums.value += amount * discount;
    if constexpr (wanted != LegSum::Value) {
        if (annuity != nullReal)
            sums.annuity += annuity * discount;
        else
            sums.nonSensNPV += amount * discount;
    }
}

/// The reference that the kernels agree with to the bit: the sums over the `count` flows `flowAt(i)` that a buyer
/// gets, asking each flow for its amount and `discountAt(date)` for its discount factor, one flow after the other. A
/// leg valued once goes so, which a record would not repay. `discountAt` is asked at every priced flow, a coupon or
/// not, so that a factor that cannot be had fails where it is met.
template <LegSum wanted, class FlowAt, class DiscountAt>
DiscountedSums flowByFlowSums(Size count, const FlowAt& flowAt, const DiscountAt& discountAt,
                              const detail::LegValuation& valuation) {
    DiscountedSums sums;
    for (Size i = 0; i < count; ++i) {
        const CashFlow& flow = flowAt(i);
        const Coupon* coupon = flow.asCoupon();
        if (!(coupon ? valuation.isPriced(*coupon) : valuation.isPriced(flow)))
            continue;
        const Real amount = wanted == LegSum::Annuity ? 0.0 : flow.amount();
        const DiscountFactor discount = discountAt(coupon ? coupon->date() : flow.date());
        const Real annuity = wanted != LegSum::Value && coupon ? coupon->nominal() * coupon->accrualPeriod() : nullReal;
        addFlow<wanted>(sums, annuity, amount, discount);
    }
    return sums;
}

/// The same over the flows of `leg` on `curve`.
template <LegSum wanted>
DiscountedSums flowByFlowSums(const Leg& leg, const YieldTermStructure& curve, const detail::LegValuation& valuation) {
    return flowByFlowSums<wanted>(
        leg.size(), [&](Size i) -> const CashFlow& { return *leg[i]; }, [&](Date date) { return curve.discount(date); },
        valuation);
}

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

namespace detail {

/// Whether the processor has the instructions of registers of 256 bits (AVX), with which it divides four reals at once
/// in about the time that it takes for two with those that every 64-bit processor has. Asked of it once.
bool processorDividesFourAtOnce();

/// Whether the passes of swaplets along their payments and of fixed coupons at one rate run in their copies compiled
/// for registers of 256 bits (AVX): the swaplets four at a time rather than two, the fixed coupons two at a time in
/// instructions of three operands. Set when the program starts, to whether the processor has the instructions for it.
/// Each way gives the same bits, since each lane is rounded as it would be alone and the sums are added in the order of
/// the flows either way; a test sets it to value a leg both ways, never to true where the processor lacks them.
extern bool passesWithAvx;

} // namespace detail

} // namespace Zantor
