#include "zt/cashflows/couponpricer.hpp"

#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/cashflows/legperiods.hpp"
#include "zt/errors.hpp"

namespace Zantor {

namespace {

void offerPricer(CashFlow& flow, const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    if (auto* coupon = dynamic_cast<FloatingRateCoupon*>(&flow))
        coupon->offerPricer(pricer);
}

} // namespace

void setCouponPricer(const Leg& leg, const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    for (const auto& flow : leg)
        offerPricer(*flow, pricer);
}

void setCouponPricers(const Leg& leg, const std::vector<boost::shared_ptr<FloatingRateCouponPricer>>& pricers) {
    ZT_REQUIRE(!leg.empty(), "no cashflows");
    ZT_REQUIRE(!pricers.empty(), "no pricers given");
    ZT_REQUIRE(pricers.size() <= leg.size(),
               "mismatch between leg size (" << leg.size() << ") and number of pricers (" << pricers.size() << ")");
    for (Size i = 0; i < leg.size(); ++i)
        offerPricer(*leg[i], valueForPeriod(pricers, i));
}

} // namespace Zantor
