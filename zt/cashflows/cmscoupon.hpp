#pragma once

#include "zt/cashflows/cappedflooredcoupon.hpp"
#include "zt/cashflows/floatingleg.hpp"
#include "zt/time/keptfortoday.hpp"

namespace Zantor {

class SwapIndex;
class VanillaSwap;

/// A constant-maturity-swap coupon: its fixing is a swap rate. It needs a `CmsCouponPricer`.
class CmsCoupon : public FloatingRateCoupon {
public:
    CmsCoupon(const CouponPeriod& period, const boost::shared_ptr<SwapIndex>& index,
              const FloatingRateTerms& terms = {});

    const SwapIndex& swapIndex() const;
    Date fixingDate() const override { return fixingDate_; }
    /// The swap whose fair rate is the fixing. It is built at first use and kept, with its results, until the
    /// evaluation date or a calendar's holidays move, which may move its dates.
    const VanillaSwap& underlyingSwap() const;

    using FloatingRateCoupon::offerPricer;
    void offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) override;
    void checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const override;
    void accept(AcyclicVisitor& visitor) override;

private:
    Date fixingDate_;
    mutable KeptForToday<boost::shared_ptr<const VanillaSwap>> underlyingSwap_;
};

class CappedFlooredCmsCoupon : public CappedFlooredCoupon {
public:
    CappedFlooredCmsCoupon(const CouponPeriod& period, const boost::shared_ptr<SwapIndex>& index,
                           const FloatingRateTerms& terms, Rate cap, Rate floor);

    void accept(AcyclicVisitor& visitor) override;
};

/// Builds a leg of CMS coupons. The caller must set a pricer.
class CmsLeg : public FloatingLegBuilder<CmsLeg, SwapIndex> {
public:
    CmsLeg(Schedule schedule, boost::shared_ptr<SwapIndex> index);

    operator Leg() const;
};

} // namespace Zantor
