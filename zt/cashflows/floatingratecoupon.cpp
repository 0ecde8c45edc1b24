/*
 * Values floating-rate coupons through their pricer and shares the terms they have in common.
 * Coupons hold a `FloatingCouponCommon` record, and records that differ in pricer, fixing days,
 * arrears, gearing or spread form a group around one `CouponNotifier`, which observes the index
 * and the pricers for them. A new pricer therefore means moving the coupon to another record, not
 * altering the one it shares. `PricerChange` collects the notifiers concerned, each once, and
 * `notify` tells their observers. The amount, accrued amount, price and adjusted fixing all start
 * from `rate()`, which fails until a pricer is set.
 */
#include "zt/cashflows/floatingratecoupon.hpp"

#include "common/prefetchahead.hpp"
#include "common/slab.hpp"
#include "zt/cashflows/couponpricer.hpp"
#include "zt/cashflows/legkernel.hpp"
#include "zt/errors.hpp"
#include "zt/indexes/interestrateindex.hpp"
#include "zt/math/comparison.hpp"
#include "zt/termstructures/yieldtermstructure.hpp"

#include <algorithm>
#include <cstddef>

namespace Zantor {

// A leg's record names, of the record of each of its runs, the bytes from the fixing days to the pricer's end, which
// hold all that its valuation reads (`LegRecord::reads`): the fixing days, the arrears, the index and the pricer. A
// record comes from a place of whole lines, after the count of owners and the pointer to the record that its block
// keeps first (`Common::slabSharedOffset` bytes), so that those bytes fill one line, the second of the place, past
// the base, the day counter and the notifier. The gearing and spread, which the leg's record keeps for each swaplet,
// come last.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
namespace {
using Record = FloatingCouponCommon;
} // namespace
// `inArrears` sits in the gap between `fixingDays` and the pointer-aligned `index`. The last two
// conditions are the bounds of the line: `fixingDays` must not start before it, nor `pricer` end
// after it. Moving or adding a member among these stops the build here.
static_assert(offsetof(Record, dayCounter) == sizeof(boost::enable_shared_from_this<Record>) &&
                  offsetof(Record, notifier) == offsetof(Record, dayCounter) + sizeof(Record::dayCounter) &&
                  offsetof(Record, fixingDays) == offsetof(Record, notifier) + sizeof(Record::notifier) &&
                  offsetof(Record, inArrears) == offsetof(Record, fixingDays) + sizeof(Natural) &&
                  offsetof(Record, index) == offsetof(Record, fixingDays) + sizeof(void*) &&
                  offsetof(Record, pricer) == offsetof(Record, index) + sizeof(Record::index) &&
                  Common::slabSharedOffset + offsetof(Record, fixingDays) >= Common::cacheLineBytes &&
                  Common::slabSharedOffset + offsetof(Record, pricer) + sizeof(Record::pricer) <=
                      2 * Common::cacheLineBytes,
              "what a valuation reads of a floating coupons' record fills the second line of its place");
static_assert(offsetof(Record, gearing) == offsetof(Record, pricer) + sizeof(Record::pricer) &&
                  offsetof(Record, spread) == offsetof(Record, gearing) + sizeof(Real) &&
                  sizeof(Record) == offsetof(Record, spread) + sizeof(Spread),
              "a floating coupons' record ends with its gearing and spread, and holds no padding");
#pragma GCC diagnostic pop

// Starts a new group with its own notifier. `within` adds further records to an existing group.
boost::shared_ptr<const FloatingCouponCommon>
FloatingCouponCommon::make(boost::shared_ptr<InterestRateIndex> index, DayCounter dayCounter, Natural fixingDays,
                           bool inArrears, Real gearing, Spread spread,
                           boost::shared_ptr<FloatingRateCouponPricer> pricer) {
    auto notifier = Common::makeSlabShared<CouponNotifier>();
    // Done once for the group, as its records share the index, and before `index` is moved into
    // the record below.
    notifier->registerWith(index);
    return Common::makeSlabShared<FloatingCouponCommon, true>(Key(), std::move(index), std::move(dayCounter),
                                                              fixingDays, inArrears, gearing, spread, std::move(pricer),
                                                              std::move(notifier));
}

FloatingCouponCommon::FloatingCouponCommon(Key, boost::shared_ptr<InterestRateIndex> index, DayCounter dayCounter,
                                           Natural fixingDays, bool inArrears, Real gearing, Spread spread,
                                           boost::shared_ptr<FloatingRateCouponPricer> pricer,
                                           boost::shared_ptr<CouponNotifier> notifier)
    : dayCounter(std::move(dayCounter)), notifier(std::move(notifier)), fixingDays(fixingDays), inArrears(inArrears),
      index(std::move(index)), pricer(std::move(pricer)), gearing(gearing), spread(spread) {
    // `this->` is needed: the parameters of the same names have been moved from, so a plain
    // `pricer` or `notifier` would be empty here.
    this->notifier->registerWith(this->pricer);
    // A plain pointer that owns nothing; the destructor takes it out again, so the list names
    // living records only.
    this->notifier->records_.push_back(this);
}

FloatingCouponCommon::~FloatingCouponCommon() {
    auto& records = notifier->records_;
    // Removed before the search below, which would otherwise find this record itself and never let
    // go of the pricer.
    records.erase(std::ranges::find(records, this));
    // The notifier keeps observing a pricer while another record of the group uses it. If two
    // records share one, the first to go leaves the registration and the second ends it.
    if (pricer && std::ranges::none_of(records, [&](const auto* record) { return record->pricer == pricer; }))
        notifier->unregisterWith(pricer);
}

boost::shared_ptr<const FloatingCouponCommon>
FloatingCouponCommon::with(boost::shared_ptr<FloatingRateCouponPricer> otherPricer) const {
    return within(fixingDays, inArrears, gearing, spread, std::move(otherPricer));
}

boost::shared_ptr<const FloatingCouponCommon> FloatingCouponCommon::with(Natural otherFixingDays, bool otherArrears,
                                                                         Real otherGearing, Spread otherSpread) const {
    return within(otherFixingDays, otherArrears, otherGearing, otherSpread, pricer);
}

// Leaves out the index, the day counter and the pricer, which callers have to match themselves.
bool FloatingCouponCommon::hasTerms(Natural otherFixingDays, bool otherArrears, Real otherGearing,
                                    Spread otherSpread) const {
    return fixingDays == otherFixingDays && inArrears == otherArrears && sameBits(gearing, otherGearing) &&
           sameBits(spread, otherSpread);
}

// Looks for a matching record before making one, so equal coupons end up on the same record. In a
// leg of twenty periods whose spread changes once, after the tenth, the eleventh coupon adds a
// second record and the later ones find it.
boost::shared_ptr<const FloatingCouponCommon>
FloatingCouponCommon::within(Natural otherFixingDays, bool otherArrears, Real otherGearing, Spread otherSpread,
                             boost::shared_ptr<FloatingRateCouponPricer> otherPricer) const {
    // The records of a group share the index and the day counter.
    for (const FloatingCouponCommon* record : notifier->records_)
        if (record->pricer == otherPricer && record->hasTerms(otherFixingDays, otherArrears, otherGearing, otherSpread))
            return record->shared_from_this();
    // Passing on the notifier puts the new record in this group; its constructor registers the
    // notifier with the new pricer.
    return Common::makeSlabShared<FloatingCouponCommon, true>(Key(), index, dayCounter, otherFixingDays, otherArrears,
                                                              otherGearing, otherSpread, std::move(otherPricer),
                                                              notifier);
}

// Failures are returned, not thrown, as nothing may escape a `noexcept` function.
FailureCollector PricerChange::notify() const noexcept {
    FailureCollector failures;
    for (const auto& notifier : notifiers_)
        failures.run([&notifier] { notifier->notifyObservers(); });
    return failures;
}

// Coupons of one leg mostly share a notifier: forty coupons of one group leave one entry, and so
// one notification.
void PricerChange::addNotifier(const boost::shared_ptr<CouponNotifier>& notifier) {
    if (std::ranges::find(notifiers_, notifier) == notifiers_.end())
        notifiers_.push_back(notifier);
}

FloatingRateCoupon::FloatingRateCoupon(const CouponPeriod& period, boost::shared_ptr<InterestRateIndex> index,
                                       const FloatingRateTerms& terms)
    : Coupon(period) {
    // `adjustedFixing` divides by the gearing.
    ZT_REQUIRE(terms.gearing != 0.0, "Null gearing not allowed");
    // Resolved before the comparison below, so that a null and the index's own number count as the
    // same terms.
    const Natural fixingDays = terms.fixingDays == nullNatural ? index->fixingDays() : terms.fixingDays;
    const auto& common = terms.common;
    // The offered record serves only the same index object and the same day counter; an empty day
    // counter accepts the record's. Otherwise the coupon starts a group of its own.
    if (common && common->index == index && (terms.dayCounter.empty() || terms.dayCounter == common->dayCounter)) {
        if (common->hasTerms(fixingDays, terms.inArrears, terms.gearing, terms.spread))
            common_ = common;
        else
            common_ = common->with(fixingDays, terms.inArrears, terms.gearing, terms.spread);
    } else {
        // Read while `index` is still set: the next statement moves it away.
        DayCounter dayCounter = terms.dayCounter.empty() ? index->dayCounter() : terms.dayCounter;
        common_ = FloatingCouponCommon::make(std::move(index), std::move(dayCounter), fixingDays, terms.inArrears,
                                             terms.gearing, terms.spread);
    }
}

// The copy has equal terms and the same pricer but a record and notifier of its own, so a later
// pricer change on either coupon goes through that coupon's notifier alone.
FloatingRateCoupon::FloatingRateCoupon(const FloatingRateCoupon& other)
    : Coupon(other),
      common_(FloatingCouponCommon::make(other.index(), other.dayCounter(), other.fixingDays(), other.isInArrears(),
                                         other.gearing(), other.spread(), other.pricer())) {}

// Includes the record, so a coupon made from these terms on the same index shares it, as
// `OptionCoupon` does.
FloatingRateTerms FloatingRateCoupon::terms() const {
    return {.fixingDays = fixingDays(),
            .inArrears = isInArrears(),
            .gearing = gearing(),
            .spread = spread(),
            .dayCounter = common_->dayCounter,
            .common = common_};
}

namespace {

/// The pricer of the coupons that hold `record`; fails until they have one.
FloatingRateCouponPricer& pricerOf(const FloatingCouponCommon& record) {
    FloatingRateCouponPricer* pricer = record.pricer.get();
    ZT_REQUIRE(pricer, "pricer not set");
    return *pricer;
}

/// A leg's notifier tells its instrument, one among thousands that an index tells of a move of its curve: a long
/// notification asks ahead for the instrument that each notifier tells, and for the start of its object.
[[maybe_unused]] const bool chainAheadKnown =
    Common::ChainsAhead<Observer>::add<CouponNotifier, &Observable::askObserverAhead<Common::MemoryAhead>,
                                       &Observable::askObserverObjectAhead<Common::MemoryAhead>>();

} // namespace

Rate FloatingRateCoupon::rate() const {
    return pricerOf(*common_).rate(*this);
}

Rate FloatingRateCoupon::rateForOptions() const {
    FloatingRateCouponPricer& pricer = pricerOf(*common_);
    // `swapletRate` takes no coupon and answers for the one given to `initialize`. As pricers are
    // shared, the two calls must stay together and in this order.
    pricer.initialize(*this);
    return pricer.swapletRate();
}

// Not cached, unlike a fixed coupon's amount: each call asks the pricer again.
Real FloatingRateCoupon::amount() const {
    return couponAmount(rate(), accrualPeriod(), nominal());
}

// Takes a share of the full period's rate: 1,000,000 at 4% with 0.125 years accrued gives 5,000.
// Outside the accrual the pricer is not asked, so none needs to be set.
Real FloatingRateCoupon::accruedAmount(Date date) const {
    return isAccruing(date) ? nominal() * rate() * accruedPeriod(date) : 0.0;
}

Real FloatingRateCoupon::price(const Handle<YieldTermStructure>& discountingCurve) const {
    const Real paid = amount();
    return paid * discountingCurve->discount(date());
}

// Counts back from the accrual start, or from its end if in arrears. With two fixing days and a
// start on a Thursday, the fixing falls on the Tuesday before, if no holiday comes between.
Date FloatingRateCoupon::fixingDate() const {
    const Date reference = isInArrears() ? accrualEndDate() : accrualStartDate();
    // The cast comes before the minus, as negating an unsigned 2 would wrap round to a huge
    // number.
    return index()->fixingCalendar().advance(reference, -static_cast<Integer>(fixingDays()), Days, Preceding);
}

Rate FloatingRateCoupon::indexFixing() const {
    return index()->fixing(fixingDate());
}

// Undoes gearing and spread: a rate of 5% with a spread of 1% and a gearing of 2 gives 2%.
Rate FloatingRateCoupon::adjustedFixing() const {
    return (rate() - spread()) / gearing();
}

// What the pricer's rate implies beyond the index's own fixing: 0.1% if the adjusted fixing is 2%
// and the index fixes at 1.9%.
Rate FloatingRateCoupon::convexityAdjustment() const {
    const Rate fixing = indexFixing();
    return adjustedFixing() - fixing;
}

void FloatingRateCoupon::setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    PricerChange::run([&](PricerChange& change) { setPricer(pricer, change); });
}

// Moves this coupon alone; others on the old record keep their pricer. When a leg's coupons get
// the same pricer in turn, the first to move makes the new record and those with equal terms find
// it.
void FloatingRateCoupon::setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) {
    if (pricer != common_->pricer) {
        common_ = common_->with(pricer);
        // Counts only real moves to another record, so a changed number shows that the records
        // noted earlier may be out of date.
        ++common_->notifier->recordsVersion_;
    }
    // Added even if the pricer stays the same, so observers are told in that case too. `with`
    // keeps the notifier, so it is the same one before and after the move.
    change.addNotifier(common_->notifier);
}

// Describes the coupon by its terms and fixing date without asking the pricer. The start, end and
// time of the fixing are left blank.
std::optional<Swaplet> FloatingRateCoupon::swaplet() const {
    return Swaplet{.constants = {.gearing = common_->gearing,
                                 .spread = common_->spread,
                                 .accrualPeriod = accrualPeriod(),
                                 .nominal = nominal()},
                   .fixing = {.fixingDate = fixingDate(), .start = Date(), .end = Date(), .time = 0.0}};
}

void FloatingRateCoupon::offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) {
    PricerChange::run([&](PricerChange& change) { offerPricer(pricer, change); });
}

void FloatingRateCoupon::accept(AcyclicVisitor& visitor) {
    if (!tryVisit(visitor, *this))
        Coupon::accept(visitor);
}

// The base is initialised before the member, so `underlying` is still set while its terms are read
// and is moved from last. Those terms bring along its record, and with it its pricer.
OptionCoupon::OptionCoupon(boost::shared_ptr<FloatingRateCoupon> underlying)
    : FloatingRateCoupon(underlying->period(), underlying->index(), underlying->terms()),
      underlying_(std::move(underlying)) {}

// Withdraws the description inherited from `FloatingRateCoupon`, so callers must be ready for an
// empty result.
std::optional<Swaplet> OptionCoupon::swaplet() const {
    return std::nullopt;
}

// The underlying goes first: if it throws, this coupon keeps its old pricer. Both add their
// notifier to the same change, where a shared one counts once.
void OptionCoupon::setPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) {
    underlying_->setPricer(pricer, change);
    FloatingRateCoupon::setPricer(pricer, change);
}

void OptionCoupon::offerPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer, PricerChange& change) {
    underlying_->offerPricer(pricer, change);
    // Takes the pricer that the underlying now has, not the one offered, so the two agree even if
    // the underlying kept its own.
    FloatingRateCoupon::setPricer(underlying_->pricer(), change);
}

void OptionCoupon::checkPricer(const boost::shared_ptr<FloatingRateCouponPricer>& pricer) const {
    underlying_->checkPricer(pricer);
}

} // namespace Zantor
