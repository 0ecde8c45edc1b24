#pragma once

#include "zt/cashflows/coupon.hpp"
#include "zt/handle.hpp"
#include "zt/patterns/observable.hpp"

namespace Zantor {

class FloatingRateCouponPricer;
class InterestRateIndex;
class YieldTermStructure;

/// How a coupon's rate follows from its index: gearing × fixing + spread.
struct FloatingRateTerms {
    /// Business days from the fixing to the accrual start (to the accrual end, in arrears). Null: the index's.
    Natural fixingDays = nullNatural;
    Real gearing = 1.0;
    Spread spread = 0.0;
    /// Empty: the index's.
    DayCounter dayCounter{};
    bool inArrears = false;
};

/// A coupon on the fixing of an index. Its pricer supplies the rate, which is never cached; the coupon passes on what
/// it hears from the pricer and the index, and through the index from the evaluation date.
class FloatingRateCoupon : public Coupon, public Observer {
public:
    /// Fails for a gearing of 0.
    FloatingRateCoupon(const CouponPeriod& period, boost::shared_ptr<InterestRateIndex> index,
                       const FloatingRateTerms& terms = {});

    /// Fails with "pricer not set" until there is one.
    Rate rate() const override;
    Real amount() const final;
    Real accruedAmount(Date date) const final;
    DayCounter dayCounter() const final { return terms_.dayCounter; }
    /// The amount, discounted to the curve's reference date.
    Real price(const Handle<YieldTermStructure>& discountingCurve) const;

    const boost::shared_ptr<InterestRateIndex>& index() const { return index_; }
    /// With the index's fixing days and day counter filled in.
    const FloatingRateTerms& terms() const { return terms_; }
    Natural fixingDays() const { return terms_.fixingDays; }
    Real gearing() const { return terms_.gearing; }
    Spread spread() const { return terms_.spread; }
    bool isInArrears() const { return terms_.inArrears; }

    virtual Date fixingDate() const;
    /// The stored fixing or its forecast, without any adjustment.
    virtual Rate indexFixing() const;
    /// The fixing that the rate implies: (rate − spread) / gearing.
    Rate adjustedFixing() const;
    /// The adjusted fixing less the index fixing.
    virtual Rate convexityAdjustment() const;

    const boost::shared_ptr<FloatingRateCouponPricer>& pricer() const { return pricer_; }
    /// Installs any pricer, or none, and notifies.
    virtual void setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer);
    /// What `setCouponPricer` asks of each coupon of a leg. A kind of coupon that takes its pricer from the user
    /// overrides it to check the pricer's kind and install it; the others ignore the offer.
    virtual void offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>&) {}

    void update() override { notifyObservers(); }
    void accept(AcyclicVisitor& visitor) override;

private:
    boost::shared_ptr<InterestRateIndex> index_;
    FloatingRateTerms terms_;
    boost::shared_ptr<FloatingRateCouponPricer> pricer_;
};

/// The base of coupons that add options to another floating coupon, whose terms and pricer they share.
class OptionCoupon : public FloatingRateCoupon {
public:
    const boost::shared_ptr<FloatingRateCoupon>& underlying() const { return underlying_; }

    Rate convexityAdjustment() const override { return underlying_->convexityAdjustment(); }
    void setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) override;
    void offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) override;

protected:
    explicit OptionCoupon(boost::shared_ptr<FloatingRateCoupon> underlying);

private:
    boost::shared_ptr<FloatingRateCoupon> underlying_;
};

} // namespace Zantor
