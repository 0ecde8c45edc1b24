#pragma once

#include "zt/cashflows/couponpricer.hpp"

namespace Zantor {

class RangeAccrualFloatersCoupon;
class SmileSection;

/// The kind of pricer that range-accrual coupons need. It discounts on the index's forwarding curve, and fails for caps
/// and floors.
class RangeAccrualPricer : public FloatingRateCouponPricer {
public:
    void initialize(const FloatingRateCoupon& coupon) override;

    /// Its swaplet price over its annuity; each kind of range-accrual pricer says its price.
    Rate swapletRate() const override;
    Real swapletPrice() const override = 0;
    Real capletPrice(Rate effectiveCap) const override;
    Rate capletRate(Rate effectiveCap) const override;
    Real floorletPrice(Rate effectiveFloor) const override;
    Rate floorletRate(Rate effectiveFloor) const override;

protected:
    /// Its swaplet rate is its swaplet price over this.
    Real annuity() const final;
    const RangeAccrualFloatersCoupon& coupon() const { return *coupon_; }
    DiscountFactor discount() const { return discount_; }
    /// The fixings, stored or forecast, for the accrual start, for each observation date and for the accrual end.
    const std::vector<Rate>& initialValues() const { return initialValues_; }

private:
    const RangeAccrualFloatersCoupon* coupon_ = nullptr;
    DiscountFactor discount_ = 1.0;
    std::vector<Rate> initialValues_;
};

/// Values each observation as the difference of two digital calls in a market model of two lognormal rates, those that
/// fix at the start and at the end of the period; the observed rate lies between them. Fails for a coupon without
/// observations, and for one with an observation in the past.
class RangeAccrualPricerByBgm final : public RangeAccrualPricer {
public:
    /// `withSmile` lets the slope of the smiles count: through a call spread, or else through a first-order correction.
    /// `correlation` must lie in [−1, 1].
    RangeAccrualPricerByBgm(Real correlation, boost::shared_ptr<SmileSection> smileOnStartDate,
                            boost::shared_ptr<SmileSection> smileOnEndDate, bool withSmile, bool byCallSpread);

    Real swapletPrice() const override;

private:
    class Observation;

    Real digitalRangePrice(const Observation& observation) const;
    /// A failure names the trigger, "lower trigger" or "upper trigger", at which the digital is priced.
    Real digitalPrice(const Observation& observation, Rate strike, const char* trigger) const;

    Real correlation_;
    boost::shared_ptr<SmileSection> smileOnStartDate_;
    boost::shared_ptr<SmileSection> smileOnEndDate_;
    bool withSmile_;
    bool byCallSpread_;
};

} // namespace Zantor
