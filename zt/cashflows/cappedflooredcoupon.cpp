/*
 * Prices a bounded coupon as the plain rate plus a floorlet less a caplet, both taken from the
 * pricer that the plain coupon has already set up.
 */
#include "zt/cashflows/cappedflooredcoupon.hpp"

#include "zt/cashflows/couponpricer.hpp"
#include "zt/errors.hpp"

namespace Zantor {

Rate boundedRate(const FloatingRateCoupon& coupon, Rate plainRate, Rate cap, Rate floor) {
    // Under a negative gearing a cap on the rate is a floor on the index, and the reverse.
    if (coupon.gearing() < 0.0)
        std::swap(cap, floor);
    // The rate is gearing × index + spread, solved here for the index: a cap of 5% with a spread
    // of 1% and a gearing of 2 is a strike of 2%.
    const auto strikeOnIndex = [&](Rate bound) { return (bound - coupon.spread()) / coupon.gearing(); };

    const FloatingRateCouponPricer& pricer = *coupon.pricer();
    const Rate floorlet = floor != nullReal ? pricer.floorletRate(strikeOnIndex(floor)) : 0.0;
    const Rate caplet = cap != nullReal ? pricer.capletRate(strikeOnIndex(cap)) : 0.0;
    return plainRate + floorlet - caplet;
}

CappedFlooredCoupon::CappedFlooredCoupon(boost::shared_ptr<FloatingRateCoupon> underlying, Rate cap, Rate floor)
    : OptionCoupon(std::move(underlying)), cap_(cap), floor_(floor) {
    // Equal bounds pass and fix the rate at that level.
    if (cap != nullReal && floor != nullReal)
        ZT_REQUIRE(cap >= floor, "cap level (" << cap << ") less than floor level (" << floor << ")");
}

// rateForOptions() is an argument of the call, so it has run before boundedRate reads the pricer.
Rate CappedFlooredCoupon::rate() const {
    return boundedRate(*underlying(), underlying()->rateForOptions(), cap_, floor_);
}

void CappedFlooredCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        FloatingRateCoupon::accept(visitor);
}

} // namespace Zantor
