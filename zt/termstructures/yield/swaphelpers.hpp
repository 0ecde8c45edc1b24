#pragma once

#include "zt/indexes/iborindex.hpp"
#include "zt/termstructures/bootstraphelper.hpp"

namespace Zantor {

class FixedFloatingSwap;
class OvernightIndexedSwap;
class SwapIndex;
class VanillaSwap;

/// A helper quoted as the fixed rate at which a swap is worth nothing. The curve being fitted forecasts the floating
/// leg, and discounts too while the handle of the discounting curve is empty.
///
/// The swap that a helper hands out has a fixed rate of zero. It prices on the helper's curves but does not observe
/// them, and so keeps no results.
class ParSwapHelper : public RelativeDateRateHelper {
public:
    void update() override;

protected:
    ParSwapHelper(const Handle<Quote>& rate, const Handle<YieldTermStructure>& discountingCurve);

    /// Whichever of the two curves discounts; empty while the helper has no curve.
    const Handle<YieldTermStructure>& discounting() const { return discounting_; }
    /// Makes `swap` the helper's instrument. The helper's dates are the swap's start and the latest of its legs' ends
    /// and of the dates that its value reads, which lie past them where its index forecasts over a period that ends
    /// later.
    void adopt(FixedFloatingSwap& swap);
    /// With `spread` added to the floating leg. Leaves the swap's engine and cached results alone.
    Rate parRate(const FixedFloatingSwap& swap, Spread spread, bool includeSettlementDateFlows) const;

private:
    void termStructureChanged() final;

    Handle<YieldTermStructure> discountingCurve_;
    RelinkableHandle<YieldTermStructure> discounting_;
};

/// The conventions of a swap against an Ibor index that the index does not give.
struct SwapConventions {
    Period tenor;
    Calendar calendar; ///< Of both legs.
    Frequency fixedFrequency;
    BusinessDayConvention fixedConvention;
    DayCounter fixedDayCount;
};

/// A swap against an Ibor index plus a quoted spread, laid out by `MakeVanillaSwap` from the index's dealing date, the
/// first business day of the index's fixing calendar from today: on such a day it lays out from today, whatever the
/// legs' calendar says, and unless its forward start is negative it fixes on or after today, also where the legs'
/// calendar is open on a day the index's is not. The spread's handle may be empty. The curves of the indexes are not
/// used.
class SwapRateHelper final : public ParSwapHelper {
public:
    SwapRateHelper(const Handle<Quote>& rate, const SwapIndex& swapIndex, const Handle<Quote>& spread = {},
                   Period forwardStart = Period(), const Handle<YieldTermStructure>& discountingCurve = {});
    SwapRateHelper(const Handle<Quote>& rate, SwapConventions conventions, const IborIndex& iborIndex,
                   const Handle<Quote>& spread = {}, Period forwardStart = Period(),
                   const Handle<YieldTermStructure>& discountingCurve = {});

    Spread spread() const;
    Period forwardStart() const { return forwardStart_; }
    /// Without the spread. A new evaluation date brings a new swap.
    const boost::shared_ptr<VanillaSwap>& swap() const { return swap_; }

    void accept(AcyclicVisitor& visitor) override;

private:
    void initializeDates() override;
    Real impliedQuoteImpl() const override;

    SwapConventions conventions_;
    boost::shared_ptr<IborIndex> index_;
    Handle<Quote> spread_;
    Period forwardStart_;
    boost::shared_ptr<VanillaSwap> swap_;
};

/// A standard swap against an overnight index, whose own curve is not used.
class OvernightSwapHelper : public ParSwapHelper {
public:
    const boost::shared_ptr<OvernightIndexedSwap>& swap() const { return swap_; }

protected:
    OvernightSwapHelper(const Handle<Quote>& fixedRate, const OvernightIndex& index,
                        const Handle<YieldTermStructure>& discountingCurve);

    const boost::shared_ptr<OvernightIndex>& index() const { return index_; }
    void setSwap(boost::shared_ptr<OvernightIndexedSwap> swap);

private:
    Real impliedQuoteImpl() const final;

    boost::shared_ptr<OvernightIndex> index_;
    boost::shared_ptr<OvernightIndexedSwap> swap_;
};

/// Starts `settlementDays` business days after its index's dealing date, as a swap made by `MakeOIS` does.
class OISRateHelper final : public OvernightSwapHelper {
public:
    OISRateHelper(Natural settlementDays, Period tenor, const Handle<Quote>& fixedRate, const OvernightIndex& index,
                  const Handle<YieldTermStructure>& discountingCurve = {});

    void accept(AcyclicVisitor& visitor) override;

private:
    void initializeDates() override;

    Natural settlementDays_;
    Period tenor_;
};

/// Runs between two fixed dates, such as those of a reserve maintenance period.
class DatedOISRateHelper final : public OvernightSwapHelper {
public:
    DatedOISRateHelper(Date startDate, Date endDate, const Handle<Quote>& fixedRate,
                       const OvernightIndex& overnightIndex, const Handle<YieldTermStructure>& discountingCurve = {});

    void accept(AcyclicVisitor& visitor) override;

private:
    void initializeDates() override {}
};

} // namespace Zantor
