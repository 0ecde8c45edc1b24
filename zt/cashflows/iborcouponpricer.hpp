#pragma once

#include "zt/cashflows/couponpricer.hpp"
#include "zt/handle.hpp"
#include "zt/optiontype.hpp"
#include "zt/termstructures/volatility/optionlet/optionletvolatilitystructure.hpp"

#include <boost/weak_ptr.hpp>

namespace Zantor {

class IborIndex;
class InterestRateIndex;

/// The kind of pricer that Ibor coupons need. The volatility may be empty unless a coupon that has not fixed yet is in
/// arrears, capped or floored.
class IborCouponPricer : public FloatingRateCouponPricer {
public:
    explicit IborCouponPricer(Handle<OptionletVolatilityStructure> capletVolatility = {});

    const Handle<OptionletVolatilityStructure>& capletVolatility() const { return capletVolatility_; }

private:
    Handle<OptionletVolatilityStructure> capletVolatility_;
};

/// Takes the fixing to be lognormal. Prices are discounted on the curve that the index forecasts on, which must
/// therefore be linked even for a coupon that has fixed.
class BlackIborCouponPricer final : public IborCouponPricer {
public:
    using IborCouponPricer::IborCouponPricer;

    void initialize(const FloatingRateCoupon& coupon) override;

    Real swapletPrice() const override { return swapletRate() * annuity(); }
    Rate swapletRate() const override;
    Real capletPrice(Rate effectiveCap) const override { return capletRate(effectiveCap) * annuity(); }
    Rate capletRate(Rate effectiveCap) const override;
    Real floorletPrice(Rate effectiveFloor) const override { return floorletRate(effectiveFloor) * annuity(); }
    Rate floorletRate(Rate effectiveFloor) const override;

private:
    const IborIndex& indexOf(const FloatingRateCoupon& coupon) const;
    const OptionletVolatilityStructure& volatility() const;
    Real annuity() const;
    Rate adjustedFixing() const;
    Rate inArrearsCorrection(Rate fixing) const;
    Rate optionletRate(OptionType type, Rate strike) const;

    const FloatingRateCoupon* coupon_ = nullptr;
    // The last index asked for and its cast. The pricer may serve legs for ever, so it keeps no index alive.
    mutable boost::weak_ptr<InterestRateIndex> lastIndex_;
    mutable const InterestRateIndex* lastAddress_ = nullptr;
    mutable const IborIndex* lastIbor_ = nullptr;
};

} // namespace Zantor
