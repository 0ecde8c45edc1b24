/*
 * Builds bonds on an Ibor or a swap index, which differ only in their leg builder. Each
 * constructor sets up `Bond` without flows, then makes the coupons and passes them to
 * `setCoupons`, which adds the redemption.
 */
#include "zt/instruments/bonds/floatingratebond.hpp"

#include "zt/cashflows/cmscoupon.hpp"
#include "zt/cashflows/iborcoupon.hpp"

namespace Zantor {

namespace {

// A template because the two leg builders are separate types with setters of the same names. Null
// and empty terms are passed on as they are, and the chain becomes a `Leg` on return.
template <class Builder>
Leg buildCoupons(Builder builder, const BondTerms& terms, const FloatingBondCoupons& coupons) {
    return builder.withNotionals(terms.faceAmount)
        .withPaymentDayCounter(coupons.dayCounter)
        .withPaymentAdjustment(terms.paymentConvention)
        .withFixingDays(coupons.fixingDays)
        .withGearings(coupons.gearings)
        .withSpreads(coupons.spreads)
        .withCaps(coupons.caps)
        .withFloors(coupons.floors)
        .inArrears(coupons.inArrears);
}

} // namespace

FloatingRateBond::FloatingRateBond(const BondTerms& terms, const Schedule& schedule,
                                   const boost::shared_ptr<IborIndex>& index, const FloatingBondCoupons& coupons)
    : Bond(terms, schedule.calendar(), schedule.endDate()) {
    setCoupons(buildCoupons(IborLeg(schedule, index), terms, coupons), terms.redemption);
}

CmsRateBond::CmsRateBond(const BondTerms& terms, const Schedule& schedule, const boost::shared_ptr<SwapIndex>& index,
                         const FloatingBondCoupons& coupons)
    : Bond(terms, schedule.calendar(), schedule.endDate()) {
    setCoupons(buildCoupons(CmsLeg(schedule, index), terms, coupons), terms.redemption);
}

} // namespace Zantor
