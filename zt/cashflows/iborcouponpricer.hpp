#pragma once

#include "zt/cashflows/couponpricer.hpp"
#include "zt/handle.hpp"
#include "zt/optiontype.hpp"
#include "zt/termstructures/volatility/optionlet/optionletvolatilitystructure.hpp"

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
/// therefore be linked even for a coupon that has fixed. Its `rate` keeps nothing from the call, so that one pricer
/// without volatility can serve every leg.
class BlackIborCouponPricer final : public IborCouponPricer {
public:
    using IborCouponPricer::IborCouponPricer;

    void initialize(const FloatingRateCoupon& coupon) override;
    Rate rate(const FloatingRateCoupon& coupon) override;
    /// The coupons' index, unless they are in arrears: a coupon not in arrears pays gearing × fixing + spread.
    const InterestRateIndex* paysFixingsOf(const FloatingCouponCommon& record) const override;

    Rate swapletRate() const override { return swapletRate(*coupon_); }
    Rate capletRate(Rate effectiveCap) const override;
    Rate floorletRate(Rate effectiveFloor) const override;

private:
    Real annuity() const override;

    /// Checks the coupon and fits a stale forecasting curve.
    static void prepare(const FloatingRateCoupon& coupon);
    Rate swapletRate(const FloatingRateCoupon& coupon) const;
    const OptionletVolatilityStructure& volatility() const;
    Rate adjustedFixing(const FloatingRateCoupon& coupon) const;
    Rate inArrearsCorrection(const FloatingRateCoupon& coupon, Rate fixing) const;
    Rate optionletRate(const FloatingRateCoupon& coupon, OptionType type, Rate strike) const;

    /// The coupon last given to `initialize`, for the answers that follow.
    const FloatingRateCoupon* coupon_ = nullptr;
};

} // namespace Zantor
