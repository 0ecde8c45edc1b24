#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/patterns/observable.hpp"

#include <vector>

namespace Zantor {

class FloatingCouponCommon;
class FloatingRateCoupon;
class InterestRateIndex;

/// Values a floating coupon and options on its fixing. One pricer serves many coupons, one at a time: every answer but
/// `rate` is for the coupon last given to `initialize`.
///
/// A "rate" is to be applied to the coupon's nominal and accrual period; a "price" is a present value per unit of
/// nominal, the rate times the annuity unless a pricer says otherwise. Strikes are levels of the index, and the option
/// values include the coupon's gearing, sign and all.
class FloatingRateCouponPricer : public virtual Observer, public virtual Observable {
public:
    virtual void initialize(const FloatingRateCoupon& coupon) = 0;

    /// The swaplet rate of `coupon`, as `initialize(coupon)` and `swapletRate()` give it. A pricer that can answer
    /// without being set up, and so keeps nothing from the call.
    virtual Rate rate(const FloatingRateCoupon& coupon);
    /// The index on whose fixing, as it stands (stored, or forecast by the index), this pricer pays each coupon that
    /// holds `record` gearing × fixing + spread, so that the kernels of a leg's record (zt/cashflows/legkernel.hpp)
    /// value such coupons together; null where it values each coupon its own way, which the kernels then ask for its
    /// amount. None by default.
    virtual const InterestRateIndex* paysFixingsOf(const FloatingCouponCommon& record) const;

    virtual Real swapletPrice() const { return swapletRate() * annuity(); }
    virtual Rate swapletRate() const = 0;
    virtual Real capletPrice(Rate effectiveCap) const { return capletRate(effectiveCap) * annuity(); }
    virtual Rate capletRate(Rate effectiveCap) const = 0;
    virtual Real floorletPrice(Rate effectiveFloor) const { return floorletRate(effectiveFloor) * annuity(); }
    virtual Rate floorletRate(Rate effectiveFloor) const = 0;

    void update() override { notifyObservers(); }

protected:
    /// The coupon's accrual period times its discount factor from the payment date.
    virtual Real annuity() const = 0;
};

/// Gives `pricer` to every coupon of `leg` that takes one, and tells each notifier of the leg once. Fails, changing
/// nothing, if a coupon needs another kind.
void setCouponPricer(const Leg& leg, const boost::shared_ptr<FloatingRateCouponPricer>& pricer);

/// Gives each flow the pricer at its own position; a short list repeats its last entry. Fails, changing nothing, if a
/// coupon needs another kind.
void setCouponPricers(const Leg& leg, const std::vector<boost::shared_ptr<FloatingRateCouponPricer>>& pricers);

} // namespace Zantor
