/*
 * Collects the terms of an overnight swap and builds it on conversion. Dates given explicitly take
 * precedence over those derived from settlement days, forward start and tenor, and schedule()
 * makes that choice anew at each conversion. A null fixed rate is solved for once the swap exists,
 * before its final engine is attached.
 */
#include "zt/instruments/makeois.hpp"

#include "zt/indexes/iborindex.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

// The end-of-month flag is settled here from the tenor, true for 18 months and false for one week
// or three years. It keeps that value when a termination date later replaces the tenor.
MakeOIS::MakeOIS(Period swapTenor, boost::shared_ptr<OvernightIndex> overnightIndex, Rate fixedRate,
                 Period forwardStart)
    : swapTenor_(swapTenor), overnightIndex_(std::move(overnightIndex)), fixedRate_(fixedRate),
      forwardStart_(forwardStart), endOfMonth_(1 * Months <= swapTenor && swapTenor <= 2 * Years) {
    withDiscountingTermStructure(overnightIndex_->forwardingTermStructure());
}

MakeOIS& MakeOIS::withSettlementDays(Natural settlementDays) {
    settlementDays_ = settlementDays;
    // schedule() prefers an effective date over settlement days, so a date left in place would
    // make this call ineffective. Of the two setters, the one called last wins.
    effectiveDate_ = Date();
    return *this;
}

MakeOIS& MakeOIS::withEffectiveDate(Date effectiveDate) {
    effectiveDate_ = effectiveDate;
    return *this;
}

MakeOIS& MakeOIS::withTerminationDate(Date terminationDate) {
    terminationDate_ = terminationDate;
    swapTenor_ = Period();
    return *this;
}

MakeOIS& MakeOIS::withFixedLegDayCount(const DayCounter& dayCounter) {
    fixedDayCount_ = dayCounter;
    return *this;
}

MakeOIS& MakeOIS::withOvernightLegSpread(Spread spread) {
    overnightSpread_ = spread;
    return *this;
}

MakeOIS& MakeOIS::withDiscountingTermStructure(const Handle<YieldTermStructure>& discountCurve) {
    engine_ = DiscountingSwapEngine::make(discountCurve);
    return *this;
}

Schedule MakeOIS::schedule() const {
    const Calendar& calendar = overnightIndex_->fixingCalendar();
    Date start = effectiveDate_;
    if (start.isNull())
        start = calendar.advance(overnightIndex_->dealingDate(), settlementDays_, Days) + forwardStart_;
    Date end = terminationDate_;
    // Under the end-of-month rule, one month from 30 June ends on 31 July and not on 30 July, if
    // both are the last business days of their months.
    if (end.isNull())
        end = endOfMonth_ ? calendar.advance(start, swapTenor_, ModifiedFollowing, true) : start + swapTenor_;
    return {start,      end, 1 * Years, calendar, ModifiedFollowing, ModifiedFollowing, DateGeneration::Forward,
            endOfMonth_};
}

MakeOIS::operator boost::shared_ptr<OvernightIndexedSwap>() const {
    const bool atTheMoney = fixedRate_ == nullReal;
    // The rate of 0 only holds the place of a null one until the swap can be struck below.
    auto swap = boost::make_shared<OvernightIndexedSwap>(OvernightIndexedSwap::Payer, 1.0, schedule(),
                                                         atTheMoney ? 0.0 : fixedRate_, fixedDayCount_, overnightIndex_,
                                                         overnightSpread_);
    if (atTheMoney)
        swap->strikeAtTheMoney(*overnightIndex_,
                               DiscountingSwapEngine::make(overnightIndex_->forwardingTermStructure(), false));
    swap->setPricingEngine(engine_);
    return swap;
}

} // namespace Zantor
