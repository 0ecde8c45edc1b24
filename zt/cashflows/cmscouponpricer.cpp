/*
 * Holds the swaption volatility that CMS pricers read, and moves the observer registration along
 * with the handle, so that the coupons hear of changes.
 */
#include "zt/cashflows/cmscouponpricer.hpp"

namespace Zantor {

CmsCouponPricer::CmsCouponPricer(const Handle<SwaptionVolatilityStructure>& volatility)
    : swaptionVolatility_(volatility) {
    registerWith(swaptionVolatility_);
}

void CmsCouponPricer::setSwaptionVolatility(const Handle<SwaptionVolatilityStructure>& volatility) {
    unregisterWith(swaptionVolatility_);
    swaptionVolatility_ = volatility;
    registerWith(swaptionVolatility_);
    update();
}

} // namespace Zantor
