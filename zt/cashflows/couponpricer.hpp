#pragma once

#include "zt/cashflows/cashflow.hpp"
#include "zt/patterns/observable.hpp"

#include <vector>

namespace Zantor {

class FloatingRateCoupon;

/// Values a floating coupon and options on its fixing. One pricer serves many coupons, one at a time: every answer is
/// for the coupon last given to `initialize`.
///
/// A "rate" is to be applied to the coupon's nominal and accrual period; a "price" is a present value per unit of
/// nominal. Strikes are levels of the index, and the option values include the coupon's gearing, sign and all.
class FloatingRateCouponPricer : public virtual Observer, public virtual Observable {
public:
    virtual void initialize(const FloatingRateCoupon& coupon) = 0;

    virtual Real swapletPrice() const = 0;
    virtual Rate swapletRate() const = 0;
    virtual Real capletPrice(Rate effectiveCap) const = 0;
    virtual Rate capletRate(Rate effectiveCap) const = 0;
    virtual Real floorletPrice(Rate effectiveFloor) const = 0;
    virtual Rate floorletRate(Rate effectiveFloor) const = 0;

    void update() override { notifyObservers(); }
};

/// Gives `pricer` to every coupon of `leg` that takes one, and tells each notifier of the leg once. Fails, changing
/// nothing, if a coupon needs another kind.
void setCouponPricer(const Leg& leg, const boost::shared_ptr<FloatingRateCouponPricer>& pricer);

/// Gives each flow the pricer at its own position; a short list repeats its last entry. Fails, changing nothing, if a
/// coupon needs another kind.
void setCouponPricers(const Leg& leg, const std::vector<boost::shared_ptr<FloatingRateCouponPricer>>& pricers);

} // namespace Zantor
