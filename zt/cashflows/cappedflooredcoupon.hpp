#pragma once

#include "zt/cashflows/floatingratecoupon.hpp"

namespace Zantor {

/// The rate of `coupon`, spread included, held between `floor` and `cap`; either may be null. `coupon.rateForOptions()`
/// must have just returned `plainRate`, so that the coupon's pricer is set up for it.
Rate boundedRate(const FloatingRateCoupon& coupon, Rate plainRate, Rate cap, Rate floor);

/// A floating coupon whose rate, spread included, is held between a floor and a cap.
class CappedFlooredCoupon : public OptionCoupon {
public:
    /// A null bound is absent. Fails when the cap is below the floor.
    explicit CappedFlooredCoupon(boost::shared_ptr<FloatingRateCoupon> underlying, Rate cap = nullReal,
                                 Rate floor = nullReal);

    Rate rate() const override;
    Rate cap() const { return cap_; }
    Rate floor() const { return floor_; }

    void accept(AcyclicVisitor& visitor) override;

private:
    Rate cap_;
    Rate floor_;
};

} // namespace Zantor
