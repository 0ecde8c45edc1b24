#pragma once

#include "zt/cashflows/coupon.hpp"
#include "zt/handle.hpp"
#include "zt/patterns/observable.hpp"

#include <boost/container/small_vector.hpp>
#include <boost/weak_ptr.hpp>

#include <utility>
#include <vector>

namespace Zantor {

class CouponNotifier;
class FloatingRateCouponPricer;
class InterestRateIndex;
class YieldTermStructure;

/// What the floating coupons of a leg have in common, held once for all of them. A coupon given a pricer of its own
/// gets a record of its own; the notifier is the one of every coupon that holds the record.
struct FloatingCouponCommon {
    boost::shared_ptr<InterestRateIndex> index{};
    DayCounter dayCounter{};
    Natural fixingDays = nullNatural;
    bool inArrears = false;
    boost::shared_ptr<FloatingRateCouponPricer> pricer{};
    boost::shared_ptr<CouponNotifier> notifier{};
};

/// How a coupon's rate follows from its index: gearing × fixing + spread.
struct FloatingRateTerms {
    /// Business days from the fixing to the accrual start (to the accrual end, in arrears). Null: the index's.
    Natural fixingDays = nullNatural;
    bool inArrears = false;
    Real gearing = 1.0;
    Spread spread = 0.0;
    /// Empty: the index's.
    DayCounter dayCounter{};
    /// The leg's record, which the coupon holds if it is on the same index and the terms above agree with it (an empty
    /// day counter agrees with any). Empty, or another index: the coupon makes its own; other fixing days or arrears:
    /// the coupon copies the record without its notifier.
    boost::shared_ptr<FloatingCouponCommon> common{};
};

/// Tells of every change to the indexes and pricers of a group of floating coupons, and keeps no state. It hears a
/// pricer while some coupon of the group uses it.
class CouponNotifier final : public Observer, public Observable {
public:
    CouponNotifier() = default;
    CouponNotifier(const CouponNotifier&) = delete;
    CouponNotifier& operator=(const CouponNotifier&) = delete;

    void update() override { notifyObservers(); }

private:
    friend class FloatingRateCoupon;

    void addPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer);
    void dropPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer);

    /// Each pricer heard, with the number of records of the group that use it. A group mostly hears one, which needs
    /// no allocation of its own.
    boost::container::small_vector<std::pair<const FloatingRateCouponPricer*, Size>, 1> pricerUses_;
    /// The registrations beyond the index's.
    InlineRegistrations pricers_{*this};
};

/// A change of pricers over many coupons, such as a leg's. Coupons that held one record and get one pricer end up on
/// one copy of it, and the notifiers of the coupons changed are told once, at the end.
class PricerChange {
public:
    /// Makes the steps of one change, `steps(change)`, and notifies whether they succeed or fail.
    template <class Steps>
    static void run(Steps&& steps) {
        PricerChange change;
        try {
            steps(change);
        } catch (...) {
            change.notify();
            throw;
        }
        change.notify();
    }

    PricerChange(const PricerChange&) = delete;
    PricerChange& operator=(const PricerChange&) = delete;

private:
    friend class FloatingRateCoupon;

    PricerChange() = default;

    void notify();
    /// The copy of `record` made for `pricer` in this change, if a coupon still holds it.
    boost::shared_ptr<FloatingCouponCommon> copyOf(const boost::shared_ptr<FloatingCouponCommon>& record,
                                                   const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const;
    void addCopy(const boost::shared_ptr<FloatingCouponCommon>& record,
                 const boost::shared_ptr<FloatingCouponCommon>& copy);
    void addNotifier(const boost::shared_ptr<CouponNotifier>& notifier);

    /// Each record copied and its copy. Neither is kept alive: the records are the coupons' to keep.
    std::vector<std::pair<boost::weak_ptr<FloatingCouponCommon>, boost::weak_ptr<FloatingCouponCommon>>> copies_;
    std::vector<boost::shared_ptr<CouponNotifier>> notifiers_;
};

/// A coupon on the fixing of an index. Its pricer supplies the rate, which is never cached. The coupon keeps no state
/// and observes nothing itself, and never notifies as an event: its notifier tells of what changes its rate.
class FloatingRateCoupon : public Coupon {
public:
    /// Fails for a gearing of 0.
    FloatingRateCoupon(const CouponPeriod& period, boost::shared_ptr<InterestRateIndex> index,
                       const FloatingRateTerms& terms = {});
    /// The copy has the same pricer, and a notifier of its own.
    FloatingRateCoupon(const FloatingRateCoupon& other);
    FloatingRateCoupon& operator=(const FloatingRateCoupon&) = delete;

    /// Fails with "pricer not set" until there is one.
    Rate rate() const override;
    Real amount() const final;
    Real accruedAmount(Date date) const final;
    DayCounter dayCounter() const final { return common_->dayCounter; }
    /// The amount, discounted to the curve's reference date.
    Real price(const Handle<YieldTermStructure>& discountingCurve) const;

    const boost::shared_ptr<InterestRateIndex>& index() const { return common_->index; }
    /// With the index's fixing days and day counter filled in, and the coupon's record.
    FloatingRateTerms terms() const;
    Natural fixingDays() const { return common_->fixingDays; }
    Real gearing() const { return gearing_; }
    Spread spread() const { return spread_; }
    bool isInArrears() const { return common_->inArrears; }

    virtual Date fixingDate() const;
    /// The stored fixing or its forecast, without any adjustment.
    virtual Rate indexFixing() const;
    /// The fixing that the rate implies: (rate − spread) / gearing.
    Rate adjustedFixing() const;
    /// The adjusted fixing less the index fixing.
    virtual Rate convexityAdjustment() const;

    const boost::shared_ptr<FloatingRateCouponPricer>& pricer() const { return common_->pricer; }
    /// Installs any pricer, or none, and notifies.
    void setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer);
    /// The same as a step of `change`, which notifies at its end.
    virtual void setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change);
    /// What `setCouponPricer` asks of each coupon of a leg; it notifies if the coupon takes the pricer.
    void offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer);
    /// The same as a step of `change`. A kind of coupon that takes its pricer from the user overrides it to check the
    /// pricer's kind and install it; the others ignore the offer.
    virtual void offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>&, PricerChange&) {}
    /// Fails, as `offerPricer` would, when this kind of coupon takes its pricer from the user and `pricer` is of
    /// another kind; changes nothing.
    virtual void checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>&) const {}

    /// What to register with to hear of every change to the rate: the index (and through it the evaluation date and
    /// the fixings), the pricer and, for a coupon on another, whatever that one hears. It is made at the first request.
    const boost::shared_ptr<CouponNotifier>& notifier();
    /// The same, except that a coupon without a notifier joins `group` (made if empty), so that many share one.
    const boost::shared_ptr<CouponNotifier>& notifier(boost::shared_ptr<CouponNotifier>& group);

    void accept(AcyclicVisitor& visitor) override;

private:
    friend class OptionCoupon;

    /// Makes `group` the notifier of the coupon and of all that share its record, hearing the index and the pricer. A
    /// coupon that has a notifier keeps it, and `group` hears that one.
    virtual void join(const boost::shared_ptr<CouponNotifier>& group);

    boost::shared_ptr<FloatingCouponCommon> common_;
    Real gearing_;
    Spread spread_;
};

/// The base of coupons that add options to another floating coupon, whose terms and pricer they share.
class OptionCoupon : public FloatingRateCoupon {
public:
    const boost::shared_ptr<FloatingRateCoupon>& underlying() const { return underlying_; }

    Rate convexityAdjustment() const override { return underlying_->convexityAdjustment(); }
    using FloatingRateCoupon::offerPricer;
    using FloatingRateCoupon::setPricer;
    void setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) override;
    void offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) override;
    void checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const override;

protected:
    explicit OptionCoupon(boost::shared_ptr<FloatingRateCoupon> underlying);

private:
    void join(const boost::shared_ptr<CouponNotifier>& group) override;

    boost::shared_ptr<FloatingRateCoupon> underlying_;
};

} // namespace Zantor
