/*
 * Builds both legs of the swap over one span of dates and attaches a discounting engine. Start and
 * end come from startDate() and the swap tenor for either leg, while the calendar, the convention
 * and the payment interval differ. The dates are worked out anew whenever a leg is built, so they
 * follow the Ibor index's dealing date.
 */
#include "zt/instruments/makecms.hpp"

#include "zt/cashflows/cmscoupon.hpp"
#include "zt/cashflows/cmscouponpricer.hpp"
#include "zt/cashflows/iborcoupon.hpp"
#include "zt/indexes/swapindex.hpp"
#include "zt/pricingengines/swap/discountingswapengine.hpp"
#include "zt/time/daycounters/actualfixed.hpp"

#include <boost/make_shared.hpp>

namespace Zantor {

// The curve is read from the member `swapIndex_`, because the parameter of that name has already
// been moved from.
MakeCms::MakeCms(Period swapTenor, boost::shared_ptr<SwapIndex> swapIndex, boost::shared_ptr<IborIndex> iborIndex,
                 Spread iborSpread, Period forwardStart)
    : swapTenor_(swapTenor), swapIndex_(std::move(swapIndex)), iborIndex_(std::move(iborIndex)),
      iborSpread_(iborSpread), forwardStart_(forwardStart), discountCurve_(swapIndex_->forwardingTermStructure()) {}

MakeCms& MakeCms::withCmsCouponPricer(boost::shared_ptr<CmsCouponPricer> pricer) {
    couponPricer_ = std::move(pricer);
    return *this;
}

MakeCms& MakeCms::withDiscountingTermStructure(const Handle<YieldTermStructure>& discountCurve) {
    discountCurve_ = discountCurve;
    return *this;
}

namespace {

constexpr BusinessDayConvention cmsConvention = ModifiedFollowing;

} // namespace

Date MakeCms::startDate() const {
    Date start = iborIndex_->valueDate(iborIndex_->dealingDate()) + forwardStart_;
    // A negative forward start asks for a swap already under way, whose first fixings may lie in
    // the past, so the start is left alone.
    if (forwardStart_.length() < 0)
        return start;
    // Each leg fixes on its own index's calendar: the start moves until neither fixes before today.
    for (Date tried; start != tried;) {
        // `tried` begins as a null date, so both indexes are asked at least once. A move made for
        // one index can upset the other, hence the loop ends only after a full pass that leaves
        // the date unchanged.
        tried = start;
        start = swapIndex_->startFixingFromToday(start, swapIndex_->fixingCalendar(), cmsConvention);
        start =
            iborIndex_->startFixingFromToday(start, iborIndex_->fixingCalendar(), iborIndex_->businessDayConvention());
    }
    return start;
}

Schedule MakeCms::schedule(Period tenor, const Calendar& calendar, BusinessDayConvention convention) const {
    const Date start = startDate();
    // The end is not adjusted here; the schedule receives the convention for that. Dates are
    // generated backward from the end, so a stub would come first.
    return {start, start + swapTenor_, tenor, calendar, convention, convention, DateGeneration::Backward, false};
}

Leg MakeCms::cmsLeg() const {
    constexpr Rate cap = 2.0;
    Leg leg = CmsLeg(schedule(3 * Months, swapIndex_->fixingCalendar(), cmsConvention), swapIndex_)
                  .withNotionals(1.0)
                  .withPaymentDayCounter(Actual360())
                  .withPaymentAdjustment(cmsConvention)
                  .withCaps(cap);
    if (couponPricer_)
        setCouponPricer(leg, couponPricer_);
    return leg;
}

Leg MakeCms::iborLeg() const {
    // Checked here and not in the constructor, so cmsLeg() still works on a builder with a null
    // spread.
    ZT_REQUIRE(iborSpread_ != nullReal, "null spread set");
    const BusinessDayConvention convention = iborIndex_->businessDayConvention();
    return IborLeg(schedule(iborIndex_->tenor(), iborIndex_->fixingCalendar(), convention), iborIndex_)
        .withNotionals(1.0)
        .withPaymentAdjustment(convention)
        .withSpreads(iborSpread_);
}

MakeCms::operator boost::shared_ptr<Swap>() const {
    // Built in a statement of its own because C++ leaves the order of evaluating arguments open:
    // this way cmsLeg() runs, and fails, before iborLeg().
    Leg paid = cmsLeg();
    auto swap = boost::make_shared<Swap>(std::move(paid), iborLeg());
    swap->setPricingEngine(DiscountingSwapEngine::make(discountCurve_));
    return swap;
}

} // namespace Zantor
