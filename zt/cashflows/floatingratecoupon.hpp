#pragma once

#include "zt/cashflows/coupon.hpp"
#include "zt/handle.hpp"
#include "zt/indexes/iborforecast.hpp"
#include "zt/patterns/failurecollector.hpp"
#include "zt/patterns/observable.hpp"

#include <boost/container/small_vector.hpp>
#include <boost/enable_shared_from_this.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Zantor {

class CouponNotifier;
class FloatingRateCouponPricer;
class InterestRateIndex;
class FloatingRateCoupon;
class YieldTermStructure;

/// What the floating coupons of a leg have in common, held once for all of them: their index, day counter, fixing days,
/// arrears, gearing and spread, and pricer. A record never changes: a coupon that changes its terms moves to the record
/// of the new ones, which `with` finds or makes. The records made from one another form a group with one notifier,
/// which has at most one record of any terms and hears the pricer of each. Gearings and spreads are told apart by their
/// bits: a spread of −0 keeps the sign of a fixing of −0, which +0 does not.
class FloatingCouponCommon final : public boost::enable_shared_from_this<FloatingCouponCommon> {
    struct Key {
        explicit Key() = default;
    };

public:
    /// The first record of a new group.
    static boost::shared_ptr<const FloatingCouponCommon> make(boost::shared_ptr<InterestRateIndex> index,
                                                              DayCounter dayCounter, Natural fixingDays, bool inArrears,
                                                              Real gearing, Spread spread,
                                                              boost::shared_ptr<FloatingRateCouponPricer> pricer = {});
    /// The record of the group with the same terms but another pricer, or other fixing days, arrears, gearing and
    /// spread.
    boost::shared_ptr<const FloatingCouponCommon> with(boost::shared_ptr<FloatingRateCouponPricer> pricer) const;
    boost::shared_ptr<const FloatingCouponCommon> with(Natural fixingDays, bool inArrears, Real gearing,
                                                       Spread spread) const;

    /// Whether this record's terms are those given, gearing and spread to the bit.
    bool hasTerms(Natural otherFixingDays, bool otherArrears, Real otherGearing, Spread otherSpread) const;
    /// Whether the coupons of this record and of `other` are priced alike, in one call: the records are of one group
    /// and differ at most in gearing and spread, which a pricer reads of each coupon.
    bool pricesAlike(const FloatingCouponCommon& other) const {
        return notifier == other.notifier && fixingDays == other.fixingDays && inArrears == other.inArrears &&
               pricer == other.pricer;
    }

    /// For `make` and `with`.
    FloatingCouponCommon(Key, boost::shared_ptr<InterestRateIndex> index, DayCounter dayCounter, Natural fixingDays,
                         bool inArrears, Real gearing, Spread spread,
                         boost::shared_ptr<FloatingRateCouponPricer> pricer,
                         boost::shared_ptr<CouponNotifier> notifier);
    FloatingCouponCommon(const FloatingCouponCommon&) = delete;
    FloatingCouponCommon& operator=(const FloatingCouponCommon&) = delete;
    /// The notifier stops hearing the pricer unless another record of the group has it.
    ~FloatingCouponCommon();

    // What a valuation of a leg's record reads of the record of each run of its swaplets, the fixing days, the arrears,
    // the index and the pricer, after the day counter and the notifier, which it does not read: the records come from
    // places of whole lines, and there what is read fills the second line of the place.
    const DayCounter dayCounter;
    const boost::shared_ptr<CouponNotifier> notifier;
    const Natural fixingDays;
    const bool inArrears;
    const boost::shared_ptr<InterestRateIndex> index;
    const boost::shared_ptr<FloatingRateCouponPricer> pricer;
    // Last: the record of a leg keeps them for each swaplet.
    const Real gearing;
    const Spread spread;

private:
    boost::shared_ptr<const FloatingCouponCommon> within(Natural otherFixingDays, bool otherArrears, Real otherGearing,
                                                         Spread otherSpread,
                                                         boost::shared_ptr<FloatingRateCouponPricer> otherPricer) const;
};

/// What a pricer reads of a floating coupon to value it in one call with the others of its leg whose records are priced
/// alike (`FloatingCouponCommon::pricesAlike`), but for its fixing.
struct SwapletConstants {
    Real gearing;
    Spread spread;
    Time accrualPeriod;
    Real nominal;
};

/// A floating coupon whose amount is its pricer's swaplet, as a pricer reads it: its constants, and its fixing with the
/// period over which an Ibor index forecasts it. Only a coupon on an Ibor index that forecasts over a period of its own
/// has such a period; otherwise its dates are null.
struct Swaplet {
    SwapletConstants constants;
    IborForecast fixing;
};

/// How a swaplet's rate follows from its fixing: gearing × fixing + spread.
struct SwapletRate {
    Real gearing;
    Spread spread;
};

/// Whether a swaplet that accrues over `accrualPeriod` accrues and has a forecast period of its own, over which an Ibor
/// index forecasts its fixing.
inline bool accruesOverForecastPeriod(Time accrualPeriod, const IborForecast& fixing) {
    return accrualPeriod != 0.0 && !fixing.start.isNull();
}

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
    /// day counter agrees with any). Empty, or another index: the coupon makes its own; other fixing days, arrears,
    /// gearing or spread: the coupon takes the record of those, on the same notifier.
    boost::shared_ptr<const FloatingCouponCommon> common{};
};

/// Tells of every change to the indexes and pricers of a group of floating coupons. It hears the index, and the pricer
/// of each record of the group while the record lives. Its `Observable` side comes first, so that its observers lie
/// just before its `Observer` side, where a long notification asks for it (zt/patterns/observable.cpp).
class CouponNotifier final : public Observable, public Observer {
public:
    CouponNotifier() = default;
    CouponNotifier(const CouponNotifier&) = delete;
    CouponNotifier& operator=(const CouponNotifier&) = delete;

    void update() override { notifyObservers(); }

    /// Changes whenever a coupon of the group moves to another record, as when it takes another pricer; what is kept
    /// of the coupons' records is good while it stays as it was. By reference, so that a record can name where it lies
    /// among what its valuation reads.
    const std::uint64_t& recordsVersion() const { return recordsVersion_; }

private:
    friend class FloatingCouponCommon;
    friend class FloatingRateCoupon;

    std::uint64_t recordsVersion_ = 0;

    /// The records of the group that live. A group mostly has one, which needs no allocation of its own.
    boost::container::small_vector<const FloatingCouponCommon*, 1> records_;
    /// The registrations beyond the index's.
    InlineRegistrations pricers_{*this};
};

/// A change of pricers over many coupons, such as a leg's. Coupons that held one record and get one pricer end up on
/// one record of the new terms, and the notifiers of the coupons changed are told once, at the end: each of them, even
/// if the observers of another fail.
class PricerChange {
public:
    /// Makes the steps of one change, `steps(change)`, and notifies whether they succeed or fail. The error of a step
    /// comes before that of a notification.
    template <class Steps>
    static void run(Steps&& steps) {
        PricerChange change;
        try {
            steps(change);
        } catch (...) {
            change.notify();
            throw;
        }
        change.notify().raiseIfFailed();
    }

    PricerChange(const PricerChange&) = delete;
    PricerChange& operator=(const PricerChange&) = delete;

private:
    friend class FloatingRateCoupon;

    PricerChange() = default;

    /// Tells every notifier, and gives back the failures of their observers.
    FailureCollector notify() const noexcept;
    void addNotifier(const boost::shared_ptr<CouponNotifier>& notifier);

    std::vector<boost::shared_ptr<CouponNotifier>> notifiers_;
};

/// A coupon on the fixing of an index. Its pricer supplies the rate, which is never cached. The coupon keeps no state
/// and observes nothing itself, and never notifies as an event: its notifier tells of what changes its rate. So it is
/// no observable to register with (`registerWith(coupon)` does not compile, and through a pointer to a cash flow it
/// fails); register with `notifier()`.
class FloatingRateCoupon : public Coupon {
public:
    using NotAnObservable = void;

    /// Fails for a gearing of 0.
    FloatingRateCoupon(const CouponPeriod& period, boost::shared_ptr<InterestRateIndex> index,
                       const FloatingRateTerms& terms = {});
    /// The copy has the same pricer, and a notifier of its own.
    FloatingRateCoupon(const FloatingRateCoupon& other);
    FloatingRateCoupon& operator=(const FloatingRateCoupon&) = delete;

    /// Fails with "pricer not set" until there is one. A class that overrides it gives no `swaplet`.
    Rate rate() const override;
    /// The same as this class's `rate`, with the pricer set up for this coupon's caplet and floorlet rates.
    Rate rateForOptions() const;
    Real amount() const final;
    Real accruedAmount(Date date) const final;
    DayCounter dayCounter() const final { return common_->dayCounter; }
    /// The amount, discounted to the curve's reference date.
    Real price(const Handle<YieldTermStructure>& discountingCurve) const;

    const boost::shared_ptr<InterestRateIndex>& index() const { return common_->index; }
    /// With the index's fixing days and day counter filled in, and the coupon's record.
    FloatingRateTerms terms() const;
    Natural fixingDays() const { return common_->fixingDays; }
    Real gearing() const { return common_->gearing; }
    Spread spread() const { return common_->spread; }
    bool isInArrears() const { return common_->inArrears; }

    virtual Date fixingDate() const;
    /// The stored fixing or its forecast, without any adjustment.
    virtual Rate indexFixing() const;
    /// The fixing that the rate implies: (rate − spread) / gearing.
    Rate adjustedFixing() const;
    /// The adjusted fixing less the index fixing.
    virtual Rate convexityAdjustment() const;

    const boost::shared_ptr<FloatingRateCouponPricer>& pricer() const { return common_->pricer; }
    /// What the coupon shares with the others of its leg of the same terms: the pricer, the gearing and the spread
    /// among them.
    const FloatingCouponCommon& common() const { return *common_; }
    /// What the pricer reads of this coupon to value it with others whose records are priced alike, when the coupon's
    /// amount is what its pricer gives for a swaplet; none for a coupon with options, or whose rate is its own.
    virtual std::optional<Swaplet> swaplet() const;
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
    /// the fixings) and the pricer. The coupons of a leg, and those built on one of them, share it.
    const boost::shared_ptr<CouponNotifier>& notifier() const { return common_->notifier; }

    void accept(AcyclicVisitor& visitor) override;

private:
    /// Registering through a pointer to a cash flow, which cannot tell, fails at run time.
    bool notifies() const noexcept final { return false; }

    boost::shared_ptr<const FloatingCouponCommon> common_;
};

// A floating coupon keeps its period and its record alone, which the coupons of a leg share.
static_assert(sizeof(FloatingRateCoupon) == sizeof(Coupon) + sizeof(boost::shared_ptr<const FloatingCouponCommon>),
              "a floating coupon keeps its record alone");

/// The base of coupons that add options to another floating coupon, whose terms and pricer they share.
class OptionCoupon : public FloatingRateCoupon {
public:
    const boost::shared_ptr<FloatingRateCoupon>& underlying() const { return underlying_; }

    Rate convexityAdjustment() const override { return underlying_->convexityAdjustment(); }
    std::optional<Swaplet> swaplet() const final;
    /// What the underlying coupon reads.
    Date latestDateRead() const final { return std::max(date(), underlying_->latestDateRead()); }
    using FloatingRateCoupon::offerPricer;
    using FloatingRateCoupon::setPricer;
    void setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) override;
    void offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) override;
    void checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const override;

protected:
    /// Shares the record of `underlying`, and so its notifier.
    explicit OptionCoupon(boost::shared_ptr<FloatingRateCoupon> underlying);

private:
    boost::shared_ptr<FloatingRateCoupon> underlying_;
};

} // namespace Zantor
