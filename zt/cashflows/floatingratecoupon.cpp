#include "zt/cashflows/floatingratecoupon.hpp"

#include "zt/cashflows/couponpricer.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/interestrateindex.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <algorithm>

namespace Zantor {

void CouponNotifier::addPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    if (!pricer)
        return;
    const auto use = std::ranges::find(pricerUses_, pricer.get(), [](const auto& entry) { return entry.first; });
    if (use != pricerUses_.end()) {
        ++use->second;
    } else {
        pricerUses_.emplace_back(pricer.get(), 1);
        registerWith(pricer);
    }
}

void CouponNotifier::dropPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    const auto use = std::ranges::find(pricerUses_, pricer.get(), [](const auto& entry) { return entry.first; });
    if (!pricer || use == pricerUses_.end() || --use->second > 0)
        return;
    pricerUses_.erase(use);
    unregisterWith(pricer);
}

FloatingRateCoupon::FloatingRateCoupon(const CouponPeriod& period, boost::shared_ptr<InterestRateIndex> index,
                                       const FloatingRateTerms& terms)
    : Coupon(period), index_(std::move(index)), terms_(terms) {
    ZT_REQUIRE(terms_.gearing != 0.0, "Null gearing not allowed");
    if (terms_.fixingDays == nullNatural)
        terms_.fixingDays = index_->fixingDays();
    if (terms_.dayCounter.empty())
        terms_.dayCounter = index_->dayCounter();
}

FloatingRateCoupon::FloatingRateCoupon(const FloatingRateCoupon& other)
    : Coupon(other), index_(other.index_), terms_(other.terms_), pricer_(other.pricer_) {}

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
    if (!notifier_) {
        pricer_ = pricer;
        return;
    }
    notifier_->addPricer(pricer);
    notifier_->dropPricer(pricer_);
    pricer_ = pricer;
    notifier_->notifyObservers();
}

const boost::shared_ptr<CouponNotifier>& FloatingRateCoupon::notifier() {
    if (!notifier_)
        join(boost::make_shared<CouponNotifier>());
    return notifier_;
}

const boost::shared_ptr<CouponNotifier>& FloatingRateCoupon::notifier(boost::shared_ptr<CouponNotifier>& group) {
    if (!notifier_) {
        if (!group)
            group = boost::make_shared<CouponNotifier>();
        join(group);
    }
    return notifier_;
}

void FloatingRateCoupon::join(const boost::shared_ptr<CouponNotifier>& group) {
    if (notifier_ == group)
        return;
    if (notifier_) {
        group->registerWith(notifier_);
        return;
    }
    notifier_ = group;
    group->registerWith(index_);
    group->addPricer(pricer_);
}

void FloatingRateCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Coupon::accept(visitor);
}

OptionCoupon::OptionCoupon(boost::shared_ptr<FloatingRateCoupon> underlying)
    : FloatingRateCoupon(underlying->period(), underlying->index(), underlying->terms()),
      underlying_(std::move(underlying)) {}

void OptionCoupon::setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    underlying_->setPricer(pricer);
    FloatingRateCoupon::setPricer(pricer);
}

void OptionCoupon::join(const boost::shared_ptr<CouponNotifier>& group) {
    underlying_->join(group);
    FloatingRateCoupon::join(group);
}

void OptionCoupon::offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    underlying_->offerPricer(pricer);
    FloatingRateCoupon::setPricer(underlying_->pricer());
}

} // namespace Zantor
