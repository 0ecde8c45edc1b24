#pragma once

#include "zt/handle.hpp"
#include "zt/interestrate.hpp"
#include "zt/quotes/quote.hpp"
#include "zt/termstructures/curvejumps.hpp"
#include "zt/termstructures/knowndiscounts.hpp"
#include "zt/termstructures/termstructure.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace Zantor {

/// An interest-rate curve. A derived class supplies the discount factor at a time; every rate follows from it.
///
/// A jump multiplies the discount factors after its date, unless that date is not after the reference date.
///
/// A curve that can tell when its discount factors change keeps those that it gave at dates within its range, and gives
/// them again while it stays as it was: in each of its states, it computes the factor of each date once. One made while
/// `KnownDiscounts::keeping` is off computes every factor that it gives.
class YieldTermStructure : public TermStructure {
public:
    DiscountFactor discount(Time t, bool extrapolate = false) const;
    DiscountFactor discount(Date date, bool extrapolate = false) const {
        return keepsDiscounts_ ? keptDiscount(date, extrapolate) : discountAtTimeOf(date, extrapolate);
    }
    /// The discount factor at each of `dates`, into `results` of the same size: the same as `discount` gives at each,
    /// and cheaper when the dates increase, since those for which none is kept come from one pass through the curve.
    /// A curve that keeps its factors computes a date that repeats once.
    /// Fails as `discount` would at the first date that it fails for.
    void discounts(std::span<const Date> dates, std::span<DiscountFactor> results) const;
    /// The factors that the curve keeps in its present state, for a loop that finds each as it reaches its date and
    /// asks `discounts` for those that it does not find: valid until the curve is next asked for a factor. It finds
    /// none where the curve keeps none, or is stale.
    KnownDiscounts::View keptDiscounts() const {
        if (!keepsDiscounts_)
            return {};
        // The version first, as `keptDiscount` takes it.
        const std::uint64_t version = discountVersion();
        return known_.view(version, datesVersion());
    }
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
    void keepDiscountsByDate() { keepsDiscounts_ = jumps_.empty() && KnownDiscounts::keeping(); }

private:
    /// For a curve that keeps its discount factors.
    DiscountFactor keptDiscount(Date date, bool extrapolate) const {
        // The version first, so that the dates' version is not held across the call.
        const std::uint64_t version = discountVersion();
        const DiscountFactor* known = known_.find(date, version, datesVersion());
        return known ? *known : newDiscount(date, extrapolate);
    }
    /// `discount` and `discounts` at the dates' times, for a curve that does not keep its factors.
    DiscountFactor discountAtTimeOf(Date date, bool extrapolate) const;
    void discountsAtTimesOf(std::span<const Date> dates, std::span<DiscountFactor> results) const;
    /// For a curve that keeps its discount factors, at a date for which none is kept.
    DiscountFactor newDiscount(Date date, bool extrapolate) const;
    /// `discounts` from the `from`-th of `dates`, for which none is kept, on.
    void newDiscounts(std::span<const Date> dates, std::span<DiscountFactor> results, Size from) const;

    Real jumpFactor(Time t) const;
    /// The growth over the short step that starts at `start`.
    Real instantaneousGrowth(Time start) const;

    CurveJumps jumps_;
    bool keepsDiscounts_ = false;
    /// The factors given at dates within the range, in the present state of the curve.
    mutable KnownDiscounts known_;
};

} // namespace Zantor
