#pragma once

#include "zt/handle.hpp"
#include "zt/interestrate.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/curvejumps.hpp"
#include "zt/termstructures/termstructure.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace Zantor {

/// An interest-rate curve. A derived class supplies the discount factor at a time; every rate follows from it.
///
/// A jump multiplies the discount factors after its date, unless that date is not after the reference date.
///
/// A curve that can tell when its discount factors change keeps those that it gave at recent dates within its range,
/// and gives them again while it stays as it was.
class YieldTermStructure : public TermStructure {
public:
    DiscountFactor discount(Time t, bool extrapolate = false) const;
    DiscountFactor discount(Date date, bool extrapolate = false) const {
        return keepsDiscounts_ ? keptDiscount(date, extrapolate) : discount(timeFromReference(date), extrapolate);
    }
    /// The discount factor at each of `dates`, into `results` of the same size: the same as `discount` gives at each,
    /// and cheaper when the dates increase, since those for which none is kept come from one pass through the curve.
    /// Fails as `discount` would at the first date that it fails for.
    void discounts(std::span<const Date> dates, std::span<DiscountFactor> results) const;
    /// `discount(start) / discount(end)`: the growth of money from `start` to `end`.
    Real discountRatio(Date start, Date end, bool extrapolate = false) const;

    /// At the reference date, or time zero, this is the instantaneous rate. The forms that take times use the curve's
    /// own day counter.
    InterestRate zeroRate(Date date, const DayCounter& resultDayCounter, Compounding compounding,
                          Frequency frequency = Annual, bool extrapolate = false) const;
    InterestRate zeroRate(Time t, Compounding compounding, Frequency frequency = Annual,
                          bool extrapolate = false) const;

    /// Equal ends give the instantaneous forward rate; ends in the wrong order fail.
    InterestRate forwardRate(Date d1, Date d2, const DayCounter& resultDayCounter, Compounding compounding,
                             Frequency frequency = Annual, bool extrapolate = false) const;
    /// The end date is not adjusted to a business day.
    InterestRate forwardRate(Date date, Period period, const DayCounter& resultDayCounter, Compounding compounding,
                             Frequency frequency = Annual, bool extrapolate = false) const;
    InterestRate forwardRate(Time t1, Time t2, Compounding compounding, Frequency frequency = Annual,
                             bool extrapolate = false) const;

    /// Whether the curve is known to be up to date: it keeps discount factors, and has given some in its present state.
    bool isKnownUpToDate() const { return keepsDiscounts_ && known_.isCurrent(discountVersion(), datesVersion()); }

    const std::vector<Date>& jumpDates() const { return jumps_.dates(); }
    /// Always measured from the current reference date.
    const std::vector<Time>& jumpTimes() const { return jumps_.times(*this); }

protected:
    explicit YieldTermStructure(const DayCounter& dayCounter = DayCounter(), std::vector<Handle<Quote>> jumps = {},
                                std::vector<Date> jumpDates = {});
    YieldTermStructure(Date referenceDate, const Calendar& calendar, const DayCounter& dayCounter,
                       std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {});
    YieldTermStructure(Natural settlementDays, const Calendar& calendar, const DayCounter& dayCounter,
                       std::vector<Handle<Quote>> jumps = {}, std::vector<Date> jumpDates = {});

    /// The discount factor without jumps, at a time that has passed the range check.
    virtual DiscountFactor discountImpl(Time t) const = 0;
    /// `discountImpl` at each of `times`, into `results` of the same size. A curve that can sweep through its nodes
    /// when the times increase overrides it; by default it asks `discountImpl` at each.
    virtual void discountsImpl(std::span<const Time> times, std::span<DiscountFactor> results) const;
    /// Zero unless `discountImpl` is up to date and its results have a version, which is then never zero and changes
    /// whenever they may. Asked only after `keepDiscountsByDate`.
    virtual std::uint64_t discountVersion() const { return 0; }
    /// For a derived class whose `discountVersion` tells, and whose reference date changes only where its dates are
    /// invalidated.
    void keepDiscountsByDate() { keepsDiscounts_ = jumps_.empty(); }

private:
    /// The discount factors last given at some dates, in one state of the curve: a version of its discount factors and
    /// one of its dates. A date takes the slot of another that falls on the same place.
    class KnownDiscounts {
    public:
        /// The factor kept for `date` in that state, or null.
        const DiscountFactor* find(Date date, std::uint64_t version, std::uint64_t datesVersion) const {
            if (!isCurrent(version, datesVersion))
                return nullptr;
            const Entry& entry = entries_[slotOf(date)];
            return entry.epoch == epoch_ && entry.serial == date.serialNumber() ? &entry.discount : nullptr;
        }
        /// Whether the factors kept are those of that state, which has a version.
        bool isCurrent(std::uint64_t version, std::uint64_t datesVersion) const {
            return version != 0 && version == version_ && datesVersion == datesVersion_;
        }
        /// Forgets every factor unless the curve is still in the state given, which must have a version.
        void store(Date date, DiscountFactor discount, std::uint64_t version, std::uint64_t datesVersion);

    private:
        struct Entry {
            std::uint32_t epoch = 0; ///< The state under which the entry was made; no state has zero.
            Integer serial = 0;
            DiscountFactor discount = 0.0;
        };
        static constexpr Size slots = 512;
        static Size slotOf(Date date) { return static_cast<Size>(date.serialNumber()) % slots; }

        std::vector<Entry> entries_;
        std::uint64_t version_ = 0; ///< Zero until the first entry.
        std::uint64_t datesVersion_ = 0;
        std::uint32_t epoch_ = 1;
    };

    /// For a curve that keeps its discount factors.
    DiscountFactor keptDiscount(Date date, bool extrapolate) const {
        const DiscountFactor* known = known_.find(date, discountVersion(), datesVersion());
        return known ? *known : newDiscount(date, extrapolate);
    }
    /// For a curve that keeps its discount factors, at a date for which none is kept.
    DiscountFactor newDiscount(Date date, bool extrapolate) const;

    Real jumpFactor(Time t) const;
    /// The growth over the short step that starts at `start`.
    Real instantaneousGrowth(Time start) const;

    CurveJumps jumps_;
    bool keepsDiscounts_ = false;
    mutable KnownDiscounts known_;
};

} // namespace Zantor
