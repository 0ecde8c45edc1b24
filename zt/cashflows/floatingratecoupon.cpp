#include "zt/cashflows/floatingratecoupon.hpp"

#include "zt/cashflows/couponpricer.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/interestrateindex.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

namespace Zantor {

FloatingRateCoupon::FloatingRateCoupon(const CouponPeriod& period, boost::shared_ptr<InterestRateIndex> index,
                                       const FloatingRateTerms& terms)
    : Coupon(period), index_(std::move(index)), terms_(terms) {
    ZT_REQUIRE(terms_.gearing != 0.0, "Null gearing not allowed");
    if (terms_.fixingDays == nullNatural)
        terms_.fixingDays = index_->fixingDays();
    if (terms_.dayCounter.empty())
        terms_.dayCounter = index_->dayCounter();
    registerWith(index_);
}

Rate FloatingRateCoupon::rate() const {
    ZT_REQUIRE(pricer_, "pricer not set");
    pricer_->initialize(*this);
    return pricer_->swapletRate();
}

Real FloatingRateCoupon::amount() const {
    return rate() * accrualPeriod() * nominal();
}

Real FloatingRateCoupon::accruedAmount(Date date) const {
    return isAccruing(date) ? nominal() * rate() * accruedPeriod(date) : 0.0;
}

Real FloatingRateCoupon::price(const Handle<YieldTermStructure>& discountingCurve) const {
    const Real paid = amount();
    return paid * discountingCurve->discount(date());
}

Date FloatingRateCoupon::fixingDate() const {
    const Date reference = isInArrears() ? accrualEndDate() : accrualStartDate();
    return index_->fixingCalendar().advance(reference, -static_cast<Integer>(fixingDays()), Days, Preceding);
}

Rate FloatingRateCoupon::indexFixing() const {
    return index_->fixing(fixingDate());
}

Rate FloatingRateCoupon::adjustedFixing() const {
    return (rate() - spread()) / gearing();
}

Rate FloatingRateCoupon::convexityAdjustment() const {
    const Rate fixing = indexFixing();
    return adjustedFixing() - fixing;
}

void FloatingRateCoupon::setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    unregisterWith(pricer_);
    pricer_ = pricer;
    registerWith(pricer_);
    update();
}

void FloatingRateCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Coupon::accept(visitor);
}

OptionCoupon::OptionCoupon(boost::shared_ptr<FloatingRateCoupon> underlying)
    : FloatingRateCoupon(underlying->period(), underlying->index(), underlying->terms()),
      underlying_(std::move(underlying)) {
    registerWith(underlying_);
}

void OptionCoupon::setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    underlying_->setPricer(pricer);
    FloatingRateCoupon::setPricer(pricer);
}

void OptionCoupon::offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    underlying_->offerPricer(pricer);
    FloatingRateCoupon::setPricer(underlying_->pricer());
}

} // namespace Zantor
