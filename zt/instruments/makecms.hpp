#pragma once

#include "zt/handle.hpp"
#include "zt/instruments/swap.hpp"
#include "zt/time/schedule.hpp"

namespace Zantor {

class CmsCouponPricer;
class IborIndex;
class SwapIndex;
class YieldTermStructure;

/// Builds a swap on a nominal of 1 that pays a swap index (leg 0: quarterly, Actual/360, capped at 200 %) and receives
/// an Ibor index plus a spread (leg 1), from `forwardStart` after the Ibor index's spot date, counted from its dealing
/// date. Each leg lies on its index's fixing calendar; unless `forwardStart` is negative, where one of them would fix
/// before the day on which its index deals, the swap starts on the first later day from which neither does. It
/// discounts on the swap index's forwarding curve.
class MakeCms {
public:
    MakeCms(Period swapTenor, boost::shared_ptr<SwapIndex> swapIndex, boost::shared_ptr<IborIndex> iborIndex,
            Spread iborSpread = 0.0, Period forwardStart = Period());

    /// Without one the swap is built, but cannot be valued.
    MakeCms& withCmsCouponPricer(boost::shared_ptr<CmsCouponPricer> pricer);
    MakeCms& withDiscountingTermStructure(const Handle<YieldTermStructure>& discountCurve);

    /// The legs alone. The Ibor leg fails for a null spread.
    Leg cmsLeg() const;
    Leg iborLeg() const;

    operator boost::shared_ptr<Swap>() const;

private:
    Date startDate() const;
    Schedule schedule(Period tenor, const Calendar& calendar, BusinessDayConvention convention) const;

    Period swapTenor_;
    boost::shared_ptr<SwapIndex> swapIndex_;
    boost::shared_ptr<IborIndex> iborIndex_;
    Spread iborSpread_;
    Period forwardStart_;
    boost::shared_ptr<CmsCouponPricer> couponPricer_;
    Handle<YieldTermStructure> discountCurve_;
};

} // namespace Zantor
