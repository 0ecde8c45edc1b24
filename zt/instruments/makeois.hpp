#pragma once

#include "zt/handle.hpp"
#include "zt/instruments/overnightindexedswap.hpp"

namespace Zantor {

class YieldTermStructure;

/// Builds a market-standard payer overnight swap on a nominal of 1 that starts `forwardStart` after spot, the
/// settlement days after the index's dealing date (the next business day of its fixing calendar on a weekend or
/// holiday). It pays once a year with any stub last, and follows the end-of-month rule for tenors from one month to two
/// years. A null fixed rate stands for the fair one on the index's forwarding curve, whatever curve the swap discounts
/// on.
class MakeOIS {
public:
    MakeOIS(Period swapTenor, boost::shared_ptr<OvernightIndex> overnightIndex, Rate fixedRate = nullReal,
            Period forwardStart = Period());

    /// 2 by default. Discards an effective date given earlier.
    MakeOIS& withSettlementDays(Natural settlementDays);
    MakeOIS& withEffectiveDate(Date effectiveDate);
    /// Takes the place of the swap tenor.
    MakeOIS& withTerminationDate(Date terminationDate);
    /// By default the index's.
    MakeOIS& withFixedLegDayCount(const DayCounter& dayCounter);
    MakeOIS& withOvernightLegSpread(Spread spread);
    /// By default the index's forwarding curve.
    MakeOIS& withDiscountingTermStructure(const Handle<YieldTermStructure>& discountCurve);

    operator boost::shared_ptr<OvernightIndexedSwap>() const;

private:
    Schedule schedule() const;

    Period swapTenor_;
    boost::shared_ptr<OvernightIndex> overnightIndex_;
    Rate fixedRate_;
    Period forwardStart_;
    bool endOfMonth_;
    Natural settlementDays_ = 2;
    Date effectiveDate_;
    Date terminationDate_;
    DayCounter fixedDayCount_;
    Spread overnightSpread_ = 0.0;
    boost::shared_ptr<PricingEngine> engine_;
};

} // namespace Zantor
