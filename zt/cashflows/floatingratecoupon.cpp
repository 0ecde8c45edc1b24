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

namespace {

/// A record of a coupon's own, which nobody hears yet.
boost::shared_ptr<FloatingCouponCommon> unheardCopy(const FloatingCouponCommon& record) {
    auto copy = boost::make_shared<FloatingCouponCommon>(record);
    copy->notifier.reset();
    return copy;
}

} // namespace

void PricerChange::notify() {
    for (const auto& notifier : notifiers_)
        notifier->notifyObservers();
    notifiers_.clear();
}

boost::shared_ptr<FloatingCouponCommon>
PricerChange::copyOf(const boost::shared_ptr<FloatingCouponCommon>& record,
                     const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const {
    for (const auto& [from, to] : copies_) {
        if (from.owner_before(record) || record.owner_before(from))
            continue;
        if (auto copy = to.lock(); copy && copy->pricer == pricer)
            return copy;
    }
    return {};
}

void PricerChange::addCopy(const boost::shared_ptr<FloatingCouponCommon>& record,
                           const boost::shared_ptr<FloatingCouponCommon>& copy) {
    copies_.emplace_back(record, copy);
}

void PricerChange::addNotifier(const boost::shared_ptr<CouponNotifier>& notifier) {
    if (notifier && std::ranges::find(notifiers_, notifier) == notifiers_.end())
        notifiers_.push_back(notifier);
}

FloatingRateCoupon::FloatingRateCoupon(const CouponPeriod& period, boost::shared_ptr<InterestRateIndex> index,
                                       const FloatingRateTerms& terms)
    : Coupon(period), gearing_(terms.gearing), spread_(terms.spread) {
    ZT_REQUIRE(gearing_ != 0.0, "Null gearing not allowed");
    const Natural fixingDays = terms.fixingDays == nullNatural ? index->fixingDays() : terms.fixingDays;
    const auto& common = terms.common;
    if (common && common->index == index && (terms.dayCounter.empty() || terms.dayCounter == common->dayCounter)) {
        if (common->fixingDays == fixingDays && common->inArrears == terms.inArrears) {
            common_ = common;
        } else {
            common_ = unheardCopy(*common);
            common_->fixingDays = fixingDays;
            common_->inArrears = terms.inArrears;
        }
    } else {
        DayCounter dayCounter = terms.dayCounter.empty() ? index->dayCounter() : terms.dayCounter;
        common_ = boost::make_shared<FloatingCouponCommon>(FloatingCouponCommon{.index = std::move(index),
                                                                                .dayCounter = std::move(dayCounter),
                                                                                .fixingDays = fixingDays,
                                                                                .inArrears = terms.inArrears});
    }
}

FloatingRateCoupon::FloatingRateCoupon(const FloatingRateCoupon& other)
    : Coupon(other), common_(unheardCopy(*other.common_)), gearing_(other.gearing_), spread_(other.spread_) {}

FloatingRateTerms FloatingRateCoupon::terms() const {
    return {.fixingDays = fixingDays(),
            .inArrears = isInArrears(),
            .gearing = gearing_,
            .spread = spread_,
            .dayCounter = common_->dayCounter,
            .common = common_};
}

Rate FloatingRateCoupon::rate() const {
    FloatingRateCouponPricer* pricer = common_->pricer.get();
    ZT_REQUIRE(pricer, "pricer not set");
    pricer->initialize(*this);
    return pricer->swapletRate();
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
    return index()->fixingCalendar().advance(reference, -static_cast<Integer>(fixingDays()), Days, Preceding);
}

Rate FloatingRateCoupon::indexFixing() const {
    return index()->fixing(fixingDate());
}

Rate FloatingRateCoupon::adjustedFixing() const {
    return (rate() - spread()) / gearing();
}

Rate FloatingRateCoupon::convexityAdjustment() const {
    const Rate fixing = indexFixing();
    return adjustedFixing() - fixing;
}

void FloatingRateCoupon::setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    PricerChange::run([&](PricerChange& change) { setPricer(pricer, change); });
}

void FloatingRateCoupon::setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) {
    if (pricer != common_->pricer) {
        const boost::shared_ptr<CouponNotifier> notifier = common_->notifier;
        const bool alone = common_.use_count() == 1;
        auto copy = change.copyOf(common_, pricer);
        if (!copy && alone) {
            if (notifier) {
                notifier->addPricer(pricer);
                notifier->dropPricer(common_->pricer);
            }
            common_->pricer = pricer;
        } else {
            if (!copy) {
                copy = boost::make_shared<FloatingCouponCommon>(*common_);
                copy->pricer = pricer;
                if (notifier)
                    notifier->addPricer(pricer);
                change.addCopy(common_, copy);
            }
            // The notifier counts each record's pricer once, for as long as some coupon holds the record.
            if (alone && notifier)
                notifier->dropPricer(common_->pricer);
            common_ = std::move(copy);
        }
    }
    change.addNotifier(common_->notifier);
}

void FloatingRateCoupon::offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    PricerChange::run([&](PricerChange& change) { offerPricer(pricer, change); });
}

const boost::shared_ptr<CouponNotifier>& FloatingRateCoupon::notifier() {
    if (!common_->notifier)
        join(boost::make_shared<CouponNotifier>());
    return common_->notifier;
}

const boost::shared_ptr<CouponNotifier>& FloatingRateCoupon::notifier(boost::shared_ptr<CouponNotifier>& group) {
    if (!common_->notifier) {
        if (!group)
            group = boost::make_shared<CouponNotifier>();
        join(group);
    }
    return common_->notifier;
}

void FloatingRateCoupon::join(const boost::shared_ptr<CouponNotifier>& group) {
    boost::shared_ptr<CouponNotifier>& notifier = common_->notifier;
    if (notifier == group)
        return;
    if (notifier) {
        group->registerWith(notifier);
        return;
    }
    notifier = group;
    group->registerWith(common_->index);
    group->addPricer(common_->pricer);
}

void FloatingRateCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Coupon::accept(visitor);
}

OptionCoupon::OptionCoupon(boost::shared_ptr<FloatingRateCoupon> underlying)
    : FloatingRateCoupon(underlying->period(), underlying->index(), underlying->terms()),
      underlying_(std::move(underlying)) {}

void OptionCoupon::setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) {
    underlying_->setPricer(pricer, change);
    FloatingRateCoupon::setPricer(pricer, change);
}

void OptionCoupon::join(const boost::shared_ptr<CouponNotifier>& group) {
    underlying_->join(group);
    FloatingRateCoupon::join(group);
}

void OptionCoupon::offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) {
    underlying_->offerPricer(pricer, change);
    FloatingRateCoupon::setPricer(underlying_->pricer(), change);
}

void OptionCoupon::checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const {
    underlying_->checkPricer(pricer);
}

} // namespace Zantor
