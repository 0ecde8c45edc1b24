#include "zt/cashflows/couponpricer.hpp"

#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/cashflows/legperiods.hpp"
#include "zt/errors.hpp"

namespace Zantor {

Rate FloatingRateCouponPricer::rate(const FloatingRateCoupon& coupon) {
    initialize(coupon);
    return swapletRate();
}

const InterestRateIndex* FloatingRateCouponPricer::paysFixingsOf(const FloatingCouponCommon&) const {
    return nullptr;
}

namespace {

/// Offers each flow the pricer at its own position, as one change; a short list repeats its last entry. Every coupon
/// is asked first, so that a pricer that one coupon refuses reaches none.
void offerPricers(const Leg& leg, const std::vector<boost::shared_ptr<FloatingRateCouponPricer>>& pricers) {
    for (Size i = 0; i < leg.size(); ++i)
        if (const auto* coupon = dynamic_cast<const FloatingRateCoupon*>(leg[i].get()))
            coupon->checkPricer(valueForPeriod(pricers, i));
    PricerChange::run([&](PricerChange& change) {
        for (Size i = 0; i < leg.size(); ++i)
            if (auto* coupon = dynamic_cast<FloatingRateCoupon*>(leg[i].get()))
                coupon->offerPricer(valueForPeriod(pricers, i), change);
    });
}

} // namespace

void setCouponPricer(const Leg& leg, const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    offerPricers(leg, {pricer});
}

void setCouponPricers(const Leg& leg, const std::vector<boost::shared_ptr<FloatingRateCouponPricer>>& pricers) {
    ZT_REQUIRE(!leg.empty(), "no cashflows");
    ZT_REQUIRE(!pricers.empty(), "no pricers given");
    ZT_REQUIRE(pricers.size() <= leg.size(),
               "mismatch between leg size (" << leg.size() << ") and number of pricers (" << pricers.size() << ")");
    offerPricers(leg, pricers);
}

} // namespace Zantor
