#pragma once

#include "zt/cashflows/couponpricer.hpp"
#include "zt/handle.hpp"

namespace Zantor {

class SwaptionVolatilityStructure;

/// The kind of pricer that CMS coupons need.
class CmsCouponPricer : public FloatingRateCouponPricer {
public:
    const Handle<SwaptionVolatilityStructure>& swaptionVolatility() const { return swaptionVolatility_; }
    /// Notifies the coupons.
    void setSwaptionVolatility(const Handle<SwaptionVolatilityStructure>& volatility);

protected:
    explicit CmsCouponPricer(const Handle<SwaptionVolatilityStructure>& volatility);

private:
    Handle<SwaptionVolatilityStructure> swaptionVolatility_;
};

} // namespace Zantor
