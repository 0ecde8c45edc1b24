#pragma once

#include "zt/cashflows/floatingratecoupon.hpp"
#include "zt/cashflows/flowblock.hpp"
#include "zt/cashflows/legperiods.hpp"
#include "zt/time/schedule.hpp"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ranges>
#include <utility>
#include <vector>

namespace Zantor {

/// What all floating legs have in common. Each list has an entry for each period; a short list repeats its last entry.
struct FloatingLegTerms {
    PerPeriod<Real> notionals{};
    DayCounter paymentDayCounter{}; ///< Empty: the index's.
    BusinessDayConvention paymentAdjustment = Following;
    PerPeriod<Natural> fixingDays{}; ///< Empty: the index's.
    PerPeriod<Real> gearings{};      ///< Empty: 1.
    PerPeriod<Spread> spreads{};     ///< Empty: 0.
    PerPeriod<Rate> caps{};          ///< Empty or null: none.
    PerPeriod<Rate> floors{};        ///< Empty or null: none.
    bool inArrears = false;
    bool zeroPayments = false; ///< Every coupon is paid with the last.

    bool hasBounds() const { return !caps.empty() || !floors.empty(); }
};

/// The terms of one period of a floating leg.
struct FloatingPeriod {
    Size position; ///< From 0.
    CouponPeriod period;
    FloatingRateTerms rate;
    Rate cap;
    Rate floor;

    bool isBounded() const { return cap != nullReal || floor != nullReal; }
};

/// A per-period list, for the check that it is no longer than the schedule.
struct PeriodList {
    const char* name;
    Size size;
};

/// Makes the coupon of a period, in the leg's block if it fits.
using CouponFactory = std::function<boost::shared_ptr<CashFlow>(const FloatingPeriod&, FlowBlock&)>;

namespace detail {

/// `FloatingLeg`, on a block with slots of `slotSize` bytes.
Leg floatingLeg(const Schedule& schedule, const boost::shared_ptr<InterestRateIndex>& index,
                const FloatingLegTerms& terms, Size slotSize, const CouponFactory& makeCoupon,
                std::initializer_list<PeriodList> otherLists,
                const boost::shared_ptr<FloatingRateCouponPricer>& pricer);

} // namespace detail

/// One coupon from `makeCoupon` for each period, except that a period with a gearing of 0 gets a fixed-rate coupon that
/// pays the spread, floored and then capped. Each period's terms carry the leg's record: `index`, the day counter and
/// `pricer`, which the coupons on `index` share. `makeCoupon` makes `Coupon`s, and for the periods with a cap or a
/// floor `BoundedCoupon`s: the slots of the leg's block fit those that the leg needs. Fails without notionals, and when
/// one of the lists (`otherLists` too, the fixing days not) is longer than the schedule.
template <class Coupon, class BoundedCoupon = Coupon>
Leg FloatingLeg(const Schedule& schedule, const boost::shared_ptr<InterestRateIndex>& index,
                const FloatingLegTerms& terms, const CouponFactory& makeCoupon,
                std::initializer_list<PeriodList> otherLists = {},
                const boost::shared_ptr<FloatingRateCouponPricer>& pricer = {}) {
    const Size slotSize = terms.hasBounds() ? std::max(sizeof(Coupon), sizeof(BoundedCoupon)) : sizeof(Coupon);
    return detail::floatingLeg(schedule, index, terms, slotSize, makeCoupon, otherLists, pricer);
}

/// The same with `Coupon(period, index, rate terms)` for a period, or `BoundedCoupon(period, index, rate terms, cap,
/// floor)` for one with a cap or a floor.
template <class Coupon, class BoundedCoupon, class Index>
Leg FloatingLeg(const Schedule& schedule, const boost::shared_ptr<Index>& index, const FloatingLegTerms& terms,
                const boost::shared_ptr<FloatingRateCouponPricer>& pricer = {}) {
    const auto makeCoupon = [&index](const FloatingPeriod& period, FlowBlock& flows) -> boost::shared_ptr<CashFlow> {
        if (period.isBounded())
            return flows.make<BoundedCoupon>(period.period, index, period.rate, period.cap, period.floor);
        return flows.make<Coupon>(period.period, index, period.rate);
    };
    return FloatingLeg<Coupon, BoundedCoupon>(schedule, index, terms, makeCoupon, {}, pricer);
}

/// What a floating-leg builder holds, the schedule, the index and the terms, and its chained setters. `Builder` derives
/// from it, takes its constructor and adds what its coupons need besides, and the conversion to `Leg`.
template <class Builder, class Index>
class FloatingLegBuilder {
public:
    FloatingLegBuilder(Schedule schedule, boost::shared_ptr<Index> index)
        : schedule_(std::move(schedule)), index_(std::move(index)) {}

    Builder& withNotionals(Real notional) { return set(terms_.notionals, {notional}); }
    Builder& withNotionals(const std::vector<Real>& notionals) { return set(terms_.notionals, notionals); }
    Builder& withPaymentDayCounter(DayCounter dayCounter) {
        return set(terms_.paymentDayCounter, std::move(dayCounter));
    }
    Builder& withPaymentAdjustment(BusinessDayConvention convention) {
        return set(terms_.paymentAdjustment, convention);
    }
    Builder& withFixingDays(Natural days) { return set(terms_.fixingDays, {days}); }
    Builder& withFixingDays(const std::vector<Natural>& days) { return set(terms_.fixingDays, days); }
    Builder& withGearings(Real gearing) { return set(terms_.gearings, {gearing}); }
    Builder& withGearings(const std::vector<Real>& gearings) { return set(terms_.gearings, gearings); }
    Builder& withSpreads(Spread spread) { return set(terms_.spreads, {spread}); }
    Builder& withSpreads(const std::vector<Spread>& spreads) { return set(terms_.spreads, spreads); }
    Builder& withCaps(Rate cap) { return set(terms_.caps, {cap}); }
    Builder& withCaps(const std::vector<Rate>& caps) { return set(terms_.caps, caps); }
    Builder& withFloors(Rate floor) { return set(terms_.floors, {floor}); }
    Builder& withFloors(const std::vector<Rate>& floors) { return set(terms_.floors, floors); }
    Builder& inArrears(bool flag = true) { return set(terms_.inArrears, flag); }
    Builder& withZeroPayments(bool flag = true) { return set(terms_.zeroPayments, flag); }

protected:
    template <class T>
    Builder& set(T& field, T value) {
        field = std::move(value);
        return static_cast<Builder&>(*this);
    }
    /// From any range of values; a braced list, such as a single value, is taken as it is and makes no vector.
    template <class T, class Values = std::initializer_list<T>>
    Builder& set(PerPeriod<T>& field, const Values& values) {
        field.assign(std::ranges::begin(values), std::ranges::end(values));
        return static_cast<Builder&>(*this);
    }

    Schedule schedule_;
    boost::shared_ptr<Index> index_;
    FloatingLegTerms terms_;
};

} // namespace Zantor
